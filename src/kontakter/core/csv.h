#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

// Comma-separated contact files, as mail programs, web address books and
// spreadsheets write them.
//
// Reading: the first row is a header whose columns are recognised by name
// (a file whose first row names none has no header and gives nothing),
// case-insensitively, in English and Swedish (the exports of the common mail
// programs and web address books, and our own 17 field names). Google's
// bookkeeping is read for what it says: the "*" of the primary e-mail
// address, the "- Type" and "- Label" columns as words of their values'
// lines, the groups as one "Kategorier" line without "* myContacts"; a
// birthday column gives the "Födelsedag" line the birthday list reads, the
// organisation, job title and department columns "Organisation", "Titel"
// and "Avdelning" lines. Comma,
// semicolon or tab separated, decided from the header; RFC 4180 quoting
// (quotes, separators and line breaks inside quoted fields); UTF-8 with or
// without BOM, UTF-16 with or without BOM, else Windows-1252. A quote the
// file never closes stops the reading there, keeping the records before it.
// Unknown columns with a value, a second column for a field already filled,
// and the further values of a cell Google joins with " ::: " go into the
// notes as short lines. Every value is cleaned as an import stores it
// (Teckenbyte::importvärde).
//
// Writing: UTF-8 with BOM, semicolon separated, CR LF, a header of the names
// Outlook in Swedish gives the 17 fields, in the register's order, a field
// quoted when it holds a separator, a quote or a line break, "-" as an empty
// cell, a record without any value with a quoted empty first cell, and an
// apostrophe before a value a spreadsheet would run as a formula or read as
// a number with other digits ("+46701234567", "0701234567"); reading a file
// with our header (or the field names an earlier export wrote) takes that
// apostrophe off again and splits nothing, so every record comes back.
namespace Csv {

struct Gränser {
    qsizetype maxFil = qsizetype(256) << 20; // bytes
    qsizetype maxRad = qsizetype(4) << 20;   // characters of one row, quoted line breaks included
    int maxKolumner = 2000;
    int maxPoster = 1 << 20;
};

struct Läsning {
    std::vector<Post> poster;           // Aktiv left at 0
    std::vector<bool> ersatt;           // per record: characters were replaced
    std::vector<QStringList> utanPlats; // per record: lines that did not fit in the notes
    QString fel;                        // Swedish, when reading stopped before the end
};

// förlopp, when given, grows by the bytes read as the reading goes.
Läsning läs(QByteArrayView data, const Gränser &gränser = {}, std::atomic<qint64> *förlopp = nullptr);

// Whether the first row that is not blank names a column the reading knows
// (a field, a whole name, a numbered telephone): a file without one has no
// header and is not read. Looks only at the beginning of the data.
bool harRubrik(QByteArrayView data);

// Splits the text into rows of fields (RFC 4180); used by läs and the tests.
std::vector<QStringList> rader(const QString &text, QChar separator);

QByteArray skriv(const std::vector<Post> &poster);

// The name of each column in the register's order, as the CSV header writes it.
QStringList rubriker();

} // namespace Csv
