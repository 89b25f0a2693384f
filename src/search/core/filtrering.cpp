#include "search/core/filtrering.h"

#include "grund/tradar.h"
#include "register/posttabell.h"
#include "telefon/core/telefonsiffror.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Sokning {

namespace {

bool ärSiffra(char16_t c) { return c >= u'0' && c <= u'9'; }

// Kept inside a number: what people write between its digits.
bool ärAvdelare(char16_t c) { return c == u' ' || c == u'-' || c == u'.' || c == u'(' || c == u')' || c == u'\u00a0'; }

// bit(från, till) is the text of the characters från to till less one, for
// the reader. vanliga, when given, is cleared unless every number is written
// in the plain national way (below).
template <typename Tecken, typename Bit>
std::string siffrorAv(qsizetype n, Tecken tecken, const Nummerläsare *läsare, Bit bit, bool *vanliga = nullptr) {
    std::string ut;
    std::string nummer;
    bool plus = false;
    bool parentes = false;
    qsizetype början = -1; // where the number begins: its + or first digit
    qsizetype slut = 0;    // after its last digit
    auto avsluta = [&] {
        if (!nummer.empty()) {
            // A number in the plain national way is read as its digits, by
            // the library as by the rule.
            if (vanliga && !Telefonsiffror::vanligt(nummer, !plus && !parentes))
                *vanliga = false;
            if (!ut.empty())
                ut.push_back('|');
            std::optional<std::string> läst;
            if (läsare && *läsare) {
                const QString text = bit(början, slut);
                läst = (*läsare)(QStringView(text));
            }
            if (läst && !läst->empty())
                ut.append(*läst);
            else
                Telefonsiffror::inrikesTill(ut, nummer, plus);
        }
        nummer.clear();
        plus = false;
        parentes = false;
        början = -1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = tecken(i);
        if (ärSiffra(c)) {
            if (början < 0)
                början = i;
            nummer.push_back(char(c));
            slut = i + 1;
        } else if (c == u'+') {
            avsluta();
            plus = true;
            början = i;
        } else if (!ärAvdelare(c)) {
            avsluta();
        } else if ((c == u'(' || c == u')') && början >= 0) {
            parentes = true;
        }
    }
    avsluta();
    return ut;
}

std::string bytesiffror(QByteArrayView bytes, const Nummerläsare *läsare, bool *vanliga = nullptr) {
    // Every byte that is no ASCII character ends a number, so a number's
    // bytes are Latin-1 (the no-break space too).
    return siffrorAv(
        bytes.size(),
        [bytes](qsizetype i) {
            const auto b = (unsigned char)bytes[i];
            return b < 0x80 || b == 0xa0 ? char16_t(b) : u'\xff';
        },
        läsare,
        [bytes](qsizetype från, qsizetype till) { return QString::fromLatin1(bytes.sliced(från, till - från)); },
        vanliga);
}

// A word that is a telephone number: digits, what may stand between them,
// and a + before them; its digits as telefonsiffror gives them, or nothing.
std::string somNummer(const QString &ord) {
    bool siffra = false;
    for (QChar c : ord) {
        if (ärSiffra(c.unicode()))
            siffra = true;
        else if (c != u'+' && !ärAvdelare(c.unicode()))
            return {};
    }
    if (!siffra)
        return {};
    std::string s = telefonsiffror(QStringView(ord));
    return s.find('|') == std::string::npos ? s : std::string();
}

bool innehåller(const std::vector<char16_t> &text, const std::vector<char16_t> &del) {
    return std::search(text.begin(), text.end(), del.begin(), del.end()) != text.end();
}

} // namespace

std::string telefonsiffror(QStringView text) { return telefonsiffror(text, Nummerläsare()); }

std::string telefonsiffror(QByteArrayView bytes) { return telefonsiffror(bytes, Nummerläsare()); }

std::string telefonsiffror(QStringView text, const Nummerläsare &läsare) {
    return siffrorAv(
        text.size(), [text](qsizetype i) { return char16_t(text[i].unicode()); }, &läsare,
        [text](qsizetype från, qsizetype till) { return text.sliced(från, till - från).toString(); });
}

std::string telefonsiffror(QByteArrayView bytes, const Nummerläsare &läsare) { return bytesiffror(bytes, &läsare); }

namespace {

// A quick hash of bytes, eight at a time: it is asked for every record on
// every keystroke, and only tells an edited field from the one read.
quint64 blanda(const char *p, qsizetype n, quint64 h) {
    h ^= quint64(n) * 0x9e3779b97f4a7c15ULL;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    quint64 w = 0;
    std::memcpy(&w, p, size_t(n));
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 29);
}

