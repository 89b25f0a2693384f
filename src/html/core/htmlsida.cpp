#include "html/core/htmlsida.h"

#include "html/core/htmltexter.h"
#include "letters/core/adresser.h"
#include "register/cp1252.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

namespace {

const QString CrLf = QStringLiteral("\r\n");

void läggTillTal(QString &ut, int tal) { ut += QString::number(tal); }

// The numeric reference of the character at s[i], which the code page lacks;
// i moves past it (past both halves of a surrogate pair).
void läggTillReferens(QString &ut, const char16_t *s, qsizetype n, qsizetype &i) {
    char32_t kodpunkt = s[i];
    if (QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        kodpunkt = QChar::surrogateToUcs4(s[i], s[i + 1]);
        ++i;
    } else if (QChar::isSurrogate(s[i])) {
        kodpunkt = 0xFFFD; // a lone half of a pair names no character
    }
    ++i;
    ut += QStringLiteral("&#");
    ut += QString::number(quint32(kodpunkt));
    ut += QLatin1Char(';');
}

// The page's text goes either into a QString or, when the page is written
// in blocks, straight into its Windows-1252 bytes, with the same escaping:
// into a byte array whose first `använt` bytes are the page's, grown when
// needed, so that a character costs a store and no function call.
struct Byteut {
    QByteArray &b;
    qsizetype &använt;

    // Room for k more bytes; where they go.
    char *plats(qsizetype k) {
        if (använt + k > b.size())
            b.resize(std::max(b.size() * 2, använt + k));
        return b.data() + använt;
    }
    void klart(const char *slut) { använt = slut - b.constData(); }

