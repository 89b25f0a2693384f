#pragma once

#include <QString>

// The undo and redo items and the names of the steps they undo: the menus
// show "&Ångra borttagning av 3 poster", "&Gör om ändring av Berg Anna", and
// the bare word when there is nothing to undo or redo; the status bar says
// "Ångrade borttagning av 3 poster" when it is done.
namespace Angringstexter {

inline const QString Ångra = QStringLiteral("&Ångra");
inline const QString GörOm = QStringLiteral("&Gör om");
inline const QString Ångrade = QStringLiteral("Ångrade");
inline const QString GjordeOm = QStringLiteral("Gjorde om");

inline const QString NyPost = QStringLiteral("tillägg");
inline const QString Ändring = QStringLiteral("ändring");
inline const QString Borttagning = QStringLiteral("borttagning");
inline const QString Import = QStringLiteral("import");
inline const QString Synkronisering = QStringLiteral("synkronisering");
inline const QString Sammanslagning = QStringLiteral("sammanslagning");

// The step as the menus and the status bar name it: its noun and the record
// it changed ("ändring av Berg Anna"), or how many ("import av 30 poster").
// A sync and a merge are named by their noun alone: a sync may touch any
// part of the register, and a merge's slots are not the records it merged.
inline QString Steg(const QString &namn, qsizetype antal, const QString &post) {
    if (namn == Synkronisering || namn == Sammanslagning || antal <= 0)
        return namn;
    if (antal == 1 && !post.isEmpty())
        return namn + QStringLiteral(" av ") + post;
    return namn + (antal == 1 ? QStringLiteral(" av 1 post") : QStringLiteral(" av %1 poster").arg(antal));
}

} // namespace Angringstexter
