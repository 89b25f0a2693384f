#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The texts of the ten boxes of the letter dialog, receiver first.
struct Brevfält {
    QString FörnamnMot, EfternamnMot, AdressMot, OrtMot, PostnrMot;
    QString FörnamnAv, EfternamnAv, AdressAv, OrtAv, PostnrAv;
};

// The letter template: 22 lines, every one of them ending in CR LF, the box
// texts written unchanged and the date as given (the system's short date).
QString Brevmalltext(const Brevfält &fält, const QString &datum);

// The template as Windows-1252 bytes, or nothing when a character has no byte
// in that code page (the template could then not be written faithfully).
std::optional<QByteArray> Brevmallbytes(const Brevfält &fält, const QString &datum);

// Whether the program is a batch file (".bat" or ".cmd", any case). Windows
// passes the arguments of such a file through the command interpreter, so it
// is not used as the letter program there.
bool ärKommandofil(const QString &program);
