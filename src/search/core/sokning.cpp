#include "search/core/sokning.h"

#include "register/cp1252.h"
#include "register/posttabell.h"

#include <algorithm>

namespace Sokning {

namespace {

inline char16_t vik(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// A unit case-folded and, for the looser foldings, without its accent: the
// letter it is made from, ø as ö and æ as ä, and for Grund å and ä as
// a and ö as o. A letter made from å, ä or ö (ǻ) stays that letter first.
char16_t räknaVikt(char16_t c, Vikning vikning) {
    c = vik(c);
    if (vikning == Vikning::Versaler)
        return c;
    while (c >= 0x80 && c != u'å' && c != u'ä' && c != u'ö' &&
           QChar::decompositionTag(char32_t(c)) == QChar::Canonical) {
        const QString delar = QChar::decomposition(char32_t(c));
        if (delar.isEmpty() || delar.front().unicode() == c)
            break;
        c = vik(delar.front().unicode());
    }
    if (c == u'ø')
        c = u'ö';
    else if (c == u'æ')
        c = u'ä';
    if (vikning == Vikning::Grund) {
        if (c == u'å' || c == u'ä')
            c = u'a';
        else if (c == u'ö')
            c = u'o';
    }
    return c;
}

// The folded units of the Latin letters (through Latin Extended-B), worked
// out once for each folding; the rest are worked out when met.
constexpr char16_t Tabellgräns = 0x250;

struct Veckning {
    char16_t enhet[3][Tabellgräns];
    // The folded character of each Windows-1252 byte: folding a byte's text
    // is folding its one character, so a search in the bytes finds what a
    // search in the decoded text finds.
    char16_t byte[3][256];
    Veckning() {
        for (int v = 0; v < 3; ++v) {
            for (int c = 0; c < Tabellgräns; ++c)
                enhet[v][c] = räknaVikt(char16_t(c), Vikning(v));
            for (int b = 0; b < 256; ++b)
                byte[v][b] = räknaVikt(Cp1252::tecken((unsigned char)b), Vikning(v));
        }
    }
};

const Veckning &veckning() {
    static const Veckning v;
    return v;
}

} // namespace

char16_t vikEnhet(char16_t c, Vikning vikning) {
    if (vikning == Vikning::Versaler)
        return vik(c);
    if (c < Tabellgräns)
        return veckning().enhet[int(vikning)][c];
    return räknaVikt(c, vikning);
}

namespace {} // namespace

Sökord::Sökord(const QString &ord, Vikning vikning) : m_vikning(vikning) {
    // A letter typed as its letter and a combining accent is folded as the one letter.
    const QString hel = vikning == Vikning::Versaler ? ord : ord.normalized(QString::NormalizationForm_C);
    m_vikt.reserve(size_t(hel.size()));
    for (QChar c : hel)
        m_vikt.push_back(vikEnhet(c.unicode(), vikning));
    if (m_vikt.empty())
        return;
    // The two forms of the first letter are tested directly; any other unit
    // that folds to it (the Kelvin sign for k) is found by folding.
    m_första = m_vikt.front();
    m_förstaStor = char16_t(QChar::toUpper(char32_t(m_första)));
    if (vikEnhet(m_förstaStor, vikning) != m_första)
        m_förstaStor = m_första;
}

namespace {

// The one search loop, over a text's units or a record's bytes: kanBörja(i)
// tells whether the unit at i may begin a hit, vikt(i) gives its folded form.
template <typename KanBörja, typename Vikt>
bool hitta(qsizetype n, const std::vector<char16_t> &ord, KanBörja kanBörja, Vikt vikt) {
    const qsizetype m = qsizetype(ord.size());
    if (m == 0)
        return true;
    if (n < m)
        return false;
    const qsizetype sista = n - m;
    for (qsizetype i = 0; i <= sista; ++i) {
        if (!kanBörja(i))
            continue;
        qsizetype j = 1;
        while (j < m && vikt(i + j) == ord[size_t(j)])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

} // namespace

bool Sökord::finnsI(QStringView text) const {
    const char16_t *h = reinterpret_cast<const char16_t *>(text.utf16());
    return hitta(
        text.size(), m_vikt,
        [h, första = m_första, stor = m_förstaStor, v = m_vikning](qsizetype i) {
            const char16_t c = h[i];
            return c == första || c == stor || (c >= 0x80 && vikEnhet(c, v) == första);
        },
        [h, v = m_vikning](qsizetype i) { return vikEnhet(h[i], v); });
}

bool Sökord::finnsI(QByteArrayView bytes) const {
    const char16_t *vikt = veckning().byte[int(m_vikning)];
    const auto *h = reinterpret_cast<const unsigned char *>(bytes.data());
    return hitta(
        bytes.size(), m_vikt, [vikt, h, första = m_första](qsizetype i) { return vikt[h[i]] == första; },
        [vikt, h](qsizetype i) { return vikt[h[i]]; });
}

bool matchar(const Post &post, const Sökord &ord) {
    for (Fält f : SöktaFält)
        if (ord.finnsI(post.*f))
            return true;
    return false;
}

std::optional<std::vector<int>> sök(const RecordTable &tabell, const QString &ord) {
    // Judged by every slot, not by the first alone: a register whose slot 0
    // was deleted still has records to search.
    if (ord.trimmed().isEmpty() || tabell.AntalPoster() == 0)
        return std::nullopt;
    const Sökord sökord(ord);
    // The searched fields are the record's first lines, so most records are
    // searched in one run of the bytes they are kept in: a word without a
    // line break cannot match across the line ends between the fields.
    static_assert([] {
        for (size_t k = 0; k < SöktaFält.size(); ++k)
            if (SöktaFält[k] != FilOrdning[k])
                return false;
        return true;
    }());
    const bool iEttSvep = !ord.contains(QLatin1Char('\r')) && !ord.contains(QLatin1Char('\n'));
    std::vector<int> ut;
    std::array<QByteArrayView, AntalFält> fält;
    for (int i = 0; i <= tabell.övreGräns(); ++i) {
        if (!tabell.iBruk(i))
            continue;
        bool träff = false;
        if (const auto rader = iEttSvep ? tabell.radbytes(i, SöktaFält.front(), SöktaFält.back()) : std::nullopt)
            träff = sökord.finnsI(*rader);
        else if (tabell.postbytes(i, fält))
            träff = std::any_of(fält.begin(), fält.begin() + SöktaFält.size(),
                                [&](QByteArrayView v) { return sökord.finnsI(v); });
        else
            träff = matchar(tabell.post(i), sökord);
        if (träff)
            ut.push_back(i);
    }
    return ut;
}

} // namespace Sokning
