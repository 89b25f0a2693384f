#pragma once

#include <QString>
#include <QUrl>
#include <optional>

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

// "tel:" and the E.164 form, for the desktop to dial; nothing as above.
// Only a "+" and digits ever follow "tel:".
std::optional<QUrl> telLänk(const QString &nummer);

} // namespace Telefon
