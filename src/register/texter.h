#pragma once

#include <QString>

// Texts the user sees that more than one window uses. Each window keeps the
// texts that only it shows beside its own code.
namespace Texter {

inline const QString Programtitel = QStringLiteral("Vikanto7");
inline const QString Namnlös = QStringLiteral("Namnlös");
inline const QString PosterPrefix = QStringLiteral("Poster: ");

inline const QString KolumnEfternamn = QStringLiteral("Efternamn");
inline const QString KolumnFörnamn = QStringLiteral("Förnamn");

inline const QString Registerfilter = QStringLiteral("Registerfiler  (*.rgr)|*.rgr");

inline const QString SparaFörst = QStringLiteral("Vill du spara registret först?");
inline const QString SparaInnanAvslut = QStringLiteral("Vill du spara innan du avslutar?");
inline const QString SparaRegisterTitel = QStringLiteral("Spara register");
inline const QString OppnaFel = QStringLiteral("Ett fel uppstod när filen skulle öppnas\r"
                                               "Kontrollera filnamnet och försök igen\r\n"
                                               "Kontrollera även att ditt favoritregister ligger på angiven plats");
inline const QString SparaFel = QStringLiteral("Ett fel uppstod när filen skulle sparas\r\n"
                                               "Kontrollera filnamnet och försök igen");
inline const QString ÄndratAvAnnat = QStringLiteral("Registret har ändrats av ett annat program sedan det öppnades. "
                                                    "Vill du skriva över det?");
inline const QString AllmäntFel = QStringLiteral("Ett fel har uppstått");
inline const QString MarkeraFörst = QStringLiteral("Du måste markera en post först");
// The maker's line and address, shown in the About box and the help text.
inline const QString Upphovsrad = QStringLiteral("Vikanto7-projektet");
inline const QString Upphovsadress = QStringLiteral("info@example.org");

inline const QString RegistretFullt = QStringLiteral("Registret är fullt. Det rymmer högst 32768 poster.");

} // namespace Texter

// "Poster: " and the count.
inline QString PosterText(int antal) { return Texter::PosterPrefix + QString::number(antal); }
