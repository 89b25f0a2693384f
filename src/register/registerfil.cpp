#include "register/registerfil.h"

#include "grund/lasare.h"
#include "register/cp1252.h"
#include "register/raddelning.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Registers repeat many values in the same field (names, towns, the country):
// a small cache per field hands out one shared text for the same bytes, which
// saves both the decoding and the memory of a copy per record. The bytes it
// remembers point into the data being read, which outlives the reading. A
// field whose values hardly repeat (e-mail addresses, telephone numbers)
// turns its cache off after a while and is only decoded.
class Fältminne {
public:
    // Room for about as many distinct values as the data has records, up to
    // a thousand: a small file needs no large cache.
    explicit Fältminne(qsizetype poster = 0) {
        size_t n = 16;
        while (n < MaxPlatser && qsizetype(n) < poster)
            n *= 2;
        m_platser.resize(n);
    }

    QString text(const char *start, qsizetype längd) {
        if (m_av || längd > MaxLängd)
            return Cp1252::avkoda(start, längd);
        Plats &p = m_platser[hash(start, längd) & (m_platser.size() - 1)];
        if (p.längd == längd && p.data && std::memcmp(p.data, start, size_t(längd)) == 0) {
            ++m_träffar;
            return p.text;
        }
        QString text = Cp1252::avkoda(start, längd);
        if (++m_missar == Provtid && m_träffar < Provtid / 4) {
            m_av = true;
            m_platser = {};
            m_platser.shrink_to_fit();
            return text;
        }
        p.data = start;
        p.längd = längd;
        p.text = text;
        return text;
    }

private:
    static constexpr qsizetype MaxLängd = 64;
    static constexpr size_t MaxPlatser = 1024;
    static constexpr int Provtid = 1024;

    // From the length and the first and last eight bytes: a value that only
    // collides costs a miss, never a wrong text, since the bytes are compared.
    static size_t hash(const char *s, qsizetype n) {
        quint64 a = 0, b = 0;
        const size_t k = size_t(std::min<qsizetype>(n, 8));
        std::memcpy(&a, s, k);
        std::memcpy(&b, s + n - qsizetype(k), k);
        quint64 h = (a * 0x9E3779B97F4A7C15ull) ^ (b + quint64(n)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29));
    }

    struct Plats {
        const char *data = nullptr;
        qsizetype längd = 0;
        QString text;
    };
    std::vector<Plats> m_platser;
    int m_träffar = 0;
    int m_missar = 0;
    bool m_av = false;
};

} // namespace

namespace Registerfil {

Läsning läs(QByteArrayView data, int maxPoster) {
    Läsning res;
    const qsizetype poster = Raddelning::högstaAntal(data.data(), data.size(), maxPoster);
    res.poster.reserve(size_t(poster));
    std::vector<Fältminne> minnen(AntalFält, Fältminne(poster));
    const char *bytes = data.data();
    qsizetype rader = 0;
    const bool hel = Raddelning::dela(
        bytes, data.size(), maxPoster, [&](int) { res.poster.emplace_back(); },
        [&](int f, qsizetype start, qsizetype längd) {
            ++rader;
            QString &ut = res.poster.back().*FilOrdning[size_t(f)];
            // Most fields of a register are "-" or empty: share one text for them.
            if (längd == 0)
                ut = QString();
            else if (längd == 1 && bytes[start] == '-')
                ut = Tomt();
            else
                ut = minnen[size_t(f)].text(bytes + start, längd);
        });
    // Only complete records are handed out.
    if (!hel && rader % AntalFält != 0)
        res.poster.pop_back();
    res.ok = hel;
    return res;
}

std::optional<QByteArray> läsBytes(const QString &sökväg, qint64 maxStorlek) {
    return Lasare::läs(sökväg, maxStorlek).data;
}

QString innehållsorsak(QByteArrayView data, int maxPoster) {
    qsizetype rader = 0;
    if (Raddelning::dela(
            data.data(), data.size(), maxPoster, [](int) {}, [&rader](int, qsizetype, qsizetype) { ++rader; }))
        return {};
    if (rader % AntalFält != 0)
        return QStringLiteral("Rad %1 slutar mitt i en post.").arg(rader);
    return QStringLiteral("Filen har fler än %1 poster, fler än ett register rymmer.").arg(maxPoster);
}

Läsning läsFil(const QString &sökväg, int maxPoster) {
    const std::optional<QByteArray> data = läsBytes(sökväg);
    if (!data)
        return {};
    return läs(*data, maxPoster);
}

bool kodaPost(const Post &post, QByteArray &ut) {
    const qsizetype start = ut.size();
    for (Fält f : FilOrdning) {
        if (!Cp1252::koda(post.*f, ut)) {
            ut.resize(start);
            return false;
        }
        ut.append("\r\n", 2);
    }
    return true;
}

bool skrivTill(QIODevice &enhet, const QByteArray &data, QString *fel) {
    qsizetype skrivet = 0;
    while (skrivet < data.size()) {
        const qint64 n = enhet.write(data.constData() + skrivet, data.size() - skrivet);
        if (n <= 0) {
            if (fel)
                *fel = enhet.errorString();
            return false;
        }
        skrivet += n;
    }
    return true;
}

} // namespace Registerfil
