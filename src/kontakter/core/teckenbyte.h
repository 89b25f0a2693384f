#pragma once

#include <QByteArrayView>
#include <QString>

// Text from outside (a vCard, a CSV file) may hold letters that the register
// file cannot store, since it holds Windows-1252 only. Each such letter becomes
// its nearest letter that the register can hold: the accent is stripped by
// Unicode decomposition (ř → r, ğ → g), a small table covers the letters
// without a decomposition (Ł → L, đ → d, ı → i), invisible format characters
// (zero-width joiners, variation selectors) are dropped, and anything with no
// near letter (emoji, other scripts) becomes "?", one for each character as a
// reader sees it (an emoji sequence joined by zero-width joiners, a flag), not
// one per code point.
namespace Teckenbyte {

struct Resultat {
    QString text;        // holds only characters Windows-1252 can encode
    bool ersatt = false; // whether any character was replaced or dropped
};

Resultat tillCp1252(const QString &text);

// A value from an imported file, as a field stores it: control characters
// (NUL, ESC, BEL, DEL and the like) dropped, a tab or a line break left over
// made a blank, the text brought into Windows-1252 and trimmed of blanks at
// either end, so a value of only blanks is empty. Typed values never come
// here; they are stored exactly as typed.
Resultat importvärde(const QString &text);

// Whether data without a byte order mark is UTF-16, told by its zero bytes:
// text in Latin letters as UTF-16 has a zero in every second byte (the odd
// ones little endian, the even ones big endian), which no 8-bit text has.
enum class Utf16 { Nej, LittleEndian, BigEndian };
Utf16 utf16UtanBom(QByteArrayView data);

} // namespace Teckenbyte
