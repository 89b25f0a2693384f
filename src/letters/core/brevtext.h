#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct Post;

// The texts of the ten boxes of the letter dialog, receiver first.
struct Brevfält {
    QString FörnamnMot, EfternamnMot, AdressMot, OrtMot, PostnrMot;
    QString FörnamnAv, EfternamnAv, AdressAv, OrtAv, PostnrAv;
};

// The letter template: 22 lines, every one of them ending in CR LF, the box
// texts written unchanged and the date as given (the system's short date).
QString Brevmalltext(const Brevfält &fält, const QString &datum);

// The receiver's boxes filled from the record as the letter dialog fills them
// (the values as stored, the empty marker included), the sender's from avsändare.
Brevfält Mottagarfält(const Post &post, const Brevfält &avsändare);

// The lines of a printed letter: the template's, with the letter's own text
// (a blank line, then its lines; eight lines at least) in the room between
// the greeting and the closing.
QStringList Brevrader(const Brevfält &fält, const QString &datum, const QString &brödtext);

// The template as Windows-1252 bytes, or nothing when a character has no byte
// in that code page (the template could then not be written faithfully).
std::optional<QByteArray> Brevmallbytes(const Brevfält &fält, const QString &datum);

// Whether the program is a batch file (".bat" or ".cmd", any case). Windows
// passes the arguments of such a file through the command interpreter, so it
// is not used as the letter program there.
bool ärKommandofil(const QString &program);

// The letter program's setting split into the program and its arguments as a
// desktop entry's Exec line is split, with no shell: blanks and tabs separate
// the words; double quotes keep blanks in one word, and inside them a
// backslash makes the next ", `, $ or \ plain text. Outside quotes a
// backslash is plain text, so a Windows path needs no quoting. Nothing when a
// quote is left open or there is no word at all.
std::optional<QStringList> Brevprogramord(const QString &inställning);
