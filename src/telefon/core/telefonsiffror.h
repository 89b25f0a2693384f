#pragma once

#include <QStringView>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The one rule for the digits of a telephone number, which the main list's
// filter and the duplicate finder both compare: a number as dialled from
// within Sweden. QtCore only; libphonenumber, which knows every country's
// trunk prefix, comes in through a Läsare (the windows hand in
// Telefon::inrikesSiffror), and the rule below is what counts without it or
// where the library finds no number.
namespace Telefonsiffror {

// Reads one number's text (from its + or first digit to its last digit)
// into its digits as inrikes gives them; nothing when it cannot. May be
// called on several threads at once.
using Läsare = std::function<std::optional<std::string>(QStringView nummer)>;

// The rule: a number written with a + or a leading 00 is international;
// there the Swedish code 46 reads as a 0 and one zero after it (the trunk
// zero, often written "(0)") is dropped ("+46 (0)70-123 45 67" and "0046 70
// 123 45 67" are "0701234567"), and any other code reads as 00 and that
// code ("+47 22 33 44 55" is "004722334455"), its digits as written (only
// the library knows where another country's code ends and whether its
// zero is dialled). A number without either is its digits as written.
// siffror: the number's digits in order; plus: written with a + before them.
std::string inrikes(std::string_view siffror, bool plus);
// The same written on at the end of ut, as the filter does for every number
// of every record on each keystroke.
void inrikesTill(std::string &ut, std::string_view siffror, bool plus);

// Whether a number is written in the plain national way: a 0, a digit other
// than 0, then only digits, blanks, dashes, dots and no-break spaces
// ("070-123 45 67"). Such a number is its digits as written, by the rule and
// by the library alike, so it is never handed to the (slow) library.
// baraAvdelare: nothing but those separators stood between the digits.
inline bool vanligt(std::string_view siffror, bool baraAvdelare) {
    return baraAvdelare && siffror.size() >= 2 && siffror[0] == '0' && siffror[1] != '0';
}

// One number's text as a whole: a number in the plain national way (above)
// by its digits, else through läsare when one is given and it reads the
// number, else by inrikes over the digits and a leading +. Other
// characters than digits and + are passed over.
std::string avNummer(QStringView nummer, const Läsare &läsare = {});

} // namespace Telefonsiffror