// What a slot's telephone fields are: their lines' bytes, or the texts of a
// record kept as texts.
size_t stämpelFör(const RecordTable &tabell, int plats) {
    if (const auto b = tabell.radbytes(plats, Telefonfält.front(), Telefonfält.back()))
        return size_t(blanda(b->data(), b->size(), 1));
    quint64 h = 2;
    for (Fält f : Telefonfält) {
        const QString text = tabell.fält(plats, f);
        h = blanda(reinterpret_cast<const char *>(text.constData()), text.size() * 2, h);
    }
    return size_t(h);
}

} // namespace

std::string Nummerminne::läs(const RecordTable &tabell, int plats) const {
    std::string ut;
    for (Fält f : Telefonfält) {
        const auto b = tabell.radbytes(plats, f, f);
        const std::string s =
            b ? telefonsiffror(*b, m_läsare) : telefonsiffror(QStringView(tabell.fält(plats, f)), m_läsare);
        if (s.empty())
            continue;
        if (!ut.empty())
            ut.push_back('|');
        ut.append(s);
    }
    return ut;
}

Nummerminne::~Nummerminne() {
    for (const QMetaObject::Connection &k : m_kopplingar)
        QObject::disconnect(k);
}

// Any change the table's model announces marks the memory for another look.
void Nummerminne::följ(const RecordTable &tabell) {
    if (m_tabell == &tabell)
        return;
    for (const QMetaObject::Connection &k : m_kopplingar)
        QObject::disconnect(k);
    m_kopplingar.clear();
    const auto ändrad = [this] { m_ändrad = true; };
    m_kopplingar = {QObject::connect(&tabell, &QAbstractItemModel::dataChanged, ändrad),
                    QObject::connect(&tabell, &QAbstractItemModel::rowsInserted, ändrad),
                    QObject::connect(&tabell, &QAbstractItemModel::rowsRemoved, ändrad),
                    QObject::connect(&tabell, &QAbstractItemModel::modelReset, ändrad),
                    QObject::connect(&tabell, &QAbstractItemModel::layoutChanged, ändrad),
                    QObject::connect(&tabell, &QObject::destroyed, [this] { m_tabell = nullptr; })};
    m_tabell = &tabell;
    m_ändrad = true;
}

void Nummerminne::läsPlatser(const RecordTable &tabell, size_t från, size_t till) {
    // As the filter itself: a large share on up to 8 threads, each a part of
    // its own; only the table is read, and the caller waits for them all.
    påTrådar(till - från, [&](size_t a, size_t b) {
        for (size_t i = från + a; i < från + b; ++i) {
            Plats &p = m_platser[i];
            if (!tabell.iBruk(int(i))) {
                p = Plats();
                continue;
            }
            const size_t stämpel = stämpelFör(tabell, int(i));
            if (p.läst && p.stämpel == stämpel)
                continue;
            const std::string siffror = läs(tabell, int(i));
            p.siffror.clear();
            p.siffror.append(siffror.data(), qsizetype(siffror.size()));
            p.stämpel = stämpel;
            p.läst = true;
        }
    });
}

void Nummerminne::förbered(const RecordTable &tabell) {
    följ(tabell);
    if (!m_ändrad)
        return;
    m_ändrad = false;
    const size_t n = size_t(tabell.antalPlatser());
    m_platser.resize(n);
    läsPlatser(tabell, 0, n);
}

size_t Nummerminne::förberedNågra(const RecordTable &tabell, size_t från, size_t antal) {
    följ(tabell);
    const size_t n = size_t(tabell.antalPlatser());
    if (m_platser.size() < n)
        m_platser.resize(n);
    const size_t till = std::min(n, från + antal);
    if (från < till)
        läsPlatser(tabell, från, till);
    return till;
}

bool Nummerminne::innehåller(const RecordTable &tabell, int plats, std::string_view siffror) const {
    // Numbers written in the plain national way are read here, as the
    // library reads them, from the record's bytes, which the text search has
    // just read: only a record with a number of another kind looks in the
    // memory.
    bool vanliga = true;
    for (Fält f : Telefonfält) {
        const auto b = tabell.radbytes(plats, f, f);
        if (!b) {
            vanliga = false;
            break;
        }
        const std::string s = bytesiffror(*b, nullptr, &vanliga);
        if (!vanliga)
            break;
        if (s.find(siffror) != std::string::npos)
            return true;
    }
    if (vanliga)
        return false;
    if (size_t(plats) < m_platser.size()) {
        const Plats &p = m_platser[size_t(plats)];
        if (p.läst && p.stämpel == stämpelFör(tabell, plats))
            return std::string_view(p.siffror.data(), size_t(p.siffror.size())).find(siffror) != std::string_view::npos;
    }
    return läs(tabell, plats).find(siffror) != std::string::npos;
}

