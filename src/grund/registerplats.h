#pragma once

#include <QString>

// Files the program keeps beside a register (the sync state, the UIDs of
// imported cards) live in folders of their own in the user's data folder,
// one file per register, named by a hash of the register's path.
namespace Registerplats {

// The register's path as the files beside it name it: the canonical path of
// a file that exists, else the absolute path cleaned of "." and "..".
QString normalSökväg(const QString &registerSökväg);

// mapp + "/" + the first 32 hex digits of the SHA-256 of normalSökväg + ".json".
QString filFör(const QString &mapp, const QString &registerSökväg);

} // namespace Registerplats
