/*
 * Reads a WebDAV multistatus answer in one pass into an entry for each response, with helpers for
 * qualified names, status lines, link paths and escaping. Properties gather in a temporary hash
 * and reach their response only when the propstat ends, because the status that decides over them
 * may come after them. The result is all or nothing: malformed XML, a document type or another
 * root element gives a default-constructed Multistatus, not a partial list.
 */
#include "synk/core/multistatus.h"

#include <QXmlStreamReader>

namespace Synk {

// Namespace "DAV:" and name "href" give "{DAV:}href", which keeps equal local names from different
// namespaces apart; the extra 2 reserved are the braces.
QString namn(QStringView ns, QStringView lokalt) {
    QString n;
    n.reserve(ns.size() + lokalt.size() + 2);
    n += QLatin1Char('{');
    n += ns;
    n += QLatin1Char('}');
    n += lokalt;
    return n;
}

int statusFrånRad(QStringView rad) {
    // "HTTP/1.1 200 OK"
    const auto delar = rad.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // 0 stands for no usable status. "HTTP/1.1 200 OK" gives 200, while "200 OK" lacks the
    // protocol and gives 0.
    if (delar.size() < 2 || !delar[0].startsWith(QLatin1String("HTTP/")))
        return 0;
    bool ok = false;
    const int kod = delar[1].toInt(&ok);
    return ok && kod >= 100 && kod < 600 ? kod : 0;
}

// Reads one property element (the reader stands on its start) to its end.
static Egenskap läsEgenskap(QXmlStreamReader &xml) {
    Egenskap e;
    // Depth below the property element: its direct children are at 1 and only they enter barn, and
    // an end tag met at 0 is the property's own.
    int djup = 0;
    while (!xml.atEnd()) {
        const auto typ = xml.readNext();
        if (typ == QXmlStreamReader::StartElement) {
            ++djup;
            if (djup == 1)
                e.barn.append(namn(xml.namespaceUri(), xml.name()));
            if (xml.namespaceUri() == DavNs && xml.name() == QLatin1String("href")) {
                const QString href = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                e.hrefs.append(href);
                e.text += href;
                // readElementText has already consumed the end tag of href, so the branch below
                // will not count it.
                --djup;
            }
        } else if (typ == QXmlStreamReader::EndElement) {
            if (djup == 0)
                return e;
            --djup;
        } else if (typ == QXmlStreamReader::DTD) {
            // A document type inside a property is no well-formed XML, and the
            // stream reader lets it by there: the whole answer is refused.
            xml.raiseError(QStringLiteral("dokumenttyp inuti en egenskap"));
            return e;
        } else if (typ == QXmlStreamReader::Characters) {
            e.text += xml.text();
        }
    }
    return e;
}

Multistatus läsMultistatus(const QByteArray &data) {
    Multistatus m;
    QXmlStreamReader xml(data);
    // The reader never resolves external entities; a document type is refused outright.
    bool rotSedd = false;
    DavSvarsdel *del = nullptr;
    QHash<QString, Egenskap> propstatEgenskaper;
    int propstatStatus = 0;
    bool iPropstat = false;
    while (!xml.atEnd()) {
        const auto typ = xml.readNext();
        if (typ == QXmlStreamReader::DTD)
            return {};
        if (typ == QXmlStreamReader::StartElement) {
            const bool dav = xml.namespaceUri() == DavNs;
            const auto lokalt = xml.name();
            if (!rotSedd) {
                if (!dav || lokalt != QLatin1String("multistatus"))
                    return {};
                rotSedd = true;
                continue;
            }
            if (dav && lokalt == QLatin1String("response")) {
                m.delar.emplace_back();
                // Taken afresh after each append, so no older pointer is used once the container
                // has grown. Null means outside a response.
                del = &m.delar.back();
            } else if (dav && lokalt == QLatin1String("sync-token") && !del) {
                m.synkToken = xml.readElementText().trimmed();
            } else if (del && dav && lokalt == QLatin1String("href") && !iPropstat) {
                del->href = xml.readElementText().trimmed();
            } else if (del && dav && lokalt == QLatin1String("propstat")) {
                iPropstat = true;
                propstatEgenskaper.clear();
                propstatStatus = 0;
            } else if (del && iPropstat && dav && lokalt == QLatin1String("prop")) {
                while (xml.readNextStartElement()) {
                    const QString n = namn(xml.namespaceUri(), xml.name());
                    // läsEgenskap stops on the property's own end tag, which lets
                    // readNextStartElement go on to the next sibling and end with prop.
                    propstatEgenskaper.insert(n, läsEgenskap(xml));
                }
            } else if (del && dav && lokalt == QLatin1String("status")) {
                const int kod = statusFrånRad(xml.readElementText());
                if (iPropstat)
                    propstatStatus = kod;
                else
                    del->status = kod;
            }
        } else if (typ == QXmlStreamReader::EndElement) {
            const bool dav = xml.namespaceUri() == DavNs;
            if (dav && xml.name() == QLatin1String("propstat") && del) {
                iPropstat = false;
                // Properties under a 404 are dropped, as are those whose status is missing or
                // unreadable, since that leaves 0.
                if (propstatStatus >= 200 && propstatStatus < 300)
                    for (auto it = propstatEgenskaper.cbegin(); it != propstatEgenskaper.cend(); ++it)
                        del->egenskaper.insert(it.key(), it.value());
            } else if (dav && xml.name() == QLatin1String("response")) {
                del = nullptr;
            }
        }
    }
    // An answer cut off midway counts as an error here, so it cannot pass for a shorter list.
    if (xml.hasError() || !rotSedd)
        return {};
    m.ok = true;
    return m;
}

QString hrefSökväg(const QUrl &bas, const QString &href) {
    // With a base path of "/dav/kal/", "a.ics" gives "/dav/kal/a.ics"; a full address gives just
    // its path. The path stays percent-encoded, so Latin-1 loses nothing.
    const QUrl upplöst = bas.resolved(QUrl(href, QUrl::TolerantMode));
    return QString::fromLatin1(upplöst.path(QUrl::FullyEncoded).toLatin1());
}

QByteArray xmlText(const QString &text) {
    // &, <, > and " are the characters Qt's own escaping replaces.
    return text.toHtmlEscaped().toUtf8();
}

} // namespace Synk
