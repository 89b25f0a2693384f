#include "kontakter/core/vcard.h"

#include "kontakter/core/noteringar.h"
#include "kontakter/core/personnummer.h"
#include "register/cp1252.h"
#include "search/core/filtrering.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace Vcard {

namespace {

// ---------------------------------------------------------------- reading

template <size_t N> bool lika(QByteArrayView a, const char (&b)[N]) {
    return a.size() == qsizetype(N - 1) && qstrnicmp(a.data(), b, N - 1) == 0;
}

bool likaText(const QString &a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QByteArrayView trimmad(QByteArrayView v) {
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

// One physical line from pos: where its text ends and where the next line starts.
struct Fysisk {
    qsizetype slut;
    qsizetype nästa;
};

Fysisk fysiskRad(QByteArrayView d, qsizetype pos) {
    const char *början = d.data() + pos;
    const qsizetype kvar = d.size() - pos;
    const void *lf = std::memchr(början, '\n', size_t(kvar));
    const void *cr = std::memchr(början, '\r', size_t(kvar));
    const char *p = nullptr;
    if (lf && cr)
        p = static_cast<const char *>(std::min(lf, cr));
    else
        p = static_cast<const char *>(lf ? lf : cr);
    if (!p)
        return {d.size(), d.size()};
    const qsizetype slut = p - d.data();
    if (*p == '\r' && slut + 1 < d.size() && d[slut + 1] == '\n')
        return {slut, slut + 2};
    return {slut, slut + 1};
}

// Whether the part of a line before its first colon names quoted-printable.
bool ärQp(QByteArrayView innehåll) {
    const qsizetype kolon = innehåll.indexOf(':');
    const QByteArrayView huvud = kolon < 0 ? innehåll : innehåll.first(kolon);
    static const QByteArray qp = QByteArrayLiteral("QUOTED-PRINTABLE");
    if (huvud.size() < qp.size() || (!huvud.contains('Q') && !huvud.contains('q')))
        return false;
    for (qsizetype i = 0; i + qp.size() <= huvud.size(); ++i)
        if (qstrnicmp(huvud.data() + i, qp.constData(), size_t(qp.size())) == 0)
            return true;
    return false;
}

int hexvärde(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray qpAvkoda(QByteArrayView v) {
    QByteArray ut;
    ut.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '=' && i + 2 < v.size() + 0 && hexvärde(v[i + 1]) >= 0 && hexvärde(v[i + 2]) >= 0) {
            ut += char(hexvärde(v[i + 1]) * 16 + hexvärde(v[i + 2]));
            i += 2;
        } else if (c == '=' && i + 1 == v.size()) {
            // A soft line break at the very end.
        } else {
            ut += c;
        }
    }
    return ut;
}

bool baraAscii(QByteArrayView v) {
    for (char c : v)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool giltigUtf8(QByteArrayView v) {
    const auto *p = reinterpret_cast<const unsigned char *>(v.data());
    const qsizetype n = v.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int längd;
        char32_t u;
        if (c >= 0xC2 && c <= 0xDF) {
            längd = 2;
            u = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            längd = 3;
            u = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            längd = 4;
            u = c & 0x07;
        } else {
            return false;
        }
        if (i + längd > n)
            return false;
        for (int j = 1; j < längd; ++j) {
            if ((p[i + j] & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (p[i + j] & 0x3F);
        }
        if ((längd == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) ||
            (längd == 4 && (u < 0x10000 || u > 0x10FFFF)))
            return false;
        i += längd;
    }
    return true;
}

QString avkoda(QByteArrayView v, const QString &teckenkod) {
    if (baraAscii(v))
        return QString::fromLatin1(v);
    const QString kod = teckenkod.toLower();
    if (kod == u"iso-8859-1" || kod == u"latin1" || kod == u"latin-1")
        return QString::fromLatin1(v);
    if (kod == u"windows-1252" || kod == u"cp1252")
        return Cp1252::avkoda(v.data(), v.size());
    if (!kod.isEmpty() && kod != u"utf-8" && kod != u"utf8" && kod != u"us-ascii") {
        QStringDecoder annan(kod.toLatin1().constData(), QStringDecoder::Flag::Stateless);
        if (annan.isValid()) {
            QString s = annan(v);
            if (!annan.hasError())
                return s;
        }
    }
    if (giltigUtf8(v))
        return QString::fromUtf8(v);
    return Cp1252::avkoda(v.data(), v.size());
}

// Splits at a separator outside double quotes.
using Delar = QVarLengthArray<QByteArrayView, 8>;

Delar delaUtanförCitat(QByteArrayView v, char sep) {
    Delar delar;
    bool citat = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '"')
            citat = !citat;
        else if (v[i] == sep && !citat) {
            delar.push_back(v.sliced(start, i - start));
            start = i + 1;
        }
    }
    delar.push_back(v.sliced(start));
    return delar;
}

// Names and type values that nearly every card holds are shared, not
// allocated again for every property.
QByteArray versaler(QByteArrayView v) {
    static const QByteArray vanliga[] = {
        QByteArrayLiteral("N"),         QByteArrayLiteral("FN"),       QByteArrayLiteral("TEL"),
        QByteArrayLiteral("EMAIL"),     QByteArrayLiteral("ADR"),      QByteArrayLiteral("NOTE"),
        QByteArrayLiteral("UID"),       QByteArrayLiteral("VERSION"),  QByteArrayLiteral("PRODID"),
        QByteArrayLiteral("NICKNAME"),  QByteArrayLiteral("URL"),      QByteArrayLiteral("ORG"),
        QByteArrayLiteral("TITLE"),     QByteArrayLiteral("BDAY"),     QByteArrayLiteral("REV"),
        QByteArrayLiteral("TYPE"),      QByteArrayLiteral("PREF"),     QByteArrayLiteral("VALUE"),
        QByteArrayLiteral("CHARSET"),   QByteArrayLiteral("ENCODING"), QByteArrayLiteral("X-VIKANTO-PERSONNUMMER"),
        QByteArrayLiteral("X-VIKANTO"), QByteArrayLiteral("PHOTO"),
    };
    for (const QByteArray &k : vanliga)
        if (k.size() == v.size() && qstrnicmp(k.constData(), v.data(), size_t(v.size())) == 0)
            return k;
    return v.toByteArray().toUpper();
}

QString typvärde(QByteArrayView v) {
    static const QString vanliga[] = {
        QStringLiteral("HOME"),     QStringLiteral("WORK"),     QStringLiteral("CELL"),  QStringLiteral("VOICE"),
        QStringLiteral("FAX"),      QStringLiteral("INTERNET"), QStringLiteral("PREF"),  QStringLiteral("home"),
        QStringLiteral("work"),     QStringLiteral("cell"),     QStringLiteral("voice"), QStringLiteral("fax"),
        QStringLiteral("internet"), QStringLiteral("pref"),     QStringLiteral("UTF-8"), QStringLiteral("1"),
    };
    for (const QString &k : vanliga)
        if (k.size() == v.size() && QLatin1StringView(v.data(), v.size()) == k)
            return k;
    return QString::fromUtf8(v);
}

Parameter tolkaParameter(QByteArrayView rå, bool behållRå) {
    Parameter p;
    if (behållRå)
        p.rå = rå.toByteArray();
    const qsizetype lik = rå.indexOf('=');
    if (lik < 0) {
        const QByteArrayView t = trimmad(rå);
        // Bare 2.1 parameters: encodings, else types.
        if (lika(t, "QUOTED-PRINTABLE") || lika(t, "BASE64") || lika(t, "8BIT") || lika(t, "7BIT"))
            p.namn = QByteArrayLiteral("ENCODING");
        else
            p.namn = QByteArrayLiteral("TYPE");
        p.värden << typvärde(t);
        return p;
    }
    p.namn = versaler(trimmad(rå.first(lik)));
    for (QByteArrayView del : delaUtanförCitat(rå.sliced(lik + 1), ',')) {
        del = trimmad(del);
        if (del.size() >= 2 && del.front() == '"' && del.back() == '"')
            del = del.sliced(1, del.size() - 2);
        else if (del.startsWith('"'))
            del = del.sliced(1);
        p.värden << typvärde(del);
    }
    return p;
}

Egenskap tolkaEgenskap(QByteArrayView innehåll, QByteArray rå, bool behållRå) {
    Egenskap e;
    e.rader = std::move(rå);
    // The name and the parameters end at the first colon outside quotes.
    qsizetype kolon = -1;
    bool citat = false;
    for (qsizetype i = 0; i < innehåll.size(); ++i) {
        const char c = innehåll[i];
        if (c == '"')
            citat = !citat;
        else if (c == ':' && !citat) {
            kolon = i;
            break;
        }
    }
    if (kolon < 0) {
        // Unquoted parameters may hold a quote of their own; try once more plainly.
        kolon = innehåll.indexOf(':');
        if (kolon < 0)
            return e;
    }
    const QByteArrayView huvud = innehåll.first(kolon);
    const Delar delar = delaUtanförCitat(huvud, ';');
    QByteArrayView namn = trimmad(delar.front());
    const qsizetype punkt = namn.indexOf('.');
    if (punkt >= 0) {
        e.grupp = namn.first(punkt).toByteArray();
        namn = namn.sliced(punkt + 1);
    }
    e.namn = versaler(namn);
    if (e.namn.isEmpty())
        e.namn = QByteArrayLiteral("?");
    for (qsizetype i = 1; i < delar.size(); ++i)
        if (!trimmad(delar[i]).isEmpty())
            e.parametrar.push_back(tolkaParameter(delar[i], behållRå));
    QByteArrayView värde = innehåll.sliced(kolon + 1);
    QByteArray qp;
    if (likaText(e.parameter("ENCODING"), u"QUOTED-PRINTABLE")) {
        qp = qpAvkoda(värde);
        värde = qp;
    }
    e.värde = avkoda(värde, e.parameter("CHARSET"));
    return e;
}

QString avFly(QStringView v) {
    if (!v.contains(u'\\'))
        return v.toString();
    QString ut;
    ut.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'\\' && i + 1 < v.size()) {
            const QChar n = v[i + 1];
            if (n == u'n' || n == u'N') {
                ut += u'\n';
                ++i;
                continue;
            }
            if (n == u'\\' || n == u',' || n == u';' || n == u':') {
                ut += n;
                ++i;
                continue;
            }
        }
        ut += c;
    }
    return ut;
}

} // namespace

