#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>
#include <optional>
#include <string>

// Telephone numbers read by libphonenumber, the library Debian ships for it.
// A record's number is free text and stays as typed; only what is handed on
// (to a softphone, say) is written in E.164. Its own layer, QtCore and the
// library only, so the windows and the sync engine can both use it and the
// core library stays QtCore alone.
namespace Telefon {

// The number in E.164 ("+46701234567"); a number without a country code is
// taken as a Swedish one. Nothing when the text is not a possible number
// (letters, too few or too many digits, an extension written in words).
std::optional<QString> e164(const QString &nummer);

// As e164, but only for a number the library calls valid (one its plan for
// that country has: "070-123 45 67", not "0701-23"): what may stand as a tel:
// URI on a card that others read; another goes as text, as typed.
std::optional<QString> giltigE164(const QString &nummer);

// The digits of one number as dialled from within Sweden, by the rule of
// Telefonsiffror::inrikes with the library's knowledge of every country's
// code and trunk prefix; the reader the main list's filter and the duplicate
// finder are handed: "0" and the national number for a Swedish one
// ("0701234567" for "+46 (0)70-123 45 67"), "00", the country code and the
// national number for another ("00442079460958" for "+44 (0)20 7946 0958").
// Nothing when the library finds no possible number (the caller then reads
// the digits itself). A number written in the plain national way ("070-123
// 45 67": a 0, then digits, blanks, dashes and dots) is not handed to the
// library, whose reading of it is those digits as written; the library's
// parse is slow, and most numbers in a register are written so. Safe to call
// on several threads at once.
std::optional<std::string> inrikesSiffror(QStringView nummer);

// "tel:" and the E.164 form, for the desktop to dial; nothing as above.
// Only a "+" and digits ever follow "tel:".
std::optional<QUrl> telLänk(const QString &nummer);

} // namespace Telefon
