#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

// A WebDAV multistatus answer, read with a real XML reader: outside input,
// so a document type (and with it every entity) is refused and anything that
// is not a DAV multistatus comes back as not ok.
namespace Synk {

// One property of a multistatus answer.
struct Egenskap {
    QString text;      // the text of the element and all it holds
    QStringList hrefs; // every DAV:href inside it
    QStringList barn;  // the qualified names ("{ns}local") of its direct children
};

struct DavSvarsdel {
    QString href;                        // as the server wrote it
    int status = 0;                      // the response's own status (sync-collection removals), 0 when none
    QHash<QString, Egenskap> egenskaper; // "{ns}local" -> value, from 2xx propstats only
};

struct Multistatus {
    bool ok = false; // false: not a DAV multistatus document, or malformed XML
    std::vector<DavSvarsdel> delar;
    QString synkToken;
};

inline constexpr char16_t DavNs[] = u"DAV:";
inline constexpr char16_t CardDavNs[] = u"urn:ietf:params:xml:ns:carddav";
inline constexpr char16_t CalServerNs[] = u"http://calendarserver.org/ns/";

QString namn(QStringView ns, QStringView lokalt);

Multistatus läsMultistatus(const QByteArray &xml);

// The status code of a line such as "HTTP/1.1 404 Not Found"; 0 when it is not one.
int statusFrånRad(QStringView rad);

// The path of an href resolved against the address it came from, percent-encoded:
// the one form the engine compares and stores.
QString hrefSökväg(const QUrl &bas, const QString &href);

// Text escaped for an XML element.
QByteArray xmlText(const QString &text);

} // namespace Synk