bool Egenskap::harTyp(QStringView typ) const {
    for (const Parameter &p : parametrar)
        if (p.namn == "TYPE")
            for (const QString &v : p.värden) {
                // TYPE="work,voice" arrives as one quoted value.
                if (v.contains(u',')) {
                    for (const QString &del : v.split(u','))
                        if (likaText(del.trimmed(), typ))
                            return true;
                } else if (likaText(v, typ)) {
                    return true;
                }
            }
    return false;
}

bool Egenskap::föredragen() const {
    if (harTyp(u"pref"))
        return true;
    for (const Parameter &p : parametrar)
        if (p.namn == "PREF")
            return true;
    return false;
}

QString Egenskap::parameter(QByteArrayView namn) const {
    for (const Parameter &p : parametrar)
        if (p.namn.compare(namn, Qt::CaseInsensitive) == 0)
            return p.värden.isEmpty() ? QString(u""_qs) : p.värden.front();
    return {};
}

QString Egenskap::text() const { return värde.contains(u'\\') ? avFly(värde) : värde; }

QStringList Egenskap::komponenter() const {
    QStringList delar;
    qsizetype start = 0;
    for (qsizetype i = 0; i < värde.size(); ++i) {
        if (värde[i] == u'\\') {
            ++i;
            continue;
        }
        if (värde[i] == u';') {
            delar << avFly(QStringView(värde).sliced(start, i - start));
            start = i + 1;
        }
    }
    delar << avFly(QStringView(värde).sliced(std::min(start, värde.size())));
    return delar;
}

QByteArray Kort::text() const {
    QByteArray ut = början;
    for (const Egenskap &e : egenskaper)
        ut += e.rader;
    ut += slut;
    return ut;
}

const Egenskap *Kort::första(QByteArrayView namn) const {
    for (const Egenskap &e : egenskaper)
        if (e.namn == namn)
            return &e;
    return nullptr;
}

QString Kort::uid() const {
    const Egenskap *e = första("UID");
    return e ? e->text().trimmed() : QString();
}

bool ärVcard(QByteArrayView data) {
    qsizetype i = 0;
    const Teckenbyte::Utf16 utf16 = Teckenbyte::utf16UtanBom(data);
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    else if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") || utf16 != Teckenbyte::Utf16::Nej) {
        // UTF-16, with or without its byte order mark: look at every second byte.
        const bool bom = data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
        const bool le = bom ? data.startsWith("\xFF\xFE") : utf16 == Teckenbyte::Utf16::LittleEndian;
        QByteArray smal;
        for (qsizetype j = bom ? 2 : 0; j + 1 < data.size() && smal.size() < 64; j += 2)
            smal += data[le ? j : j + 1];
        return ärVcard(smal);
    }
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    static const char begin[] = "BEGIN:VCARD";
    const qsizetype n = sizeof(begin) - 1;
    return data.size() - i >= n && qstrnicmp(data.data() + i, begin, n) == 0;
}

