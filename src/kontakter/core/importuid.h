#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class RecordTable;

// The text of the file that keeps the UIDs of the cards records were
// imported from (Uidfil writes and reads it beside the register): the
// register's path and the hash of its file, and per record its place in that
// file, its card's UID and a hash of its fields.
namespace Importuid {

// The hash a file of the register is known by (hex SHA-256 of its bytes).
QByteArray filhash(const QByteArray &registerdata);

// The entries of the records the table last read or saved, in the file's order.
QByteArray tillJson(const QString &registret, const QByteArray &registerhash, const QHash<PostId, QString> &uid,
                    const RecordTable &tabell);
// The UID of each record (by id) of the table, which has just read the file
// of this path and hash. An entry written with another file stands only
// where the record at its place has the fields it was written with; one of
// another path, or of another version of the text, gives nothing.
QHash<PostId, QString> frånJson(const QByteArray &json, const QString &registret, const QByteArray &registerhash,
                                const RecordTable &tabell);

} // namespace Importuid
