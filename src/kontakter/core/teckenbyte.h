#pragma once

#include <QString>

// Text from outside (a vCard, a CSV file) may hold letters that the register
// file cannot store, since it holds Windows-1252 only. Each such letter becomes
// its nearest letter that the register can hold: the accent is stripped by
// Unicode decomposition (ř → r, ğ → g), a small table covers the letters
// without a decomposition (Ł → L, đ → d, ı → i), invisible format characters
// (zero-width joiners, variation selectors) are dropped, and anything with no
// near letter (emoji, other scripts) becomes "?".
namespace Teckenbyte {

struct Resultat {
    QString text;        // holds only characters Windows-1252 can encode
    bool ersatt = false; // whether any character was replaced or dropped
};

Resultat tillCp1252(const QString &text);

} // namespace Teckenbyte
