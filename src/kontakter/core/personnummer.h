#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The Swedish personal identity number, read from the way people write it:
//
//   YYMMDD-NNNC   the usual form; the century is the latest one in which the
//                 birthday is not after today
//   YYMMDD+NNNC   a person of 100 or more: one century further back
//   YYMMDDNNNC    without the dash (also with one blank in its place)
//   YYYYMMDDNNNC  with the century written out, with or without the dash
//
// A samordningsnummer (a number given to someone not registered in Sweden)
// has 60 added to the day: 850172-... is born on 12 January. C, the last
// digit, is the Luhn check digit of the ten digits YYMMDDNNN.
//
// A number that cannot be read, names a day that does not exist or has the
// wrong check digit is "not a valid number", never an error: the field is
// free text and is stored exactly as typed.
namespace Personnummer {

enum class Status {
    Giltigt,
    Tomt,     // nothing typed, or the empty-field marker "-"
    FelForm,  // not written as an identity number
    FelDatum, // the date part names no day
    FelKontrollsiffra,
};

struct Tolkning {
    Status status = Status::Tomt;
    QDate födelsedag;        // valid only for Giltigt and FelKontrollsiffra
    bool samordning = false; // a samordningsnummer (day + 60), as födelsedag
    QString tioSiffror;      // YYMMDDNNNC, set once the form was read

    bool giltigt() const { return status == Status::Giltigt; }
};

// idag fixes the century of the forms without one; the caller passes it so
// the reading is the same for a test on any day.
Tolkning tolka(QStringView text, QDate idag);

// The check digit the Luhn rule gives for nine digits (the ten-digit form
// without its last digit); -1 when the text is not nine ASCII digits.
int kontrollsiffra(QStringView nioSiffror);

// The short Swedish note for a number that is not valid, for the edit
// dialog; empty for a valid number and for an empty field.
QString anmärkning(Status status);

} // namespace Personnummer
