#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// Addresses handed to the desktop. A record's e-mail address and home page
// may come from any register file, so neither is ever parsed as a whole URL.

// The one rule for a mailto link's address, which the e-mail command and the
// HTML page's links both follow: the address's UTF-8, every byte
// percent-encoded but the unreserved characters of a URL (letters, digits,
// "-", ".", "_", "~"), "@" and "+". So every character that could end the
// path or separate recipients (?, &, #, %, comma, blanks, control
// characters, ...) is encoded: the address reaches the mail program exactly
// as stored and can add no header, recipient or attachment.
namespace Mailkod {

constexpr bool behålls(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
           b == '_' || b == '~' || b == '@' || b == '+';
}

// One UTF-8 byte by the rule, at p; the end. At most three bytes are written.
inline char *skriv(char *p, unsigned char b) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    if (behålls(b)) {
        *p++ = char(b);
    } else {
        *p++ = '%';
        *p++ = Hex[b >> 4];
        *p++ = Hex[b & 15];
    }
    return p;
}

// The whole address by the rule.
QByteArray kodad(const QString &adress);

} // namespace Mailkod

// "mailto:" and the address, by Mailkod's rule, as the URL's whole path.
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
