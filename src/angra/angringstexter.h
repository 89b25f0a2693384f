#pragma once

#include <QString>

// The undo and redo items and the names of the steps they undo: the menus
// show "&Ångra borttagning", "&Gör om import", and the bare word when there
// is nothing to undo or redo.
namespace Angringstexter {

inline const QString Ångra = QStringLiteral("&Ångra");
inline const QString GörOm = QStringLiteral("&Gör om");

inline const QString NyPost = QStringLiteral("ny post");
inline const QString Ändring = QStringLiteral("ändring");
inline const QString Borttagning = QStringLiteral("borttagning");
inline const QString Import = QStringLiteral("import");
inline const QString Synkronisering = QStringLiteral("synkronisering");
inline const QString Sammanslagning = QStringLiteral("sammanslagning");

} // namespace Angringstexter