QString läsVarje(QByteArrayView in, const Gränser &g, const std::function<void(Kort &&)> &förKort,
                 QStringList *varningar, std::atomic<qint64> *förlopp) {
    if (in.size() > g.maxFil)
        return QStringLiteral("Filen är för stor (%1 MB). Vikanto7 läser vCard-filer på högst %2 MB.")
            .arg(in.size() >> 20)
            .arg(g.maxFil >> 20);
    QByteArray omkodad;
    QByteArrayView d = in;
    qsizetype pos = 0;
    if (d.startsWith("\xFF\xFE") || d.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(d.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        omkodad = QString(utf16(d.sliced(2))).toUtf8();
        d = omkodad;
    } else if (const Teckenbyte::Utf16 u = Teckenbyte::utf16UtanBom(d); u != Teckenbyte::Utf16::Nej) {
        QStringDecoder utf16(u == Teckenbyte::Utf16::LittleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        omkodad = QString(utf16(d)).toUtf8();
        d = omkodad;
    } else if (d.startsWith("\xEF\xBB\xBF")) {
        pos = 3;
    }

    int radnr = 0;
    int inbäddat = 0;
    bool iKort = false;
    int utanför = 0;
    int antalKort = 0;
    Kort kort;
    QByteArray vikt; // the unfolded text of a line that continues on the next
    // The progress is told in bytes of the data as given, in steps of 64 KB.
    qsizetype rapporterat = 0;
    auto rapportera = [&](qsizetype nu) {
        if (!förlopp)
            return;
        const qsizetype iIn = omkodad.isEmpty() ? nu : qsizetype(double(nu) * double(in.size()) / double(d.size()));
        if (iIn - rapporterat >= (qsizetype(1) << 16) || nu >= d.size()) {
            förlopp->fetch_add(iIn - rapporterat, std::memory_order_relaxed);
            rapporterat = iIn;
        }
    };
    while (pos < d.size()) {
        rapportera(pos);
        const qsizetype radStart = pos;
        const int förstaRad = ++radnr;
        Fysisk f = fysiskRad(d, pos);
        QByteArrayView innehåll = d.sliced(pos, f.slut - pos);
        pos = f.nästa;
        const bool qp = ärQp(innehåll);
        bool förLång = innehåll.size() > g.maxRad;
        bool hopfogad = false;
        while (pos < d.size() && !förLång) {
            qsizetype från;
            if (qp && innehåll.endsWith('=') &&
                !(d.size() - pos >= 9 && qstrnicmp(d.data() + pos, "END:VCARD", 9) == 0)) {
                if (!hopfogad)
                    vikt = innehåll.toByteArray();
                vikt.chop(1);
                från = pos;
            } else if (d[pos] == ' ' || d[pos] == '\t') {
                if (!hopfogad)
                    vikt = innehåll.toByteArray();
                från = pos + 1;
            } else {
                break;
            }
            hopfogad = true;
            f = fysiskRad(d, pos);
            ++radnr;
            if (vikt.size() + (f.slut - från) > g.maxRad) {
                förLång = true;
                break;
            }
            vikt.append(d.data() + från, f.slut - från);
            innehåll = vikt;
            pos = f.nästa;
        }
        if (förLång)
            return QStringLiteral("Raden %1 är längre än %2 MB. Filen lästes bara fram till den raden.")
                .arg(förstaRad)
                .arg(g.maxRad >> 20);
        const QByteArrayView rå = d.sliced(radStart, pos - radStart);

        const qsizetype kolon = innehåll.indexOf(':');
        QByteArrayView namn = kolon < 0 ? QByteArrayView() : trimmad(innehåll.first(kolon));
        if (const qsizetype punkt = namn.indexOf('.'); punkt >= 0)
            namn = namn.sliced(punkt + 1);
        const QByteArrayView värde = kolon < 0 ? QByteArrayView() : trimmad(innehåll.sliced(kolon + 1));
        const bool begin = lika(namn, "BEGIN") && lika(värde, "VCARD");
        const bool end = lika(namn, "END") && lika(värde, "VCARD");

        if (!iKort) {
            if (begin) {
                if (antalKort >= g.maxKort)
                    return QStringLiteral("Filen har fler än %1 kort. De första %1 lästes.").arg(g.maxKort);
                kort = Kort();
                kort.egenskaper.reserve(16);
                if (g.behållRader)
                    kort.början = rå.toByteArray();
                kort.rad = förstaRad;
                iKort = true;
            } else if (!trimmad(innehåll).isEmpty()) {
                ++utanför;
            }
            continue;
        }
        // A card inside a card (an AGENT of version 2.1) is kept as lines.
        const bool agent = lika(namn, "AGENT") && värde.size() >= 11 && qstrnicmp(värde.data(), "BEGIN:VCARD", 11) == 0;
        if (inbäddat > 0 || begin || agent) {
            if (inbäddat == 0 && varningar)
                *varningar << QStringLiteral("Kortet på rad %1 har ett kort inuti sig (rad %2); det inre kortet "
                                             "lästes förbi.")
                                  .arg(kort.rad)
                                  .arg(förstaRad);
            if (inbäddat == 0)
                kort.inreÖppet = int(kort.egenskaper.size());
            inbäddat += (begin || agent) ? 1 : (end ? -1 : 0);
            if (inbäddat == 0)
                kort.inreÖppet = -1;
            Egenskap e;
            if (g.behållRader)
                e.rader = rå.toByteArray();
            kort.egenskaper.push_back(std::move(e));
            continue;
        }
        if (end) {
            if (g.behållRader)
                kort.slut = rå.toByteArray();
            ++antalKort;
            förKort(std::move(kort));
            iKort = false;
            continue;
        }
        if (int(kort.egenskaper.size()) >= g.maxEgenskaper)
            return QStringLiteral("Kortet på rad %1 har fler än %2 egenskaper. Filen lästes bara fram till det kortet.")
                .arg(kort.rad)
                .arg(g.maxEgenskaper);
        Egenskap e = tolkaEgenskap(innehåll, g.behållRader ? rå.toByteArray() : QByteArray(), g.behållRader);
        if (e.namn == "VERSION" && kort.version.isEmpty())
            kort.version = e.värde.trimmed().toLatin1();
        kort.egenskaper.push_back(std::move(e));
    }
    if (iKort) {
        if (varningar)
            *varningar
                << QStringLiteral("Kortet på rad %1 avslutades inte med END:VCARD; det lästes ändå.").arg(kort.rad);
        förKort(std::move(kort));
    }
    if (utanför > 0 && varningar)
        *varningar << (utanför == 1
                           ? QStringLiteral("1 rad utanför BEGIN:VCARD och END:VCARD lästes förbi.")
                           : QStringLiteral("%1 rader utanför BEGIN:VCARD och END:VCARD lästes förbi.").arg(utanför));
    rapportera(d.size());
    return {};
}

Läsning läs(QByteArrayView in, const Gränser &g) {
    Läsning r;
    r.fel = läsVarje(
        in, g, [&r](Kort &&k) { r.kort.push_back(std::move(k)); }, &r.varningar);
    return r;
}

// ---------------------------------------------------------------- mapping

namespace {

// Where each field comes from and goes to. The order is the order in which a
// new card is written.
enum class Slag { Namn, Text, Telefon, Adress, Notering };

struct Koppling {
    Fält fält;
    const char *egenskap;
    Slag slag;
    int komponent;   // N and ADR: the part; else -1
    const char *typ; // TEL: the type; NOTE: the marker of the second note
};

constexpr const char *MarkörNamn = "X-VIKANTO";
constexpr const char *Personnummer = "X-VIKANTO-PERSONNUMMER";

constexpr std::array<Koppling, AntalFält> Tabell = {{
    {&Post::Efternamn, "N", Slag::Namn, 0, nullptr},
    {&Post::Förnamn, "N", Slag::Namn, 1, nullptr},
    {&Post::Smeknamn, "NICKNAME", Slag::Text, -1, nullptr},
    {&Post::Telhem, "TEL", Slag::Telefon, -1, "HOME"},
    {&Post::Telarbete, "TEL", Slag::Telefon, -1, "WORK"},
    {&Post::Mobil, "TEL", Slag::Telefon, -1, "CELL"},
    {&Post::Fax, "TEL", Slag::Telefon, -1, "FAX"},
    {&Post::Email, "EMAIL", Slag::Text, -1, nullptr},
    {&Post::Hemsida, "URL", Slag::Text, -1, nullptr},
    {&Post::Personnummer, Personnummer, Slag::Text, -1, nullptr},
    {&Post::Box, "ADR", Slag::Adress, 0, nullptr},
    {&Post::PostAdress, "ADR", Slag::Adress, 2, nullptr},
    {&Post::Ort, "ADR", Slag::Adress, 3, nullptr},
    {&Post::Postnummer, "ADR", Slag::Adress, 5, nullptr},
    {&Post::Land, "ADR", Slag::Adress, 6, nullptr},
    {&Post::Notering1, "NOTE", Slag::Notering, -1, nullptr},
    {&Post::Notering2, "NOTE", Slag::Notering, -1, "NOTERING2"},
}};

constexpr int Telhem = 3, Telarbete = 4, Mobil = 5, Fax = 6;

const Koppling &kopplingFör(Fält f) {
    for (const Koppling &k : Tabell)
        if (k.fält == f)
            return k;
    return Tabell[0];
}

// Swedish words for the types of a telephone number in the notes.
QString telefontyp(const Egenskap &e) {
    if (e.harTyp(u"fax"))
        return QStringLiteral("fax");
    if (e.harTyp(u"cell") || e.harTyp(u"mobile"))
        return QStringLiteral("mobil");
    if (e.harTyp(u"work"))
        return QStringLiteral("arbete");
    if (e.harTyp(u"home"))
        return QStringLiteral("hem");
    if (e.harTyp(u"pager"))
        return QStringLiteral("personsökare");
    return {};
}

// The field index a telephone's type names, or -1 for an untyped or voice-only number.
int telefonfält(const Egenskap &e) {
    if (e.harTyp(u"fax"))
        return Fax;
    if (e.harTyp(u"cell") || e.harTyp(u"mobile") || e.harTyp(u"iphone"))
        return Mobil;
    if (e.harTyp(u"work"))
        return Telarbete;
    if (e.harTyp(u"home"))
        return Telhem;
    for (const Parameter &p : e.parametrar)
        if (p.namn == "TYPE")
            for (const QString &v : p.värden)
                for (const QString &t : v.split(u','))
                    if (!likaText(t.trimmed(), u"voice") && !likaText(t.trimmed(), u"pref") &&
                        !likaText(t.trimmed(), u"internet"))
                        return -2; // some other kind (pager, text, video): not a field of its own
    return -1;
}

// Our own parameter beside a tel: URI: the number as the user typed it.
constexpr const char *TelText = "X-VIKANTO-TEXT";

// Whether a typed number and a tel: URI's number are the same number: the
// same digits as dialled from within Sweden, and some.
bool sammaNummer(const QString &typat, const QString &uri) {
    const std::string a = Sokning::telefonsiffror(QStringView(typat));
    return !a.empty() && a == Sokning::telefonsiffror(QStringView(uri));
}

// A parameter value's ^ escapes (RFC 6868): ^^, ^' for a quote, ^n for a line break.
QString utanCirkumflex(const QString &v) {
    if (!v.contains(u'^'))
        return v;
    QString ut;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar n = i + 1 < v.size() ? v[i + 1] : QChar();
        if (v[i] == u'^' && (n == u'^' || n == u'\'' || n == u'n' || n == u'N')) {
            ut += n == u'^' ? u'^' : n == u'\'' ? u'"' : u'\n';
            ++i;
        } else {
            ut += v[i];
        }
    }
    return ut;
}

// The number a TEL shows: a tel: URI without its scheme, or the text typed
// here beside it while that is still the URI's number.
QString utanTel(const Egenskap &e, QString v) {
    if (likaText(e.parameter("VALUE"), u"uri") && v.startsWith(u"tel:", Qt::CaseInsensitive)) {
        v.remove(0, 4);
        const QString typat = utanCirkumflex(e.parameter(TelText));
        if (!typat.isEmpty() && sammaNummer(typat, v))
            return typat;
    }
    return v;
}

bool ärBinär(const Egenskap &e) {
    return e.namn == "PHOTO" || e.namn == "LOGO" || e.namn == "SOUND" || e.namn == "KEY";
}

// Properties that describe the card itself, not the person, or that repeat
// what a mapped property holds.
bool ärTeknisk(const QByteArray &n) {
    static const char *const namn[] = {
        "BEGIN",   "END",        "VERSION",      "PRODID",      "REV",        "UID",   "KIND",
        "SOURCE",  "NAME",       "CLIENTPIDMAP", "SORT-STRING", "LABEL",      "CLASS", "MAILER",
        "X-ABUID", "X-ABSHOWAS", "X-ABLABEL",    "X-ABADR",     "X-ABPERSON",
    };
    for (const char *t : namn)
        if (n == t)
            return true;
    return n.startsWith("X-VIKANTO");
}

// What describes the card itself rather than the person (its kind, where it
// came from, the program that wrote it, its access class): not kept, only
// counted in the import's message. A card for an individual says nothing.
bool ärKortuppgift(const Egenskap &e) {
    if (e.namn == "KIND")
        return !likaText(e.text().trimmed(), u"individual");
    return e.namn == "SOURCE" || e.namn == "MAILER" || e.namn == "CLASS" || e.namn == "NAME";
}

// The words of a text, in lower case, for comparing two ways of writing one address.
QStringList ordI(const QString &text) {
    QStringList ord;
    QString nu;
    for (QChar c : text) {
        if (c.isLetterOrNumber()) {
            nu += c.toLower();
        } else if (!nu.isEmpty()) {
            ord << nu;
            nu.clear();
        }
    }
    if (!nu.isEmpty())
        ord << nu;
    return ord;
}

QString etikettFör(const QByteArray &n) {
    struct E {
        const char *namn;
        const char16_t *etikett;
    };
    static const E tabell[] = {
        {"ORG", u"Organisation"},
        {"TITLE", u"Titel"},
        {"ROLE", u"Roll"},
        {"BDAY", u"Födelsedag"},
        {"ANNIVERSARY", u"Årsdag"},
        {"CATEGORIES", u"Kategorier"},
        {"IMPP", u"Chatt"},
        {"X-AIM", u"Chatt"},
        {"X-JABBER", u"Chatt"},
        {"X-ICQ", u"Chatt"},
        {"X-MSN", u"Chatt"},
        {"X-SKYPE", u"Chatt"},
        {"X-SKYPE-USERNAME", u"Chatt"},
        {"GEO", u"Position"},
        {"TZ", u"Tidszon"},
        {"GENDER", u"Kön"},
        {"LANG", u"Språk"},
        {"RELATED", u"Relation"},
        {"X-ABRELATEDNAMES", u"Relation"},
        {"X-ABDATE", u"Datum"},
        {"X-SPOUSE", u"Make/maka"},
        {"X-GENDER", u"Kön"},
        {"NOTE", u"Notering"},
        {"NICKNAME", u"Smeknamn"},
        {"URL", u"Webbadress"},
        {"FN", u"Namn"},
        {"AGENT", u"Ombud"},
    };
    for (const E &e : tabell)
        if (n == e.namn)
            return QString::fromUtf16(e.etikett);
    return QString::fromLatin1(n);
}

QString apple(const QString &etikett) {
    // Apple writes its own labels as _$!<Other>!$_.
    QString e = etikett;
    if (e.startsWith(u"_$!<") && e.endsWith(u">!$_"))
        e = e.mid(4, e.size() - 8);
    return e;
}

struct Karta {
    Post post;
    std::array<int, AntalFält> källa; // per Tabell row: index of the property, -1 none
    int n = -1, fn = -1, adr = -1;
    bool ersatt = false;
    QStringList extra;
    QStringList utanPlats;
    QStringList kortuppgifter;
    // An import cleans what it stores (control characters, blanks at either
    // end); the sync keeps a server's text as the card has it.
    bool import = false;

    Karta() {
        källa.fill(-1);
        for (Fält f : FilOrdning)
            post.*f = Tomt();
    }

    QString lagra(const QString &v, QStringView radbyte = u" / ") {
        // Line breaks have no place in a field.
        // An import trims first, so a line break at either end leaves no mark.
        const QString rad = Noteringar::enRad(import ? v.trimmed() : v, radbyte);
        Teckenbyte::Resultat t = import ? Teckenbyte::importvärde(rad) : Teckenbyte::tillCp1252(rad);
        ersatt = ersatt || t.ersatt;
        return t.text;
    }
    void sätt(int rad, const QString &v, int egenskap) {
        const QString text = lagra(v);
        post.*Tabell[size_t(rad)].fält = text.isEmpty() ? Tomt() : text;
        källa[size_t(rad)] = egenskap;
    }
};

int radFör(Fält f) {
    for (size_t i = 0; i < Tabell.size(); ++i)
        if (Tabell[i].fält == f)
            return int(i);
    return -1;
}

QString fogaSamman(const QStringList &delar, QStringView sep) {
    QStringList kvar;
    for (const QString &d : delar)
        if (!d.trimmed().isEmpty())
            kvar << d.trimmed();
    return kvar.join(sep);
}

bool ärMarkerad(const Egenskap &e) { return likaText(e.parameter(MarkörNamn), u"NOTERING2"); }

// The properties the mapping looks for, told apart once per property.
enum Namnslag { S_Annat, S_N, S_FN, S_TEL, S_EMAIL, S_ADR, S_NOTE, S_NICKNAME, S_URL, S_PNR };

Namnslag namnslag(QByteArrayView n) {
    switch (n.size()) {
    case 1:
        return n == "N" ? S_N : S_Annat;
    case 2:
        return n == "FN" ? S_FN : S_Annat;
    case 3:
        return n == "TEL" ? S_TEL : n == "ADR" ? S_ADR : n == "URL" ? S_URL : S_Annat;
    case 4:
        return n == "NOTE" ? S_NOTE : S_Annat;
    case 5:
        return n == "EMAIL" ? S_EMAIL : S_Annat;
    case 8:
        return n == "NICKNAME" ? S_NICKNAME : S_Annat;
    default:
        return n == Personnummer ? S_PNR : S_Annat;
    }
}

// The note lines an import makes of these properties, which the export
// writes back as them: the label and the property.
struct Tillbaka {
    const char16_t *etikett;
    const char *egenskap;
};
constexpr Tillbaka Återskrivna[] = {
    {u"Födelsedag", "BDAY"}, {u"Organisation", "ORG"},  {u"Titel", "TITLE"},
    {u"Roll", "ROLE"},       {u"Smeknamn", "NICKNAME"},
};

// The property a note line goes back to, or nullptr: only a birthday line
// holding a date becomes BDAY.
const char *återskriven(const QString &rad) {
    const std::optional<Noteringar::Etikettrad> e = Noteringar::etikettrad(rad);
    if (!e)
        return nullptr;
    for (const Tillbaka &t : Återskrivna)
        if (e->etikett == QStringView(t.etikett))
            return std::strcmp(t.egenskap, "BDAY") != 0 || Noteringar::läsDatum(e->värde) ? t.egenskap : nullptr;
    return nullptr;
}

Karta kartlägg(const Kort &kort, Läge läge) {
    Karta k;
    const auto &e = kort.egenskaper;
    const bool import = läge == Läge::Import;
    k.import = import;
    std::vector<bool> använd(e.size(), false);
    // Each property's kind and value without its escapes, once.
    std::vector<Namnslag> slag(e.size());
    for (size_t i = 0; i < e.size(); ++i)
        slag[i] = namnslag(e[i].namn);
    std::vector<QString> t(e.size());
    for (size_t i = 0; i < e.size(); ++i)
        if (!e[i].namn.isEmpty())
            t[i] = e[i].text();

    auto labelFörGrupp = [&](const Egenskap &p) -> QString {
        if (p.grupp.isEmpty())
            return {};
        for (const Egenskap &a : e)
            if (a.namn == "X-ABLABEL" && a.grupp == p.grupp)
                return apple(a.text());
        return {};
    };

    // Names.
    for (size_t i = 0; i < e.size(); ++i)
        if (slag[i] == S_N && k.n < 0)
            k.n = int(i);
    for (size_t i = 0; i < e.size(); ++i)
        if (slag[i] == S_FN && k.fn < 0)
            k.fn = int(i);
    bool namnFrånN = false;
    if (k.n >= 0) {
        const QStringList d = e[size_t(k.n)].komponenter();
        const QString fam = d.value(0), giv = d.value(1);
        if (!fam.isEmpty() || !giv.isEmpty()) {
            namnFrånN = true;
            k.sätt(0, fam, k.n);
            k.sätt(1, giv, k.n);
            if (import) {
                if (!d.value(2).trimmed().isEmpty())
                    k.extra << QStringLiteral("Mellannamn: ") + k.lagra(d.value(2));
                if (!d.value(3).trimmed().isEmpty())
                    k.extra << QStringLiteral("Förled: ") + k.lagra(d.value(3));
                if (!d.value(4).trimmed().isEmpty())
                    k.extra << QStringLiteral("Efterled: ") + k.lagra(d.value(4));
            }
        }
        använd[size_t(k.n)] = true;
    }
    if (!namnFrånN && k.fn >= 0) {
        const QString fn = t[size_t(k.fn)].simplified();
        const qsizetype blank = fn.lastIndexOf(u' ');
        // A card for a company (no structured name, an organisation): the
        // display name is the company's name, kept whole as the surname.
        const Egenskap *org = import ? kort.första("ORG") : nullptr;
        if (org && !fogaSamman(org->komponenter(), u" ").isEmpty()) {
            k.sätt(0, fn, k.fn);
        } else if (blank < 0) {
            k.sätt(1, fn, k.fn);
        } else {
            k.sätt(0, fn.mid(blank + 1), k.fn);
            k.sätt(1, fn.left(blank), k.fn);
        }
    }
    if (import) {
        // What a person wrote beside the structured name: a display name that
        // says something else, and other forms of the name (ALTID, another
        // language or script), each once.
        QStringList namn;
        auto hel = [](const QStringList &d) {
            return fogaSamman({d.value(3), d.value(1), d.value(2), d.value(0), d.value(4)}, u" ").simplified();
        };
        if (namnFrånN && k.fn >= 0) {
            const QStringList d = e[size_t(k.n)].komponenter();
            const QString fn = t[size_t(k.fn)].simplified();
            const QString former[] = {fogaSamman({d.value(1), d.value(0)}, u" "),
                                      fogaSamman({d.value(0), d.value(1)}, u" "),
                                      fogaSamman({d.value(0), d.value(1)}, u", "),
                                      fogaSamman({d.value(1), d.value(2), d.value(0)}, u" "), hel(d)};
            if (!fn.isEmpty() && std::none_of(std::begin(former), std::end(former),
                                              [&fn](const QString &f) { return likaText(f.simplified(), fn); }))
                k.extra << QStringLiteral("Visningsnamn: ") + k.lagra(fn);
            namn << fn << hel(d);
        } else if (k.fn >= 0) {
            namn << t[size_t(k.fn)].simplified();
        }
        for (size_t i = 0; i < e.size(); ++i) {
            if (int(i) == k.n || int(i) == k.fn || (slag[i] != S_N && slag[i] != S_FN))
                continue;
            const QString annat = slag[i] == S_N ? hel(e[i].komponenter()) : t[i].simplified();
            if (annat.isEmpty() ||
                std::any_of(namn.cbegin(), namn.cend(), [&annat](const QString &n) { return likaText(n, annat); }))
                continue;
            namn << annat;
            const QString språk = e[i].parameter("LANGUAGE").trimmed();
            k.extra << (språk.isEmpty() ? QStringLiteral("Annat namn: ")
                                        : QStringLiteral("Annat namn (%1): ").arg(k.lagra(språk))) +
                           k.lagra(annat);
        }
    }
    if (k.fn >= 0)
        använd[size_t(k.fn)] = true;
    for (size_t i = 0; i < e.size(); ++i)
        if (slag[i] == S_N || slag[i] == S_FN)
            använd[i] = true; // a second N or FN repeats the first, or was kept above

    // Telephones: the typed ones take their fields first, then the untyped
    // ones the first free of Telhem, Mobil, Telarbete.
    for (int varv = 0; varv < 2; ++varv)
        for (size_t i = 0; i < e.size(); ++i) {
            if (slag[i] != S_TEL || använd[i])
                continue;
            const QString v = utanTel(e[i], t[i]);
            if (v.isEmpty()) {
                använd[i] = true;
                continue;
            }
            const int typ = telefonfält(e[i]);
            int fält = -1;
            if (varv == 0 && typ >= 0) {
                fält = typ;
            } else if (varv == 1 && typ == -1) {
                for (int f : {Telhem, Mobil, Telarbete})
                    if (k.källa[size_t(f)] < 0) {
                        fält = f;
                        break;
                    }
            }
            // A typed number whose field is taken stays an extra; it keeps its type.
            if (fält >= 0 && k.källa[size_t(fält)] < 0) {
                k.sätt(fält, v, int(i));
                använd[i] = true;
            }
        }
    // Telephones left over (a second mobile, a pager) are extras.
    for (size_t i = 0; i < e.size(); ++i)
        if (slag[i] == S_TEL && !använd[i] && import) {
            QString typ = labelFörGrupp(e[i]);
            if (typ.isEmpty())
                typ = telefontyp(e[i]);
            k.extra << (typ.isEmpty() ? QStringLiteral("Telefon: ")
                                      : QStringLiteral("Telefon (%1): ").arg(k.lagra(typ))) +
                           k.lagra(utanTel(e[i], t[i]));
            använd[i] = true;
        }

    // E-mail: the preferred one, else the first.
    {
        int vald = -1;
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == S_EMAIL && !t[i].isEmpty()) {
                if (vald < 0)
                    vald = int(i);
                if (e[i].föredragen()) {
                    vald = int(i);
                    break;
                }
            }
        const int rad = radFör(&Post::Email);
        if (vald >= 0) {
            k.sätt(rad, t[size_t(vald)], vald);
            använd[size_t(vald)] = true;
        }
        int nummer = 2;
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == S_EMAIL && !använd[i]) {
                if (import && !t[i].trimmed().isEmpty())
                    k.extra << QStringLiteral("E-mail %1: ").arg(nummer++) + k.lagra(t[i].trimmed());
                använd[i] = true;
            }
    }

    // The first nickname, home page and identity number.
    for (Fält f : {&Post::Smeknamn, &Post::Hemsida, &Post::Personnummer}) {
        const Koppling &kp = kopplingFör(f);
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == namnslag(kp.egenskap) && !använd[i] && !t[i].isEmpty()) {
                k.sätt(radFör(f), t[i], int(i));
                använd[i] = true;
                break;
            }
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == namnslag(kp.egenskap) && !använd[i] && f == &Post::Personnummer)
                använd[i] = true;
    }
    // A birthday that only repeats the identity number's (as the export writes
    // it) is no line of its own in the notes.
    if (const Personnummer::Tolkning pnr = Personnummer::tolka(k.post.Personnummer, QDate::currentDate());
        import && pnr.giltigt())
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i].namn == "BDAY" && QString(t[i]).remove(u'-').trimmed() == pnr.födelsedag.toString(u"yyyyMMdd"))
                använd[i] = true;

    // The address: the home one, else the first.
    {
        int vald = -1;
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == S_ADR && !e[i].komponenter().join(QString()).isEmpty()) {
                if (vald < 0)
                    vald = int(i);
                if (e[i].harTyp(u"home")) {
                    vald = int(i);
                    break;
                }
            }
        if (vald >= 0) {
            k.adr = vald;
            const QStringList d = e[size_t(vald)].komponenter();
            for (Fält f : {&Post::Box, &Post::PostAdress, &Post::Ort, &Post::Postnummer, &Post::Land}) {
                const int rad = radFör(f);
                k.post.*f = Tomt();
                const QString text = k.lagra(d.value(Tabell[size_t(rad)].komponent), u", ");
                if (!text.isEmpty())
                    k.post.*f = text;
                k.källa[size_t(rad)] = vald;
            }
            if (import) {
                if (!d.value(1).trimmed().isEmpty())
                    k.extra << QStringLiteral("Adresstillägg: ") + k.lagra(d.value(1), u", ");
                if (!d.value(4).trimmed().isEmpty())
                    k.extra << QStringLiteral("Region: ") + k.lagra(d.value(4), u", ");
            }
            använd[size_t(vald)] = true;
        }
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == S_ADR && !använd[i]) {
                const QStringList d = e[i].komponenter();
                // Street, box, postcode and town, region, country.
                const QString adress = fogaSamman({d.value(2), d.value(1), d.value(0),
                                                   fogaSamman({d.value(5), d.value(3)}, u" "), d.value(4), d.value(6)},
                                                  u", ");
                if (import && !adress.isEmpty()) {
                    QString typ = labelFörGrupp(e[i]);
                    if (typ.isEmpty())
                        typ = e[i].harTyp(u"work") ? QStringLiteral("arbete") : QString();
                    k.extra << (typ.isEmpty() ? QStringLiteral("Adress: ")
                                              : QStringLiteral("Adress (%1): ").arg(k.lagra(typ))) +
                                   k.lagra(adress, u", ");
                }
                använd[i] = true;
            }
    }

    // Notes: the first plain note fills Notering1 and, past what that box
    // holds, Notering2; a note marked as the second note goes to Notering2.
    {
        const int rad1 = radFör(&Post::Notering1), rad2 = radFör(&Post::Notering2);
        QString över;
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == S_NOTE && !använd[i] && !ärMarkerad(e[i]) && !t[i].isEmpty()) {
                const QString text = k.lagra(t[i]);
                const qsizetype p = Noteringar::delningspunkt(text);
                if (p > 0)
                    k.post.Notering1 = text.left(p);
                k.källa[size_t(rad1)] = int(i);
                över = text.mid(p);
                använd[i] = true;
                break;
            }
        QString andra = över;
        for (size_t i = 0; i < e.size(); ++i)
            if (slag[i] == S_NOTE && !använd[i] && ärMarkerad(e[i])) {
                if (k.källa[size_t(rad2)] < 0) {
                    andra += k.lagra(t[i]);
                    k.källa[size_t(rad2)] = int(i);
                    använd[i] = true;
                }
            }
        if (!över.isEmpty() && k.källa[size_t(rad2)] < 0)
            k.källa[size_t(rad2)] = k.källa[size_t(rad1)];
        if (!andra.isEmpty()) {
            const qsizetype p = Noteringar::delningspunkt(andra);
            k.post.Notering2 = andra.left(p);
            if (p < andra.size())
                k.utanPlats << QStringLiteral("Notering: ") + andra.mid(p);
        }
    }

    if (!import)
        return k;

    // The words of every address, to tell a LABEL that only repeats one.
    QSet<QString> adressord;
    for (size_t i = 0; i < e.size(); ++i)
        if (slag[i] == S_ADR)
            for (const QString &d : e[i].komponenter())
                for (const QString &ord : ordI(d))
                    adressord.insert(ord);

    // Everything else with a value becomes a line in the notes.
    for (size_t i = 0; i < e.size(); ++i) {
        if (använd[i] || e[i].namn.isEmpty())
            continue;
        if (e[i].namn == "LABEL") {
            // The address as printed on an envelope: kept when it says more
            // than the card's addresses.
            const QString v = t[i].trimmed();
            const QStringList ord = ordI(v);
            if (!std::all_of(ord.cbegin(), ord.cend(),
                             [&adressord](const QString &o) { return adressord.contains(o); }))
                k.extra << QStringLiteral("Adressetikett: ") + k.lagra(v, u", ");
            continue;
        }
        if (ärKortuppgift(e[i])) {
            if (!t[i].trimmed().isEmpty() && !k.kortuppgifter.contains(QString::fromLatin1(e[i].namn)))
                k.kortuppgifter << QString::fromLatin1(e[i].namn);
            continue;
        }
        if (ärTeknisk(e[i].namn))
            continue;
        if (ärBinär(e[i])) {
            const QString v = t[i].trimmed();
            if (v.startsWith(u"http:", Qt::CaseInsensitive) || v.startsWith(u"https:", Qt::CaseInsensitive))
                k.extra << (e[i].namn == "PHOTO" ? QStringLiteral("Bild: ")
                                                 : etikettFör(e[i].namn) + QStringLiteral(": ")) +
                               k.lagra(v);
            else if (!v.isEmpty())
                k.utanPlats << (e[i].namn == "PHOTO" || e[i].namn == "LOGO" ? QStringLiteral("bild")
                                                                            : etikettFör(e[i].namn));
            continue;
        }
        QString v;
        if (e[i].namn == "ORG" || slag[i] == S_N)
            v = fogaSamman(e[i].komponenter(), u", ");
        else
            v = t[i].trimmed();
        if (v.isEmpty())
            continue;
        QString etikett = labelFörGrupp(e[i]);
        etikett = etikett.isEmpty() ? etikettFör(e[i].namn)
                                    : etikettFör(e[i].namn) + QStringLiteral(" (") + etikett + QStringLiteral(")");
        k.extra << k.lagra(etikett) + QStringLiteral(": ") + k.lagra(v, u", ");
    }

    // The lines the export writes back as properties go last, in the card's
    // order, so that a card exported and imported again gives the same notes.
    std::stable_partition(k.extra.begin(), k.extra.end(), [](const QString &rad) { return !återskriven(rad); });

    // Into Notering2, then Notering1, each line whole where it fits; a line
    // whose value came to nothing once cleaned (only a joiner, a control
    // character) is left out.
    for (const QString &rad : std::as_const(k.extra))
        if (!rad.endsWith(u": ") && !Noteringar::läggTill(k.post, rad))
            k.utanPlats << rad;
    // A note split at what its box holds may leave a blank at either end.
    for (Fält f : FilOrdning)
        if (const QString v = (k.post.*f).trimmed(); v.size() != (k.post.*f).size())
            k.post.*f = v.isEmpty() ? Tomt() : v;
    return k;
}

} // namespace