Filtrering::Filtrering(const QString &text, std::shared_ptr<const Nummerminne> minne) : m_minne(std::move(minne)) {
    const QString hel = text.trimmed().normalized(QString::NormalizationForm_C);
    if (hel.isEmpty())
        return;
    // A box with å, ä or ö in it asks for them; without, they are a and o.
    const bool nordiska = std::any_of(hel.begin(), hel.end(), [](QChar c) {
        const char16_t l = char16_t(c.toLower().unicode());
        return l == u'å' || l == u'ä' || l == u'ö';
    });
    m_vikning = nordiska ? Vikning::Accenter : Vikning::Grund;
    // A text of digits and blanks is one telephone number, typed in groups.
    const std::string nummer = somNummer(hel);
    QStringList ord{hel};
    if (nummer.empty()) {
        ord.clear();
        for (const QStringView o : QStringView(hel).split(u' ', Qt::SkipEmptyParts))
            ord << o.trimmed().toString();
    }
    for (const QString &o : ord) {
        if (o.isEmpty())
            continue;
        Sökord sökord(o, m_vikning);
        std::vector<char16_t> vikt = sökord.vikt();
        m_ord.push_back({std::move(sökord), std::move(vikt), somNummer(o)});
    }
}

bool Filtrering::telefonTräff(const RecordTable &tabell, int plats, const Ord &ord) const {
    if (m_minne)
        return m_minne->innehåller(tabell, plats, ord.siffror);
    for (Fält f : Telefonfält) {
        const auto b = tabell.radbytes(plats, f, f);
        const std::string siffror = b ? telefonsiffror(*b) : telefonsiffror(QStringView(tabell.fält(plats, f)));
        if (siffror.find(ord.siffror) != std::string::npos)
            return true;
    }
    return false;
}

bool Filtrering::släpperIgenom(const RecordTable &tabell, int plats) const {
    if (m_ord.empty())
        return true;
    // The searched fields are the record's first lines, as the search reads them.
    const auto rader = tabell.radbytes(plats, SöktaFält.front(), SöktaFält.back());
    std::array<QByteArrayView, AntalFält> fält;
    const bool iFält = !rader && tabell.postbytes(plats, fält);
    if (!rader && !iFält) {
        // A record kept as texts; its numbers still come from the memory.
        const Post post = tabell.post(plats);
        return std::all_of(m_ord.begin(), m_ord.end(), [&](const Ord &ord) {
            return matchar(post, ord.sökord) || (!ord.siffror.empty() && telefonTräff(tabell, plats, ord));
        });
    }
    for (const Ord &ord : m_ord) {
        const bool text = rader ? ord.sökord.finnsI(*rader)
                                : std::any_of(fält.begin(), fält.begin() + SöktaFält.size(),
                                              [&](QByteArrayView v) { return ord.sökord.finnsI(v); });
        if (!text && (ord.siffror.empty() || !telefonTräff(tabell, plats, ord)))
            return false;
    }
    return true;
}

bool Filtrering::släpperIgenom(const Post &post) const {
    static const Nummerläsare ingen;
    const Nummerläsare &läsare = m_minne ? m_minne->läsare() : ingen;
    for (const Ord &ord : m_ord) {
        if (matchar(post, ord.sökord))
            continue;
        if (ord.siffror.empty() || std::none_of(Telefonfält.begin(), Telefonfält.end(), [&](Fält f) {
                return telefonsiffror(QStringView(post.*f), läsare).find(ord.siffror) != std::string::npos;
            }))
            return false;
    }
    return true;
}

bool Filtrering::medNummer() const {
    return std::any_of(m_ord.begin(), m_ord.end(), [](const Ord &o) { return !o.siffror.empty(); });
}

bool Filtrering::smalareÄn(const Filtrering &förra) const {
    // Each earlier word lies inside a word of this filter, and a number inside
    // a number: whatever matches the new word matches the old one.
    if (förra.tom() || förra.m_vikning != m_vikning)
        return false;
    return std::all_of(förra.m_ord.begin(), förra.m_ord.end(), [this](const Ord &o) {
        return std::any_of(m_ord.begin(), m_ord.end(), [&o](const Ord &w) {
            return innehåller(w.vikt, o.vikt) &&
                   (w.siffror.empty() || (!o.siffror.empty() && w.siffror.find(o.siffror) != std::string::npos));
        });
    });
}

} // namespace Sokning
