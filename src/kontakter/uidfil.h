#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class RecordTable;

// The UIDs of the cards that records were imported from, kept beside the
// register: one file per register in the user's data folder, readable by its
// owner only, written with every save of the register (its text is
// Importuid's, src/kontakter/core/importuid.h). It names each record
// by its place in the saved file, with a hash of its fields, and holds the
// hash of the file it was written with. Read back with that very file, every
// entry stands; read with a file changed elsewhere, an entry stands only
// where the record at its place still has the same fields, so that a UID
// never lands on another person. A record deleted before the save has no
// place in the file and its entry goes; a record changed but kept keeps it.
namespace Uidfil {

// $XDG_DATA_HOME/Vikanto7/uid
QString mapp();
QString sökvägFör(const QString &registerSökväg);

// The UID of each record (by id) of the table, which has just read
// registerdata from registerSökväg; empty when there is no file or it cannot
// be read.
QHash<PostId, QString> läs(const QString &registerSökväg, const QByteArray &registerdata, const RecordTable &tabell);

// After a save of registerdata to registerSökväg: the entries of the records
// in the file, written atomically. Without any, the file goes (and none is
// made). False, with the reason in fel, when the file could not be written.
bool skriv(const QString &registerSökväg, const QByteArray &registerdata, const QHash<PostId, QString> &uid,
           const RecordTable &tabell, QString *fel = nullptr);

} // namespace Uidfil