    // The page's own texts: Latin-1, which is Windows-1252 for these bytes.
    Byteut &operator+=(QLatin1String s) {
        char *p = plats(s.size());
        std::memcpy(p, s.data(), size_t(s.size()));
        klart(p + s.size());
        return *this;
    }
    Byteut &operator+=(QLatin1Char c) {
        char *p = plats(1);
        *p++ = c.toLatin1();
        klart(p);
        return *this;
    }
};

char *skrivTal(char *p, quint32 v) {
    char siffror[10];
    int n = 0;
    do {
        siffror[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        *p++ = siffror[--n];
    return p;
}

void läggTillTal(Byteut &ut, int tal) {
    char *p = ut.plats(11);
    if (tal < 0)
        *p++ = '-';
    ut.klart(skrivTal(p, tal < 0 ? quint32(-qint64(tal)) : quint32(tal)));
}

char *skrivKonstant(char *p, const char *s, size_t n) {
    std::memcpy(p, s, n);
    return p + n;
}

// The ASCII characters that HTML text writes as entities.
constexpr std::array<bool, 128> Markup = [] {
    std::array<bool, 128> m{};
    for (char c : {'&', '<', '>', '"', '\''})
        m[size_t(c)] = true;
    return m;
}();

// The entity of one of the markup characters.
char *skrivEntitet(char *p, char c) {
    switch (c) {
    case '&':
        return skrivKonstant(p, "&amp;", 5);
    case '<':
        return skrivKonstant(p, "&lt;", 4);
    case '>':
        return skrivKonstant(p, "&gt;", 4);
    case '"':
        return skrivKonstant(p, "&quot;", 6);
    default:
        return skrivKonstant(p, "&#39;", 5);
    }
}

// Field text given as its Windows-1252 bytes: every byte is a character the
// code page holds, so only the markup characters change.
void text(Byteut &ut, QByteArrayView värde) {
    // At most "&quot;" for a byte.
    char *p = ut.plats(värde.size() * 6);
    for (const char c : värde) {
        if (static_cast<unsigned char>(c) < 0x80 && Markup[size_t(c)])
            p = skrivEntitet(p, c);
        else
            *p++ = c;
    }
    ut.klart(p);
}

// Field text as HTML text in bytes, escaped exactly as HTMLSida::läggTillText does.
void text(Byteut &ut, const QString &värde) {
    const qsizetype n = värde.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(värde.constData());
    // At most "&#1114111;" for a character.
    char *p = ut.plats(n * 10);
    for (qsizetype i = 0; i < n;) {
        const char16_t c = s[i];
        if (c < 0x80 && !Markup[c]) {
            *p++ = char(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            p = skrivEntitet(p, char(c));
            ++i;
            continue;
        }
        const int byte = Cp1252::byte(QChar(c));
        if (byte >= 0) {
            *p++ = char(byte);
            ++i;
            continue;
        }
        char32_t kodpunkt = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            kodpunkt = QChar::surrogateToUcs4(c, s[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            kodpunkt = 0xFFFD; // a lone half of a pair names no character
        }
        ++i;
        p = skrivKonstant(p, "&#", 2);
        p = skrivTal(p, quint32(kodpunkt));
        *p++ = ';';
    }
    ut.klart(p);
}

void text(QString &ut, const QString &värde) { HTMLSida::läggTillText(ut, värde); }

// The page's own texts are Latin-1 literals, the same bytes in Windows-1252,
// so the byte page copies them as they are.
constexpr QLatin1String L(const char *s) { return QLatin1String(s); }

// A line "Label: <B>value</B><BR>" with the value as HTML text.
template <class Ut, class Värde> void läggTillRad(Ut &ut, QLatin1String etikett, const Värde &värde) {
    ut += etikett;
    ut += L("<B>");
    text(ut, värde);
    ut += L("</B><BR>\r\n");
}

// The link lines: "-" has no link; a value that may not be a link target
// stands as text where the link would be.
template <class Ut> void läggTillLänkrad(Ut &ut, QLatin1String etikett, const QString &värde, bool mail) {
    ut += etikett;
    ut += L("<B>");
    // A home page that names a host without a scheme is reached over https,
    // as the home-page command opens it; a bare relative link would point at
    // a file beside the page.
    if (!mail && !ärTomt(värde) && HemsidaUtanSchema(värde)) {
        ut += L("<A HREF=\"https://");
        text(ut, värde.trimmed());
        ut += L("\">");
        text(ut, värde);
        ut += L("</A>");
    } else if (ärTomt(värde) || (!mail && !HTMLSida::hemsidaFårLänk(värde))) {
        text(ut, värde);
    } else {
        // The mail link is the one the e-mail command hands the desktop: the
        // address percent-encoded whole, so that "?", "&" or "," in it can add
        // no header, recipient or attachment when the link is clicked.
        ut += mail ? L("<A HREF=\"MAILTO:") : L("<A HREF=\"");
        if (mail)
            text(ut, QString::fromLatin1(Mailkod::kodad(värde)));
        else
            text(ut, värde);
        ut += L("\">");
        text(ut, värde);
        ut += L("</A>");
    }
    ut += L("</B><BR>\r\n");
}

// The link lines of a record given as bytes. The common shapes are written
// from the bytes; any other value is decoded and goes the way of the texts
// above, which decide through the same address rules as the commands.

bool asciiBokstav(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiSiffra(char16_t c) { return c >= u'0' && c <= u'9'; }
// A byte is read as the code unit of its own value: a byte of 0x80 or above
// is never a letter or digit here.
bool asciiAlnum(char c) {
    return asciiBokstav(char16_t(static_cast<unsigned char>(c))) ||
           asciiSiffra(char16_t(static_cast<unsigned char>(c)));
}
bool oreserverad(char c) { return asciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// The mail link's address by Mailkod's rule, from the bytes: each byte's
// character in UTF-8, one byte at a time.
void mailadress(Byteut &ut, QByteArrayView värde) {
    // A character takes at most three UTF-8 bytes, "%XX" each.
    char *p = ut.plats(värde.size() * 9);
    for (const char c : värde) {
        const char16_t u = Cp1252::tecken(static_cast<unsigned char>(c));
        if (u < 0x80) {
            p = Mailkod::skriv(p, static_cast<unsigned char>(u));
        } else if (u < 0x800) {
            p = Mailkod::skriv(p, static_cast<unsigned char>(0xC0 | (u >> 6)));
            p = Mailkod::skriv(p, static_cast<unsigned char>(0x80 | (u & 0x3F)));
        } else {
            p = Mailkod::skriv(p, static_cast<unsigned char>(0xE0 | (u >> 12)));
            p = Mailkod::skriv(p, static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
            p = Mailkod::skriv(p, static_cast<unsigned char>(0x80 | (u & 0x3F)));
        }
    }
    ut.klart(p);
}

// A home page "host" or "host/path" with nothing in it that an address
// parser could read another way: dot-separated host labels of 1 to 63
// letters, digits and inner hyphens, the last label not all digits and no
// label "xn--"; a path of unreserved characters and "/". Such a page has no
// scheme and names its host, so its link is "https://" and the text.
bool enkelHemsida(QByteArrayView värde) {
    qsizetype i = 0;
    const qsizetype n = värde.size();
    int etiketter = 0;
    bool sistaSiffror = true;
    while (true) {
        const qsizetype början = i;
        bool siffror = true;
        while (i < n && (asciiAlnum(värde[i]) || värde[i] == '-')) {
            siffror = siffror && asciiSiffra(char16_t(värde[i]));
            ++i;
        }
        const qsizetype längd = i - början;
        if (längd == 0 || längd > 63 || värde[början] == '-' || värde[i - 1] == '-')
            return false;
        if (längd >= 4 && (värde[början] | 0x20) == 'x' && (värde[början + 1] | 0x20) == 'n' &&
            värde[början + 2] == '-' && värde[början + 3] == '-')
            return false;
        ++etiketter;
        sistaSiffror = siffror;
        if (i < n && värde[i] == '.') {
            ++i;
            continue;
        }
        break;
    }
    if (sistaSiffror || i > 253 || (i < n && värde[i] != '/'))
        return false;
    for (; i < n; ++i)
        if (!oreserverad(värde[i]) && värde[i] != '/')
            return false;
    return etiketter > 0;
}

void läggTillLänkrad(Byteut &ut, QLatin1String etikett, QByteArrayView värde, bool mail) {
    if (värde == QByteArrayView("-")) {
        läggTillRad(ut, etikett, värde);
    } else if (mail || enkelHemsida(värde)) {
        ut += etikett;
        if (mail) {
            ut += L("<B><A HREF=\"MAILTO:");
            mailadress(ut, värde);
        } else {
            ut += L("<B><A HREF=\"https://");
            text(ut, värde);
        }
        ut += L("\">");
        text(ut, värde);
        ut += L("</A></B><BR>\r\n");
    } else {
        läggTillLänkrad(ut, etikett, Cp1252::avkoda(värde.data(), värde.size()), mail);
    }
}

// The fields of a record, by their place in the file's lines.
struct Posttexter {
    const Post &p;
    const QString &operator[](int f) const { return p.*FilOrdning[size_t(f)]; }
};

template <class Ut, class Fälten> void läggTillPostblock(Ut &ut, const Fälten &p, int i, int n) {
    constexpr auto nr = [](Fält f) { return fältnummer(f); };
    // The page's own order: box comes before town and country.
    läggTillRad(ut, L("<HR> Efternamn: "), p[nr(&Post::Efternamn)]);
    läggTillRad(ut, L("F\xf6rnamn: "), p[nr(&Post::Förnamn)]);
    läggTillRad(ut, L("Smeknamn: "), p[nr(&Post::Smeknamn)]);
    läggTillRad(ut, L("Tel Hem: "), p[nr(&Post::Telhem)]);
    läggTillRad(ut, L("Tel Arb: "), p[nr(&Post::Telarbete)]);
    läggTillRad(ut, L("Mobil: "), p[nr(&Post::Mobil)]);
    läggTillRad(ut, L("Fax: "), p[nr(&Post::Fax)]);
    läggTillLänkrad(ut, L("E-mail: "), p[nr(&Post::Email)], true);
    läggTillLänkrad(ut, L("Hemsida: "), p[nr(&Post::Hemsida)], false);
    läggTillRad(ut, L("Personnr: "), p[nr(&Post::Personnummer)]);
    läggTillRad(ut, L("Postadress: "), p[nr(&Post::PostAdress)]);
    läggTillRad(ut, L("Postnummer: "), p[nr(&Post::Postnummer)]);
    läggTillRad(ut, L("Box: "), p[nr(&Post::Box)]);
    läggTillRad(ut, L("Ort: "), p[nr(&Post::Ort)]);
    läggTillRad(ut, L("Land: "), p[nr(&Post::Land)]);
    läggTillRad(ut, L("Notering 1: "), p[nr(&Post::Notering1)]);
    läggTillRad(ut, L("Notering 2: "), p[nr(&Post::Notering2)]);
    ut += L("\r\n<BR>Post ");
    läggTillTal(ut, i);
    ut += QLatin1Char('/');
    läggTillTal(ut, n);
}

} // namespace

namespace HTMLSida {

QString färgkod(quint32 rgb) { return QStringLiteral("%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper(); }

void läggTillText(QString &ut, const QString &text) {
    const qsizetype n = text.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype början = 0; // start of the run of characters copied as they are
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i];
        QStringView entitet;
        switch (c) {
        case u'&':
            entitet = u"&amp;";
            break;
        case u'<':
            entitet = u"&lt;";
            break;
        case u'>':
            entitet = u"&gt;";
            break;
        case u'"':
            entitet = u"&quot;";
            break;
        case u'\'':
            entitet = u"&#39;";
            break;
        default:
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || Cp1252::kanKodas(QChar(c))) {
                ++i;
                continue;
            }
        }
        ut += QStringView(s + början, i - början);
        if (entitet.isNull()) {
            läggTillReferens(ut, s, n, i);
        } else {
            ut += entitet;
            ++i;
        }
        början = i;
    }
    ut += QStringView(s + början, n - början);
}

bool hemsidaFårLänk(const QString &hemsida) {
    // What the browser parses: blanks and controls around the address are
    // dropped, tabs and line breaks inside it are ignored.
    qsizetype a = 0, b = hemsida.size();
    while (a < b && hemsida.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && hemsida.at(b - 1).unicode() <= 0x20)
        --b;
    QString schema;
    for (qsizetype i = a; i < b; ++i) {
        const char16_t c = hemsida.at(i).unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u':') {
            if (schema.isEmpty())
                return true; // ":x" has no scheme
            const QString s = schema.toLower();
            return s == u"http" || s == u"https" || s == u"ftp";
        }
        const bool tillåten = schema.isEmpty()
                                  ? asciiBokstav(c)
                                  : (asciiBokstav(c) || asciiSiffra(c) || c == u'+' || c == u'-' || c == u'.');
        if (!tillåten)
            return true; // no scheme: a relative or scheme-less address
        schema += QChar(c);
    }
    return true;
}

QString huvud(const Format &format) {
    QString ut;
    ut += u"<HTML>\r\n<HEAD>\r\n<TITLE>";
    läggTillText(ut, format.titel);
    ut += u"</TITLE>\r\n</HEAD>\r\n\r\n<BODY BGCOLOR=#";
    ut += färgkod(format.bakgrund);
    ut += u" TEXT=#";
    ut += färgkod(format.textfärg);
    ut += u" LINK=#";
    ut += färgkod(format.länkfärg);
    ut += u">\r\n<CENTER><BASEFONT SIZE=";
    läggTillTal(ut, format.storlek);
    ut += u"><B><U>";
    läggTillText(ut, format.titel);
    ut += u"</CENTER></B></U>\r\n";
    return ut;
}

void läggTillPost(QString &ut, const Post &p, int i, int n) { läggTillPostblock(ut, Posttexter{p}, i, n); }

void läggTillSvans(QString &ut) { ut += u"\r\n</BODY>\r\n</HTML>"; }

QString sida(const std::vector<Post> &poster, const Format &format) {
    QString ut = huvud(format);
    const int n = int(poster.size());
    for (int i = 0; i < n; ++i)
        läggTillPost(ut, poster[size_t(i)], i + 1, n);
    läggTillSvans(ut);
    return ut;
}

namespace {

// Appends the page text's bytes to ut.
void kodaSidtext(const QString &sidtext, QByteArray &ut) {
    if (!Cp1252::koda(sidtext, ut)) {
        // Only text that did not come through läggTillText gets here: each
        // character the code page lacks becomes a reference, the rest stays.
        const qsizetype n = sidtext.size();
        const char16_t *s = reinterpret_cast<const char16_t *>(sidtext.constData());
        for (qsizetype i = 0; i < n;) {
            qsizetype j = i;
            while (j < n && Cp1252::kanKodas(QChar(s[j])))
                ++j;
            Cp1252::koda(sidtext.mid(i, j - i), ut);
            if (j < n) {
                QString ref;
                läggTillReferens(ref, s, n, j);
                Cp1252::koda(ref, ut);
            }
            i = j;
        }
    }
}

} // namespace

QByteArray filbytes(const QString &sidtext) {
    QByteArray ut;
    ut.reserve(sidtext.size() + 2);
    kodaSidtext(sidtext, ut);
    ut += "\r\n";
    return ut;
}

Sidskrivare::Sidskrivare(const QString &sökväg, const Format &format) : m_fil(sökväg) {
    m_fil.öppna();
    kodaSidtext(huvud(format), m_väntar);
}

void Sidskrivare::töm() {
    if (!m_väntar.isEmpty())
        m_fil.skriv(m_väntar);
    m_väntar.clear();
}

int Sidskrivare::trådarFör(int n) { return n < 2000 ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, 8); }

void Sidskrivare::läggTillPoster(int n, const Hämta &hämta, int trådar, int varv,
                                 const std::function<void(int)> &framsteg) {
    if (n <= 0)
        return;
    varv = std::max(varv, 1);
    trådar = std::clamp(trådar, 1, varv);
    // The records from a to b into one thread's bytes.
    auto gör = [&hämta, n](QByteArray &bytes, int a, int b) {
        qsizetype använt = 0;
        Byteut ut{bytes, använt};
        Källpost post;
        for (int i = a; i < b; ++i) {
            hämta(i, post);
            if (post.somBytes)
                läggTillPostblock(ut, post.bytes, i + 1, n);
            else
                läggTillPostblock(ut, Posttexter{post.post}, i + 1, n);
        }
        bytes.resize(använt);
    };
    töm();
    const int varven = (n + varv - 1) / varv;
    for (std::vector<QByteArray> &delar : m_delar)
        delar.resize(size_t(trådar));
    std::vector<std::thread> arbetare;
    for (int r = 0; r <= varven; ++r) {
        // Round r is made while round r - 1 is written.
        if (r < varven) {
            const int från = r * varv, antal = std::min(n, från + varv) - från;
            for (int del = 0; del < trådar; ++del) {
                const int a = från + int(qint64(antal) * del / trådar);
                const int b = från + int(qint64(antal) * (del + 1) / trådar);
                arbetare.emplace_back(gör, std::ref(m_delar[size_t(r % 2)][size_t(del)]), a, b);
            }
        }
        if (r > 0) {
            for (const QByteArray &bytes : m_delar[size_t((r - 1) % 2)])
                m_fil.skriv(bytes);
            if (framsteg)
                framsteg(std::min(n, r * varv));
        }
        for (std::thread &t : arbetare)
            t.join();
        arbetare.clear();
    }
}

bool Sidskrivare::slutför(QString *fel, bool *främmandeLänk) {
    QString svans;
    läggTillSvans(svans);
    kodaSidtext(svans + CrLf, m_väntar);
    töm();
    const bool ok = m_fil.slutför();
    if (!ok && fel)
        *fel = m_fil.fel();
    if (främmandeLänk)
        *främmandeLänk = m_fil.främmandeLänk();
    return ok;
}

QString sökväg(const QString &mapp, const QString &namn) {
    return mapp + QDir::separator() + namn + QStringLiteral(".html");
}

} // namespace HTMLSida
