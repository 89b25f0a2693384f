#pragma once

#include "register/texter.h"

#include <QString>

// The texts only the main window shows.
namespace Huvudtexter {
inline const QString Filtrera = QStringLiteral("Filtrera");
inline const QString FiltreraPlatshållare = QStringLiteral("Filtrera (Ctrl+L)");
// "Poster: 12 av 32768" while the filter hides some records.
inline QString PosterAv(int visade, int alla) {
    return Texter::PosterPrefix + QString::number(visade) + QStringLiteral(" av ") + QString::number(alla);
}
// In the empty list when the filter lets no record through.
inline QString IngaTräffar(const QString &filter) {
    return QStringLiteral("Inga poster matchar \u201D%1\u201D.").arg(filter);
}
// How long a message of a command done stays in the status bar, in ms.
inline constexpr int Statustid = 5000;
// After a save whose file of imported cards' UIDs could not be written; fel is why.
inline QString ImporteradUidSparadesInte(const QString &fel) {
    return QStringLiteral("Registret sparades, men uppgifterna om vilka vCard-kort de importerade posterna kom från "
                          "kunde inte sparas (%1). Spara igen när det är åtgärdat; annars känns de kontakterna inte "
                          "igen på kortens UID när registret öppnas nästa gång.")
        .arg(fel);
}
} // namespace Huvudtexter
