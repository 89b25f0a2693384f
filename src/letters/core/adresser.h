#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Addresses handed to the desktop. A record's e-mail address and home page
// may come from any register file, so neither is ever parsed as a whole URL.

// "mailto:" and the address as the URL's whole path, every character that
// could end the path or separate recipients (?, &, #, %, comma, blanks,
// control characters, ...) percent-encoded: the address reaches the mail
// program exactly as stored and can add no header, recipient or attachment.
QUrl Mailadress(const QString &adress);

// The home page as a web address, or nothing when it is none:
// - http or https with a host: as it stands;
// - no scheme at all ("www.example.se", "example.se:8080/x"): https:// before it;
// - anything else (a local path, file:, javascript:, smb:, no host): nothing.
// Blanks before and after the text are dropped.
std::optional<QUrl> Hemsideadress(const QString &hemsida);

// Whether the home page is a web address without a scheme, one that
// Hemsideadress reaches by putting https:// before it ("www.example.se").
bool HemsidaUtanSchema(const QString &hemsida);
