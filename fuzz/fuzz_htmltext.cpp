// Field text on the HTML page: whatever a field holds, the page gets no markup
// from it, and every character comes back when the page is read.
#include "fuzzstod.h"
#include "html/core/htmlsida.h"
#include "register/post.h"

#include <QRegularExpression>

namespace {

// Undoes the page's escaping: the five entities and numeric references.
QString tillbaka(const QString &html) {
    QString ut;
    for (qsizetype i = 0; i < html.size();) {
        if (html[i] != u'&') {
            ut += html[i++];
            continue;
        }
        const qsizetype slut = html.indexOf(u';', i);
        Fuzzstod::krav(slut > i);
        const QString namn = html.mid(i + 1, slut - i - 1);
        if (namn == u"amp")
            ut += u'&';
        else if (namn == u"lt")
            ut += u'<';
        else if (namn == u"gt")
            ut += u'>';
        else if (namn == u"quot")
            ut += u'"';
        else if (namn.startsWith(u'#')) {
            bool ok = false;
            const uint kod = namn.startsWith(u"#x") || namn.startsWith(u"#X") ? namn.mid(2).toUInt(&ok, 16)
                                                                              : namn.mid(1).toUInt(&ok, 10);
            Fuzzstod::krav(ok);
            if (QChar::requiresSurrogates(kod)) {
                ut += QChar(QChar::highSurrogate(kod));
                ut += QChar(QChar::lowSurrogate(kod));
            } else {
                ut += QChar(char16_t(kod));
            }
        } else {
            Fuzzstod::krav(false);
        }
        i = slut + 1;
    }
    return ut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = Fuzzstod::utf16(data, size);
    const QString html = HTMLSida::htmlText(text);
    for (QChar c : html)
        Fuzzstod::krav(c != u'<' && c != u'>' && c != u'"' && c != u'\'');
    // A lone surrogate cannot be written; everything else comes back whole.
    if (QString::fromUtf8(text.toUtf8()) == text)
        Fuzzstod::krav(tillbaka(html) == text);
    // The page's bytes stand for the same text.
    (void)HTMLSida::filbytes(html);
    // A whole record of this text makes a page that ends as a page does.
    Post p;
    for (Fält f : FilOrdning)
        p.*f = text;
    QString sida;
    HTMLSida::läggTillPost(sida, p, 1, 1);
    HTMLSida::läggTillSvans(sida);
    Fuzzstod::krav(sida.endsWith(QStringLiteral("</HTML>")));
    // A home page's link goes only to the web: https:// put before a host
    // name, or a target whose scheme, read as a browser reads it, is http,
    // https or ftp, or that has none.
    const QString början = QStringLiteral("Hemsida: <B><A HREF=\"");
    if (const qsizetype a = sida.indexOf(början); a >= 0) {
        const qsizetype b = sida.indexOf(QStringLiteral("\">"), a + början.size());
        Fuzzstod::krav(b > a);
        const QString mål = tillbaka(sida.mid(a + början.size(), b - a - början.size()));
        Fuzzstod::krav(mål.startsWith(QStringLiteral("https://")) || HTMLSida::hemsidaFårLänk(mål));
    }
    return 0;
}
