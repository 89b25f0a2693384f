#pragma once

#include "register/post.h"

#include <QString>
#include <QStringView>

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

} // namespace Noteringar