Tolkning tillPost(const Kort &kort, Läge läge) {
    Karta k = kartlägg(kort, läge);
    Tolkning t;
    t.post = std::move(k.post);
    t.ersatt = k.ersatt;
    t.utanPlats = std::move(k.utanPlats);
    t.kortuppgifter = std::move(k.kortuppgifter);
    return t;
}

// ---------------------------------------------------------------- writing

QString fly(const QString &v) {
    bool behövs = false;
    for (QChar c : v)
        if (c == u'\\' || c == u',' || c == u';' || c == u'\n' || c == u'\r') {
            behövs = true;
            break;
        }
    if (!behövs)
        return v;
    QString ut;
    ut.reserve(v.size() + 8);
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        switch (c.unicode()) {
        case u'\\':
            ut += u"\\\\";
            break;
        case u',':
            ut += u"\\,";
            break;
        case u';':
            ut += u"\\;";
            break;
        case u'\n':
            ut += u"\\n";
            break;
        case u'\r':
            if (i + 1 < v.size() && v[i + 1] == u'\n')
                ++i;
            ut += u"\\n";
            break;
        default:
            ut += c;
        }
    }
    return ut;
}

// One content line, folded so that no line passes 75 octets, never inside a
// UTF-8 sequence, ended by CR LF.
void skrivRad(QByteArray &ut, QByteArrayView huvud, const QString &värde) {
    const QByteArray v = värde.toUtf8();
    // The line is huvud, ":" and v; a fold goes in before the octet that
    // would pass 75 on its line, moved back to the start of its UTF-8 letter.
    const qsizetype längd = huvud.size() + 1 + v.size();
    if (längd <= 75) {
        ut += huvud;
        ut += ':';
        ut += v;
        ut += "\r\n";
        return;
    }
    QByteArray rad;
    rad.reserve(längd);
    rad += huvud;
    rad += ':';
    rad += v;
    qsizetype pos = 0;
    qsizetype gräns = 75;
    while (rad.size() - pos > gräns) {
        qsizetype slut = pos + gräns;
        while (slut > pos + 1 && (static_cast<unsigned char>(rad[slut]) & 0xC0) == 0x80)
            --slut;
        ut.append(rad.constData() + pos, slut - pos);
        ut += "\r\n ";
        pos = slut;
        gräns = 74;
    }
    ut.append(rad.constData() + pos, rad.size() - pos);
    ut += "\r\n";
}

