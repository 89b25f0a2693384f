#pragma once

#include "register/post.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// What a contact file holds beyond the record's own fields goes into the
// notes as short lines ("E-mail 2: a@b.se"), joined by "; " since a field
// holds no line break: into Notering2 first, then Notering1, each line whole
// and within what the note boxes hold.
namespace Noteringar {

inline constexpr int MaxLängd = 1000; // what a note box holds

// False when the line fits in neither note; the record is then unchanged.
bool läggTill(Post &post, const QString &rad);

// A text with line breaks as one line: each break (CR LF, LF or CR) becomes
// the replacement, " / " unless another is asked for.
QString enRad(const QString &text, QStringView ersättning = u" / ");

// Where a text longer than a note box is split, never inside a surrogate pair.
qsizetype delningspunkt(const QString &text);

// The lines of a note, as läggTill joins them; joined by "; " again they
// give the note back.
QStringList rader(const QString &notering);

// The label of a line ("Titel" of "Titel: VD") and its value; nothing when
// the line has no label or no value.
struct Etikettrad {
    QString etikett;
    QString värde;
};
std::optional<Etikettrad> etikettrad(const QString &rad);

// A birthday as the line "Födelsedag: ..." holds it, in the forms a vCard
// BDAY and a CSV file give it: 1985-01-12, 19850112, a time after a "T", or
// --01-12 and --0112 without a year (the year is then a stand-in).
struct Datum {
    QDate datum;
    bool årKänt = true;
};
std::optional<Datum> läsDatum(QStringView värde);

// The label of the birthday line, which the birthday list reads.
inline constexpr QStringView Födelsedag = u"Födelsedag";

} // namespace Noteringar
