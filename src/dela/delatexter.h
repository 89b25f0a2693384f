#pragma once

#include <QString>
#include <QStringList>

// The texts of handing contacts to other programs: the QR code, the
// clipboard, dragging and the mail to many.
namespace Delatexter {

inline const QString QrTitel = QStringLiteral("QR-kod");
inline const QString SparaBild = QStringLiteral("Spara som &bild...");
inline const QString Stäng = QStringLiteral("&Stäng");
inline const QString SparaBildTitel = QStringLiteral("Spara som bild");
inline const QString BildFilter = QStringLiteral("PNG-bild (*.png)|*.png");
inline const QString UtanNoteringar = QStringLiteral("Noteringarna fick inte plats i QR-koden och är inte med.");
inline const QString UtanNoteringarOchAdress =
    QStringLiteral("Noteringarna och adressen fick inte plats i QR-koden och är inte med.");
inline const QString FörStor = QStringLiteral("Posten har för mycket text för en QR-kod, även utan noteringar och "
                                              "adress. Korta av fälten och försök igen.");
inline const QString UtanPersonnummer = QStringLiteral("Personnumret är aldrig med i QR-koden.");
// The code's accessible name: what it holds.
QString QrKodFör(const QString &namn);

// The clipboard.
inline const QString Kopierade1 = QStringLiteral("1 kontakt har kopierats.");
QString Kopierade(int antal);
QString Tillagda(int antal);
inline const QString IngetAttKlistraIn =
    QStringLiteral("Det finns inga kontakter att klistra in. Kopiera ett vCard, en vCard-fil eller en CSV-fil "
                   "först.");
inline const QString KundeInteDra = QStringLiteral("Kontakterna kunde inte läggas i en fil att dra:");

// A mail to the selected.
QString HemligKopia(int antal);
QString FörMångaAdresser(int antal);
QString UtanEmail(const QStringList &namn);
inline const QString IngenEmailAlls = QStringLiteral("Ingen av de markerade posterna har någon e-mailadress.");
QString AdresserKopierade(int antal);

} // namespace Delatexter
