/*
 * Converts between Windows-1252 bytes and UTF-16 text, one byte to one code unit in both
 * directions. Bytes outside 0x80 to 0x9F keep their number as character; the rest go through the
 * table Övre, read by index when decoding and searched by byteFör when encoding. The encoding
 * functions and the checks rest on byteFör, so they agree on what the code page can hold.
 */
#include "register/cp1252.h"

namespace {

// 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr char16_t Övre[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// U+20AC stands first in the table and gives 0x80, U+0081 second and gives 0x81. U+0080 is not in
// it and gives -1, as does each half of a surrogate pair.
int byteFör(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (Övre[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

namespace Cp1252 {

namespace {

void avkodaIn(const char *data, qsizetype längd, char16_t *ut) {
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < längd; ++i) {
        const unsigned char b = in[i];
        // tecken(b), written out: a call here keeps the loop from being
        // vectorised, which makes decoding three times slower.
        ut[i] = (b >= 0x80 && b < 0xA0) ? Övre[b - 0x80] : char16_t(b);
    }
}

} // namespace

QString avkoda(const char *data, qsizetype längd) {
    // The buffer starts uninitialised; avkodaIn writes all längd units of it.
    QString s(längd, Qt::Uninitialized);
    avkodaIn(data, längd, reinterpret_cast<char16_t *>(s.data()));
    return s;
}

void avkodaTill(const char *data, qsizetype längd, QString &ut) {
    ut.resize(längd);
    avkodaIn(data, längd, reinterpret_cast<char16_t *>(ut.data()));
}

char16_t tecken(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? Övre[b - 0x80] : char16_t(b); }

bool koda(const QString &text, QByteArray &ut) {
    // What ut already holds stays in front, and a failure cuts ut back to this length.
    const qsizetype start = ut.size();
    ut.resize(start + text.size());
    char *p = ut.data() + start;
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = in[i];
        if (u < 0x80) {
            p[i] = char(u);
            continue;
        }
        const int b = byteFör(u);
        if (b < 0) {
            ut.resize(start);
            return false;
        }
        p[i] = char(b);
    }
    return true;
}

std::optional<QByteArray> koda(const QString &text) {
    QByteArray ut;
    if (!koda(text, ut))
        return std::nullopt;
    return ut;
}

bool kanKodas(QChar c) { return byteFör(c.unicode()) >= 0; }

int övreByte(char16_t u) { return byteFör(u); }

qsizetype förstaOkodbara(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!kanKodas(text.at(i)))
            return i;
    return -1;
}

} // namespace Cp1252