namespace {

bool harVärde(const QString &v) { return !ärTomt(v) && !v.isEmpty(); }
QString värdeEller(const QString &v) { return harVärde(v) ? v : QString(); }

QString fulltNamn(const Post &p) {
    const bool f = harVärde(p.Förnamn), e = harVärde(p.Efternamn);
    if (f && e)
        return p.Förnamn + u' ' + p.Efternamn;
    return f ? p.Förnamn : e ? p.Efternamn : QString();
}

// A structured value: the parts escaped and joined by ";".
QString fogaDelar(const QStringList &d) {
    QString ut;
    for (qsizetype i = 0; i < d.size(); ++i) {
        if (i > 0)
            ut += u';';
        ut += fly(d[i]);
    }
    return ut;
}

QString nVärde(const Post &p, const QStringList &gamla = {}) {
    if (gamla.isEmpty())
        return fly(värdeEller(p.Efternamn)) + u';' + fly(värdeEller(p.Förnamn)) + QStringLiteral(";;;");
    QStringList d = gamla;
    while (d.size() < 5)
        d << QString();
    d[0] = värdeEller(p.Efternamn);
    d[1] = värdeEller(p.Förnamn);
    return fogaDelar(d);
}

QString adrVärde(const Post &p, const QStringList &gamla = {}) {
    QStringList d = gamla;
    while (d.size() < 7)
        d << QString();
    for (Fält f : {&Post::Box, &Post::PostAdress, &Post::Ort, &Post::Postnummer, &Post::Land})
        d[kopplingFör(f).komponent] = värdeEller(p.*f);
    return fogaDelar(d);
}

bool adressTom(const Post &p) {
    for (Fält f : {&Post::Box, &Post::PostAdress, &Post::Ort, &Post::Postnummer, &Post::Land})
        if (harVärde(p.*f))
            return false;
    return true;
}

// The type is the mapping table's; every number but the fax is also a voice line.
QByteArray telHuvud(int rad) {
    QByteArray huvud = QByteArrayLiteral("TEL;TYPE=") + Tabell[size_t(rad)].typ;
    if (rad != Fax)
        huvud += ",VOICE";
    return huvud;
}

// The head of a new property for a Tabell row.
QByteArray nyttHuvud(int rad) {
    const Koppling &k = Tabell[size_t(rad)];
    switch (k.slag) {
    case Slag::Telefon:
        return telHuvud(rad);
    case Slag::Adress:
        return QByteArrayLiteral("ADR;TYPE=HOME");
    case Slag::Notering:
        return k.typ ? QByteArrayLiteral("NOTE;") + MarkörNamn + '=' + k.typ : QByteArrayLiteral("NOTE");
    default:
        if (k.fält == &Post::Email)
            return QByteArrayLiteral("EMAIL;TYPE=INTERNET");
        return QByteArray::fromRawData(k.egenskap, qsizetype(std::strlen(k.egenskap)));
    }
}

} // namespace

