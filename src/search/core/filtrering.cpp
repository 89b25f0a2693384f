#include "search/core/filtrering.h"

#include "register/posttabell.h"

#include <algorithm>
#include <string_view>

namespace Sokning {

namespace {

bool ärSiffra(char16_t c) { return c >= u'0' && c <= u'9'; }

// Kept inside a number: what people write between its digits.
bool ärAvdelare(char16_t c) { return c == u' ' || c == u'-' || c == u'.' || c == u'(' || c == u')' || c == u'\u00a0'; }

template <typename Tecken> std::string siffrorAv(qsizetype n, Tecken tecken) {
    std::string ut;
    std::string nummer;
    bool plus = false;
    auto avsluta = [&] {
        if (!nummer.empty()) {
            std::string_view s(nummer);
            bool utrikes = plus;
            if (!utrikes && s.starts_with("00")) {
                s.remove_prefix(2);
                utrikes = true;
            }
            if (!ut.empty())
                ut.push_back('|');
            if (utrikes && s.starts_with("46")) {
                // +46 (0)70 ... is 070 ...
                s.remove_prefix(2);
                if (s.starts_with('0'))
                    s.remove_prefix(1);
                ut.push_back('0');
            } else if (utrikes) {
                ut.append("00");
            }
            ut.append(s);
        }
        nummer.clear();
        plus = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = tecken(i);
        if (ärSiffra(c)) {
            nummer.push_back(char(c));
        } else if (c == u'+') {
            avsluta();
            plus = true;
        } else if (!ärAvdelare(c)) {
            avsluta();
        }
    }
    avsluta();
    return ut;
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

std::string telefonsiffror(QStringView text) {
    return siffrorAv(text.size(), [text](qsizetype i) { return char16_t(text[i].unicode()); });
}

std::string telefonsiffror(QByteArrayView bytes) {
    // Every byte that is no ASCII character ends a number.
    return siffrorAv(bytes.size(), [bytes](qsizetype i) {
        const auto b = (unsigned char)bytes[i];
        return b < 0x80 || b == 0xa0 ? char16_t(b) : u'\xff';
    });
}

Filtrering::Filtrering(const QString &text) {
    const QString hel = text.trimmed();
    if (hel.isEmpty())
        return;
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
        Sökord sökord(o);
        std::vector<char16_t> vikt = sökord.vikt();
        m_ord.push_back({std::move(sökord), std::move(vikt), somNummer(o)});
    }
}

bool Filtrering::telefonTräff(const RecordTable &tabell, int plats, const Ord &ord) const {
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
    if (!rader && !iFält)
        return släpperIgenom(tabell.post(plats));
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
    for (const Ord &ord : m_ord) {
        if (matchar(post, ord.sökord))
            continue;
        if (ord.siffror.empty() || std::none_of(Telefonfält.begin(), Telefonfält.end(), [&](Fält f) {
                return telefonsiffror(QStringView(post.*f)).find(ord.siffror) != std::string::npos;
            }))
            return false;
    }
    return true;
}

bool Filtrering::smalareÄn(const Filtrering &förra) const {
    // Each earlier word lies inside a word of this filter, and a number inside
    // a number: whatever matches the new word matches the old one.
    if (förra.tom())
        return false;
    return std::all_of(förra.m_ord.begin(), förra.m_ord.end(), [this](const Ord &o) {
        return std::any_of(m_ord.begin(), m_ord.end(), [&o](const Ord &w) {
            return innehåller(w.vikt, o.vikt) &&
                   (w.siffror.empty() || (!o.siffror.empty() && w.siffror.find(o.siffror) != std::string::npos));
        });
    });
}

} // namespace Sokning
