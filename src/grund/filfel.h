#pragma once

#include <QString>

// Why a file could not be written or read, in the user's words. Every writer
// and reader of the program asks here, so a full disk or a missing folder is
// said the same way whatever was being saved. What the system said is kept
// for a reason this program has no words for.
namespace Filfel {

inline const QString FullDisk = QStringLiteral("Det finns inte plats på disken.");
inline const QString IngenBehörighet = QStringLiteral("Du har inte behörighet att skriva i mappen.");
inline const QString Skrivskyddat = QStringLiteral("Filsystemet är skrivskyddat.");
inline const QString MappMedSammaNamn = QStringLiteral("Det finns en mapp med samma namn.");
inline const QString FörLångt = QStringLiteral("Filnamnet är för långt.");
inline const QString MappenFinnsInte = QStringLiteral("Mappen finns inte.");
inline const QString FilenSkrivskyddad = QStringLiteral("Filen är skrivskyddad.");
inline const QString FilMedSammaNamn = QStringLiteral("Det finns en fil med samma namn som mappen.");
inline const QString IngetFilnamn = QStringLiteral("Inget filnamn har angetts.");

inline const QString FilenFinnsInte = QStringLiteral("Filen finns inte.");
inline const QString ÄrEnMapp = QStringLiteral("Det är en mapp.");
inline const QString InteVanligFil = QStringLiteral("Det är inte en vanlig fil.");
inline const QString IngenLäsbehörighet = QStringLiteral("Du har inte behörighet att läsa filen.");
inline const QString Utbytt = QStringLiteral("Filen byttes ut medan den lästes. Försök igen.");

// A file larger than what its kind may be: "Filen är större än 256 MB."
QString förStor(qint64 maxStorlek);

// A reason this program has no words for, with what the system said.
QString okäntSkrivfel(const QString &systemetsOrd);
QString okäntLäsfel(const QString &systemetsOrd);

// Why writing sökväg failed. felkod is the errno of the step that failed
// (0 when unknown); systemetsOrd what the system or Qt said, for the fallback.
// What is on the disk (a folder at the path, a read-only file system, a
// folder the user may not write to) decides where the error code alone
// would mislead.
QString skrivorsak(const QString &sökväg, int felkod, const QString &systemetsOrd);

// Why reading sökväg failed, as skrivorsak.
QString läsorsak(const QString &sökväg, int felkod, const QString &systemetsOrd);

} // namespace Filfel