QByteArray nyttKort(const Post &p, const QString &uid) {
    QByteArray ut;
    ut.reserve(512);
    läggTillKort(ut, p, uid);
    return ut;
}

void läggTillKort(QByteArray &ut, const Post &post, const QString &uid, QDate idag) {
    // The export writes the lines an import made of a birthday, an
    // organisation, a title, a role or a further nickname back as those
    // properties, and the rest of the notes as notes; a sync card keeps its
    // notes whole, as the server's card is read back into them.
    std::optional<QDate> födelsedag;
    if (idag.isValid())
        if (const Personnummer::Tolkning pnr = Personnummer::tolka(post.Personnummer, idag); pnr.giltigt())
            födelsedag = pnr.födelsedag;
    Post kopia;
    bool ändrad = false;
    std::vector<std::pair<const char *, QString>> återskrivna;
    if (idag.isValid()) {
        kopia = post;
        bool bday = födelsedag.has_value();
        for (QString *not_ : {&kopia.Notering1, &kopia.Notering2}) {
            if (!harVärde(*not_) || !not_->contains(QStringLiteral(": ")))
                continue;
            QStringList kvar;
            const QStringList rader = Noteringar::rader(*not_);
            for (const QString &rad : rader) {
                const char *egenskap = återskriven(rad);
                const QString värde = egenskap ? Noteringar::etikettrad(rad)->värde : QString();
                if (egenskap && std::strcmp(egenskap, "BDAY") == 0) {
                    // One birthday: the identity number's, else the first line's;
                    // a line of the same day as the number's only repeats it.
                    if (födelsedag && Noteringar::läsDatum(värde)->datum == *födelsedag &&
                        Noteringar::läsDatum(värde)->årKänt)
                        continue;
                    if (bday)
                        egenskap = nullptr;
                    bday = true;
                }
                if (egenskap)
                    återskrivna.emplace_back(egenskap, värde);
                else
                    kvar << rad;
            }
            if (kvar.size() != rader.size()) {
                *not_ = kvar.isEmpty() ? Tomt() : kvar.join(QStringLiteral("; "));
                ändrad = true;
            }
        }
    }
    const Post &p = ändrad ? kopia : post;
    ut += "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Vikanto7//Vikanto7//SV\r\n";
    skrivRad(ut, "UID", fly(uid));
    skrivRad(ut, "N", nVärde(p));
    skrivRad(ut, "FN", fly(fulltNamn(p)));
    bool adr = false;
    for (size_t rad = 0; rad < Tabell.size(); ++rad) {
        const Koppling &k = Tabell[rad];
        if (k.slag == Slag::Namn)
            continue;
        if (k.slag == Slag::Adress) {
            if (!adr && !adressTom(p))
                skrivRad(ut, nyttHuvud(int(rad)), adrVärde(p));
            adr = true;
            continue;
        }
        const QString &v = p.*k.fält;
        if (harVärde(v))
            skrivRad(ut, nyttHuvud(int(rad)), fly(v));
    }
    if (födelsedag)
        skrivRad(ut, "BDAY", födelsedag->toString(Qt::ISODate));
    // A date as the line has it (a vCard's own form) when it holds nothing
    // but a date and a time, else the day it names; a text as one value.
    for (const auto &[egenskap, värde] : återskrivna) {
        if (std::strcmp(egenskap, "BDAY") != 0) {
            skrivRad(ut, egenskap, fly(värde));
            continue;
        }
        const QString v = värde.trimmed();
        const bool somDatum = std::all_of(v.cbegin(), v.cend(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u'-' || c == u'T' || c == u'Z' || c == u':' || c == u'+';
        });
        const Noteringar::Datum d = *Noteringar::läsDatum(v);
        skrivRad(ut, egenskap, somDatum ? v : d.årKänt ? d.datum.toString(Qt::ISODate) : d.datum.toString(u"--MM-dd"));
    }
    ut += "END:VCARD\r\n";
}

namespace {

// The head of an existing property, for a new value: its group, name and
// parameters, without the encoding and charset the new UTF-8 value does not need.
// utanUri leaves out VALUE=uri (and our text beside the URI): a telephone
// number written as the user typed it is text, not a tel: URI.
QByteArray behållHuvud(const Egenskap &e, bool utanUri = false) {
    QByteArray h;
    if (!e.grupp.isEmpty())
        h += e.grupp + '.';
    h += e.namn;
    // The value is written plain: no parameter may name quoted-printable
    // (whatever its name), or the reader would take the line for it.
    for (const Parameter &p : e.parametrar) {
        if (p.namn == "ENCODING" || p.namn == "CHARSET" || (utanUri && (p.namn == "VALUE" || p.namn == TelText)) ||
            ärQp(p.rå))
            continue;
        h += ';';
        h += p.rå;
    }
    return h;
}

// Version 2.1 reads ASCII unless the property names its charset.
QByteArray omskriven(const Egenskap &e, const QString &flyttVärde, const QByteArray &version, bool utanUri = false) {
    QByteArray ut;
    QByteArray huvud = behållHuvud(e, utanUri);
    if (version == "2.1")
        for (QChar c : flyttVärde)
            if (c.unicode() >= 0x80) {
                huvud += ";CHARSET=UTF-8";
                break;
            }
    skrivRad(ut, huvud, flyttVärde);
    return ut;
}

// Gives an untyped telephone number the type of the field it fills, so that
// it stays in that field when other numbers come and go.
QByteArray medTyp(const Egenskap &e, int rad, const QString &flyttVärde, bool utanUri = false) {
    QByteArray h;
    if (!e.grupp.isEmpty())
        h += e.grupp + '.';
    h += telHuvud(rad);
    for (const Parameter &p : e.parametrar) {
        if (p.namn == "ENCODING" || p.namn == "CHARSET" || p.namn == "TYPE" ||
            (utanUri && (p.namn == "VALUE" || p.namn == TelText)) || ärQp(p.rå))
            continue;
        h += ';';
        h += p.rå;
    }
    QByteArray ut;
    skrivRad(ut, h, flyttVärde);
    return ut;
}

// A number typed into a property that held a tel: URI, written as a tel: URI
// again: "tel:" and its E.164 form, with the text as typed quoted in
// X-VIKANTO-TEXT (a quote and a ^ escaped as RFC 6868 says). rad >= 0 gives an
// untyped property the type of that field, as medTyp does. Nothing when e164
// reads no number, or the reader would not take the text back from the URI
// (another number's digits, an extension in words): the number then goes as
// text.
std::optional<QByteArray> somTelUri(const Egenskap &e, int rad, const QString &typat, const E164 &e164) {
    if (!e164 || std::any_of(typat.begin(), typat.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    const std::optional<QString> nummer = e164(typat);
    if (!nummer || nummer->size() < 2 || !nummer->startsWith(u'+') ||
        !std::all_of(nummer->begin() + 1, nummer->end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ||
        !sammaNummer(typat, *nummer))
        return std::nullopt;
    QByteArray h;
    if (!e.grupp.isEmpty())
        h += e.grupp + '.';
    h += rad >= 0 ? telHuvud(rad) : e.namn;
    for (const Parameter &p : e.parametrar) {
        if (p.namn == "ENCODING" || p.namn == "CHARSET" || p.namn == TelText || (rad >= 0 && p.namn == "TYPE") ||
            ärQp(p.rå))
            continue;
        h += ';';
        h += p.rå;
    }
    QString text = typat;
    text.replace(u'^', QStringLiteral("^^")).replace(u'"', QStringLiteral("^'"));
    h += ';';
    h += TelText;
    h += "=\"" + text.toUtf8() + '"';
    const QString värde = QStringLiteral("tel:") + *nummer;
    // Only a line that reads back as this number in the same field is written
    // so: a parameter the card held with a quote left open would swallow ours.
    const Egenskap igen = tolkaEgenskap(QByteArray(h + ':' + värde.toUtf8()), QByteArray(), false);
    if (igen.namn != "TEL" || utanTel(igen, igen.text()) != typat ||
        telefonfält(igen) != (rad >= 0 ? rad : telefonfält(e)))
        return std::nullopt;
    QByteArray ut;
    skrivRad(ut, h, värde);
    return ut;
}

// Whether a property written after these lines would be read as part of
// them: a quoted-printable value whose last line ends in a soft line break
// takes in the next line (only END:VCARD is never taken in).
bool tarInNästa(const QByteArray &rader) {
    if (rader.isEmpty() || !ärQp(QByteArrayView(rader).first(fysiskRad(rader, 0).slut)))
        return false;
    QByteArray prov = QByteArrayLiteral("BEGIN:VCARD\r\n") + rader;
    if (!prov.endsWith('\n') && !prov.endsWith('\r'))
        prov += "\r\n";
    prov += "X-PROV:1\r\nEND:VCARD\r\n";
    const Läsning l = läs(prov);
    return l.kort.empty() || l.kort.front().egenskaper.empty() || l.kort.front().egenskaper.back().namn != "X-PROV";
}

} // namespace

std::optional<QByteArray> uppdatera(QByteArrayView kortText, const Post &p, const E164 &e164) {
    Läsning l = läs(kortText);
    if (l.kort.empty())
        return std::nullopt;
    Kort kort = std::move(l.kort.front());
    Karta k = kartlägg(kort, Läge::Synk);
    if (sammaFält(k.post, p))
        return kortText.toByteArray();

    // Up to a few rounds: removing a property can bring a further one of the
    // same kind (a second e-mail) into the field, which then goes too.
    for (int varv = 0; varv < 8; ++varv) {
        auto &e = kort.egenskaper;
        std::vector<bool> bort(e.size(), false);
        std::vector<QByteArray> nya; // added before END
        std::vector<std::pair<size_t, QByteArray>> ersätt;

        // Names.
        if (p.Efternamn != k.post.Efternamn || p.Förnamn != k.post.Förnamn) {
            if (k.n >= 0) {
                ersätt.push_back(
                    {size_t(k.n), omskriven(e[size_t(k.n)], nVärde(p, e[size_t(k.n)].komponenter()), kort.version)});
            } else {
                QByteArray rad;
                skrivRad(rad, "N", nVärde(p));
                nya.push_back(rad);
            }
            if (k.fn >= 0)
                ersätt.push_back({size_t(k.fn), omskriven(e[size_t(k.fn)], fly(fulltNamn(p)), kort.version)});
            else {
                QByteArray rad;
                skrivRad(rad, "FN", fly(fulltNamn(p)));
                nya.push_back(rad);
            }
        }

        bool telÄndrad = false;
        for (int rad : {Telhem, Telarbete, Mobil, Fax})
            telÄndrad = telÄndrad || p.*Tabell[size_t(rad)].fält != k.post.*Tabell[size_t(rad)].fält;

        bool adrKlar = false;
        bool notKlar = false;
        for (size_t rad = 0; rad < Tabell.size(); ++rad) {
            const Koppling &kp = Tabell[rad];
            const QString &ny = p.*kp.fält;
            const QString &gammal = k.post.*kp.fält;
            const int källa = k.källa[rad];
            if (kp.slag == Slag::Namn)
                continue;
            if (kp.slag == Slag::Adress) {
                if (adrKlar)
                    continue;
                bool ändrad = false;
                for (Fält f : {&Post::Box, &Post::PostAdress, &Post::Ort, &Post::Postnummer, &Post::Land})
                    ändrad = ändrad || p.*f != k.post.*f;
                adrKlar = true;
                if (!ändrad)
                    continue;
                if (k.adr >= 0) {
                    const QStringList gamla = e[size_t(k.adr)].komponenter();
                    const bool restTom = gamla.value(1).trimmed().isEmpty() && gamla.value(4).trimmed().isEmpty();
                    if (adressTom(p) && restTom)
                        bort[size_t(k.adr)] = true;
                    else
                        ersätt.push_back(
                            {size_t(k.adr), omskriven(e[size_t(k.adr)], adrVärde(p, gamla), kort.version)});
                } else if (!adressTom(p)) {
                    QByteArray r;
                    skrivRad(r, nyttHuvud(int(rad)), adrVärde(p));
                    nya.push_back(r);
                }
                continue;
            }
            if (kp.slag == Slag::Notering) {
                if (notKlar)
                    continue;
                notKlar = true;
                if (p.Notering1 == k.post.Notering1 && p.Notering2 == k.post.Notering2)
                    continue;
                // Both notes are written anew: the first in place of the first
                // plain note, the second marked, in place of the marked one.
                const int k1 = k.källa[size_t(radFör(&Post::Notering1))];
                const int k2 = k.källa[size_t(radFör(&Post::Notering2))];
                QByteArray r1, r2;
                if (harVärde(p.Notering1))
                    skrivRad(r1, k1 >= 0 ? behållHuvud(e[size_t(k1)]) : QByteArray("NOTE"), fly(p.Notering1));
                if (harVärde(p.Notering2))
                    skrivRad(r2, nyttHuvud(radFör(&Post::Notering2)), fly(p.Notering2));
                if (k1 >= 0 && k2 >= 0 && k1 != k2) {
                    ersätt.push_back({size_t(k1), r1});
                    ersätt.push_back({size_t(k2), r2});
                } else if (k1 >= 0) {
                    ersätt.push_back({size_t(k1), r1 + r2});
                } else if (k2 >= 0) {
                    ersätt.push_back({size_t(k2), r1 + r2});
                } else {
                    nya.push_back(r1 + r2);
                }
                continue;
            }
            const bool tel = kp.slag == Slag::Telefon;
            if (ny == gammal) {
                if (tel && telÄndrad && källa >= 0 && telefonfält(e[size_t(källa)]) == -1) {
                    const Egenskap &gam = e[size_t(källa)];
                    const bool uri = likaText(gam.parameter("VALUE"), u"uri");
                    const auto somUri = uri ? somTelUri(gam, int(rad), ny, e164) : std::nullopt;
                    ersätt.push_back({size_t(källa), somUri ? *somUri : medTyp(gam, int(rad), fly(ny), uri)});
                }
                continue;
            }
            if (!harVärde(ny)) {
                if (källa >= 0)
                    bort[size_t(källa)] = true;
                continue;
            }
            if (källa >= 0) {
                const Egenskap &gam = e[size_t(källa)];
                const QString v = fly(ny);
                // A number the user typed ("070-888 88 88") is no valid tel: URI: it
                // goes back as text, exactly as typed, which vCard 4.0 allows.
                const bool utanUri = tel && likaText(gam.parameter("VALUE"), u"uri");
                const bool otypad = tel && telefonfält(gam) == -1;
                // Read by e164, it goes back as a valid URI with the text beside it.
                if (const auto somUri = utanUri ? somTelUri(gam, otypad ? int(rad) : -1, ny, e164) : std::nullopt)
                    ersätt.push_back({size_t(källa), *somUri});
                else if (otypad)
                    ersätt.push_back({size_t(källa), medTyp(gam, int(rad), v, utanUri)});
                else
                    ersätt.push_back({size_t(källa), omskriven(gam, v, kort.version, utanUri)});
            } else {
                QByteArray r;
                skrivRad(r, nyttHuvud(int(rad)), fly(ny));
                nya.push_back(r);
            }
        }

        for (auto &[i, rader] : ersätt) {
            e[i].rader = rader;
        }
        // A card that ended without a line end (BEGIN or its last line cut
        // off) gets one, so that the next line does not run into it.
        QByteArray ut;
        const auto lägg = [&ut](const QByteArray &rader) {
            if (!ut.isEmpty() && !ut.endsWith('\n') && !ut.endsWith('\r'))
                ut += "\r\n";
            ut += rader;
        };
        // New properties go before END, but never where the card's own lines
        // would take them in: before a card within this one that the data
        // ended in, and before a last value whose soft line break would join
        // them to it.
        size_t nyaFöre = kort.inreÖppet >= 0 ? size_t(kort.inreÖppet) : e.size();
        for (size_t i = nyaFöre; i-- > 0;)
            if (!bort[i]) {
                if (tarInNästa(e[i].rader))
                    nyaFöre = i;
                break;
            }
        lägg(kort.början);
        for (size_t i = 0; i <= e.size(); ++i) {
            if (i == nyaFöre)
                for (const QByteArray &r : nya)
                    lägg(r);
            if (i < e.size() && !bort[i])
                lägg(e[i].rader);
        }
        lägg(kort.slut.isEmpty() ? QByteArrayLiteral("END:VCARD\r\n") : kort.slut);

        Läsning igen = läs(ut);
        if (igen.kort.empty())
            return ut;
        kort = std::move(igen.kort.front());
        k = kartlägg(kort, Läge::Synk);
        if (sammaFält(k.post, p))
            return ut;
    }
    return kort.text();
}

namespace {

// Properties a person has one of: the kept card's own stays.
bool ärEnda(const QByteArray &n) {
    return n == "PHOTO" || n == "BDAY" || n == "ANNIVERSARY" || n == "GENDER" || n == "BIRTHPLACE" ||
           n == "DEATHPLACE" || n == "DEATHDATE";
}

// The property's lines with its group prefix replaced; as they are when the
// lines do not begin with it.
QByteArray medGrupp(const Egenskap &e, const QByteArray &grupp) {
    qsizetype i = 0;
    while (i < e.rader.size() && (e.rader[i] == ' ' || e.rader[i] == '\t'))
        ++i;
    if (!QByteArrayView(e.rader).sliced(i).startsWith(e.grupp + '.'))
        return e.rader;
    QByteArray ut = e.rader;
    ut.replace(i, e.grupp.size(), grupp);
    return ut;
}

} // namespace

std::optional<QByteArray> tillfoga(QByteArrayView kortText, QByteArrayView annatKort) {
    Läsning l = läs(kortText);
    if (l.kort.empty())
        return std::nullopt;
    const Läsning a = läs(annatKort);
    if (a.kort.empty())
        return kortText.toByteArray();
    const Kort &kort = l.kort.front();
    const Kort &annat = a.kort.front();
    const auto &ae = annat.egenskaper;

    // The other card's properties its record's fields came from: their values
    // are in the merged record already (picked, or in the notes).
    const Karta karta = kartlägg(annat, Läge::Synk);
    std::vector<bool> mappad(ae.size(), false);
    for (const int i : karta.källa)
        if (i >= 0)
            mappad[size_t(i)] = true;
    for (const int i : {karta.n, karta.fn, karta.adr})
        if (i >= 0)
            mappad[size_t(i)] = true;

    QSet<QByteArray> namn;    // the kinds the card holds
    QSet<QString> lika;       // name and value of each property it holds
    QSet<QByteArray> rader;   // and its lines, without their line ends
    QSet<QByteArray> grupper; // its groups, in lower case
    const auto nyckel = [](const Egenskap &e) { return QString::fromLatin1(e.namn) + QLatin1Char(':') + e.text(); };
    const auto utanRadslut = [](QByteArray r) {
        while (r.endsWith('\n') || r.endsWith('\r'))
            r.chop(1);
        return r;
    };
    for (const Egenskap &e : kort.egenskaper) {
        if (e.namn.isEmpty())
            continue;
        namn.insert(e.namn);
        lika.insert(nyckel(e));
        rader.insert(utanRadslut(e.rader));
        if (!e.grupp.isEmpty())
            grupper.insert(e.grupp.toLower());
    }

    std::vector<bool> med(ae.size(), false);
    QSet<QByteArray> medGrupper;
    std::vector<QByteArray> gruppordning; // the groups that come along, as they first stand in the other card
    for (size_t i = 0; i < ae.size(); ++i) {
        const Egenskap &e = ae[i];
        if (e.namn.isEmpty() || mappad[i] || ärTeknisk(e.namn) || e.namn == "N" || e.namn == "FN")
            continue;
        // A property whose lines begin with a line end or a blank (after an
        // empty line) is no line of its own: added, it would join the line
        // before it, or keep another property out once and let it in the
        // next time.
        if (e.rader.isEmpty() || e.rader[0] == '\r' || e.rader[0] == '\n' || e.rader[0] == ' ' || e.rader[0] == '\t')
            continue;
        if (ärEnda(e.namn) && namn.contains(e.namn))
            continue;
        if (!lika.contains(nyckel(e)) && !rader.contains(utanRadslut(e.rader))) {
            med[i] = true;
            lika.insert(nyckel(e));
            if (!e.grupp.isEmpty() && !medGrupper.contains(e.grupp.toLower())) {
                medGrupper.insert(e.grupp.toLower());
                gruppordning.push_back(e.grupp.toLower());
            }
        }
    }
    // A label goes with the properties of its group that go (Apple's item1.X-ABLABEL).
    const auto medEtiketter = [&ae, &mappad](std::vector<bool> vilka) {
        QSet<QByteArray> medGrupp;
        for (size_t i = 0; i < ae.size(); ++i)
            if (vilka[i] && !ae[i].grupp.isEmpty())
                medGrupp.insert(ae[i].grupp.toLower());
        for (size_t i = 0; i < ae.size(); ++i)
            if (!vilka[i] && !mappad[i] && ae[i].namn == "X-ABLABEL" && medGrupp.contains(ae[i].grupp.toLower()))
                vilka[i] = true;
        return vilka;
    };
    if (std::find(med.begin(), med.end(), true) == med.end())
        return kortText.toByteArray();

    // A group the card uses already gets the first free "itemN".
    QHash<QByteArray, QByteArray> nyttNamn;
    int nästa = 1;
    for (const QByteArray &g : gruppordning) {
        if (!grupper.contains(g))
            continue;
        QByteArray n;
        do
            n = "item" + QByteArray::number(nästa++);
        while (grupper.contains(n) || medGrupper.contains(n));
        nyttNamn.insert(g, n);
    }

    // The card's properties' lines, then those of the properties that go (a
    // group under its new name).
    const auto raderFör = [&](const std::vector<bool> &vilka) {
        std::vector<QByteArray> ut;
        for (const Egenskap &e : kort.egenskaper)
            ut.push_back(e.rader);
        for (size_t i = 0; i < ae.size(); ++i) {
            if (!vilka[i])
                continue;
            const auto n = nyttNamn.find(ae[i].grupp.toLower());
            ut.push_back(n == nyttNamn.end() ? ae[i].rader : medGrupp(ae[i], *n));
        }
        return ut;
    };
    const auto skriv = [&](const std::vector<QByteArray> &egenskaper) {
        QByteArray ut;
        const auto lägg = [&ut](const QByteArray &rader) {
            if (!ut.isEmpty() && !ut.endsWith('\n') && !ut.endsWith('\r'))
                ut += "\r\n";
            ut += rader;
        };
        lägg(kort.början);
        for (const QByteArray &r : egenskaper)
            lägg(r);
        lägg(kort.slut.isEmpty() ? QByteArrayLiteral("END:VCARD\r\n") : kort.slut);
        return ut;
    };
    // The card must read back as the card with each property added standing
    // on its own (a mangled last line of either card may swallow the next),
    // and show the record it showed: a second e-mail address where the card
    // has none would fill its field. Else only what no field is read from
    // goes along, or nothing.
    const Post förut = kartlägg(kort, Läge::Synk).post;
    const auto visarSamma = [&](const QByteArray &ut, const std::vector<QByteArray> &egenskaper) {
        const Läsning igen = läs(ut);
        if (igen.kort.empty() || igen.kort.front().egenskaper.size() != egenskaper.size())
            return false;
        const Kort &k = igen.kort.front();
        for (size_t i = 0; i < egenskaper.size(); ++i)
            if (utanRadslut(k.egenskaper[i].rader) != utanRadslut(egenskaper[i]))
                return false;
        return k.uid() == kort.uid() && sammaFält(kartlägg(k, Läge::Synk).post, förut);
    };
    std::vector<QByteArray> egenskaper = raderFör(medEtiketter(med));
    QByteArray ut = skriv(egenskaper);
    if (visarSamma(ut, egenskaper))
        return ut;
    for (size_t i = 0; i < ae.size(); ++i)
        if (namnslag(ae[i].namn) != S_Annat)
            med[i] = false;
    if (std::find(med.begin(), med.end(), true) == med.end())
        return kortText.toByteArray();
    egenskaper = raderFör(medEtiketter(med));
    ut = skriv(egenskaper);
    return visarSamma(ut, egenskaper) ? ut : kortText.toByteArray();
}

QString nyttUid() {
    // A version 4 UUID from a generator seeded once from the system: unique
    // enough for cards, and a whole register's export does not wait on the
    // system's random source for every card.
    thread_local QRandomGenerator64 slump = QRandomGenerator64::securelySeeded();
    quint64 a = slump.generate64(), b = slump.generate64();
    a = (a & ~quint64(0xF000)) | quint64(0x4000);
    b = (b & ~(quint64(0xC0) << 56)) | (quint64(0x80) << 56);
    uchar bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = uchar(a >> (56 - 8 * i));
        bytes[8 + i] = uchar(b >> (56 - 8 * i));
    }
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes), 16)).toString(QUuid::WithoutBraces);
}

QByteArray posthash(const Post &p) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (Fält f : FilOrdning) {
        const QByteArray b = (p.*f).toUtf8();
        const quint64 n = quint64(b.size());
        char längd[8];
        for (int i = 0; i < 8; ++i)
            längd[i] = char((n >> (56 - 8 * i)) & 0xFF);
        h.addData(QByteArrayView(längd, 8));
        h.addData(b);
    }
    return h.result().toHex();
}

bool sammaFält(const Post &a, const Post &b) {
    for (Fält f : FilOrdning)
        if (a.*f != b.*f)
            return false;
    return true;
}

} // namespace Vcard
