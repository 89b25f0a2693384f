/*
 * Keeps a register's records as encoded bytes and decodes a field when it is asked for. Each slot
 * has a state in m_källa and 17 line offsets in m_start: a record from frånFil points into m_fil,
 * one stored by sätt into m_tillagt, and one that cannot be kept as encoded lines lies as a Post
 * in m_texter. sätt and töm release the old contents with släpp and end with packa. Both can move
 * or replace m_tillagt, so a view into it holds only until the next such call.
 */
#include "register/postlager.h"

#include "register/cp1252.h"
#include "register/raddelning.h"
#include "register/registerfil.h"

#include <cstring>
#include <limits>

namespace {

// A CR ends a line of the register file, so a text holding one cannot be
// kept as a line.
bool harCr(const QString &text) { return text.contains(QLatin1Char('\r')); }

// A field's bytes as its text, into ut. Most fields are "-": they share one text.
void avkodaFält(QByteArrayView v, QString &ut) {
    if (v.size() == 1 && v.front() == '-')
        ut = Tomt();
    else
        Cp1252::avkodaTill(v.data(), v.size(), ut);
}

} // namespace

std::optional<Postlager> Postlager::frånFil(const QByteArray &data, int maxPoster) {
    // Line starts are 32-bit offsets; a register file is far smaller.
    if (data.size() >= qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    Postlager l;
    l.m_fil = data;
    // Used only to reserve room; the vectors are filled by the callbacks below.
    const qsizetype poster = Raddelning::högstaAntal(data.constData(), data.size(), maxPoster);
    l.m_start.reserve(size_t(poster) * AntalFält);
    l.m_källa.reserve(size_t(poster));
    const bool hel = Raddelning::dela(
        data.constData(), data.size(), maxPoster, [&l](int) { l.m_källa.push_back(Källa::Fil); },
        [&l](int, qsizetype start, qsizetype) { l.m_start.push_back(std::uint32_t(start)); });
    if (!hel)
        return std::nullopt;
    return l;
}

// A line runs from its offset to the next CR, or to the end of the buffer when none follows: in
// the bytes Bo CR Ek, offset 0 gives 2 bytes and offset 3 also 2. The slot must not be free.
QByteArrayView Postlager::vy(int plats, int fält) const {
    const Källa k = m_källa[size_t(plats)];
    const char *b = bas(k);
    const qsizetype slut = basLängd(k);
    const qsizetype start = m_start[size_t(plats) * AntalFält + size_t(fält)];
    const void *cr = std::memchr(b + start, '\r', size_t(slut - start));
    return QByteArrayView(b + start, cr ? static_cast<const char *>(cr) - (b + start) : slut - start);
}

std::optional<QByteArrayView> Postlager::bytes(int plats, int fält) const {
    if (!somBytes(plats))
        return std::nullopt;
    return vy(plats, fält);
}

bool Postlager::bytes(int plats, std::array<QByteArrayView, AntalFält> &ut) const {
    if (!somBytes(plats))
        return false;
    for (int f = 0; f < AntalFält; ++f)
        ut[size_t(f)] = vy(plats, f);
    return true;
}

// The run holds the line ends between the lines but not the one after the last; från must not
// exceed till.
std::optional<QByteArrayView> Postlager::rader(int plats, int från, int till) const {
    if (!somBytes(plats))
        return std::nullopt;
    const char *början = bas(m_källa[size_t(plats)]) + m_start[size_t(plats) * AntalFält + size_t(från)];
    const QByteArrayView sista = vy(plats, till);
    return QByteArrayView(början, sista.data() + sista.size() - början);
}

Post Postlager::post(int plats) const {
    Post p;
    läsTill(plats, p);
    return p;
}

void Postlager::läsTill(int plats, Post &ut) const {
    switch (m_källa[size_t(plats)]) {
    case Källa::Fri:
        ut = Post{};
        return;
    case Källa::Text:
        ut = m_texter.at(plats);
        break;
    default:
        for (int f = 0; f < AntalFält; ++f)
            avkodaFält(vy(plats, f), ut.*FilOrdning[size_t(f)]);
    }
    ut.Aktiv = -1;
}

QString Postlager::fält(int plats, int fält) const {
    switch (m_källa[size_t(plats)]) {
    case Källa::Fri:
        return {};
    case Källa::Text:
        return m_texter.at(plats).*FilOrdning[size_t(fält)];
    default: {
        QString text;
        avkodaFält(vy(plats, fält), text);
        return text;
    }
    }
}

// Nothing needs decoding here: one byte becomes one UTF-16 unit, so the byte count is the text's
// length.
qsizetype Postlager::längd(int plats, int fält) const {
    switch (m_källa[size_t(plats)]) {
    case Källa::Fri:
        return 0;
    case Källa::Text:
        return (m_texter.at(plats).*FilOrdning[size_t(fält)]).size();
    default:
        return vy(plats, fält).size();
    }
}

// The state changes last, as vy picks its buffer by it. Bytes in m_tillagt are only counted as
// unused: a record starting at 100 whose last line starts at 130 with 5 bytes adds 130 + 5 + 1 -
// 100 = 36.
void Postlager::släpp(int plats) {
    const Källa k = m_källa[size_t(plats)];
    if (k == Källa::Text) {
        m_texter.erase(plats);
    } else if (k == Källa::Tillagd) {
        // From the first line's start to the end of the last line and its CR.
        const qsizetype början = m_start[size_t(plats) * AntalFält];
        const QByteArrayView sista = vy(plats, AntalFält - 1);
        m_oanvänt += (sista.data() - m_tillagt.constData()) + sista.size() + 1 - början;
    }
    m_källa[size_t(plats)] = Källa::Fri;
}

void Postlager::sätt(int plats, const Post &post) {
    släpp(plats);
    const qsizetype början = m_tillagt.size();
    bool bytes = true;
    std::uint32_t *start = &m_start[size_t(plats) * AntalFält];
    for (int f = 0; f < AntalFält && bytes; ++f) {
        const QString &text = post.*FilOrdning[size_t(f)];
        // Offsets are 32 bits: a buffer that cannot grow further keeps texts.
        if (m_tillagt.size() + text.size() + 1 >= qsizetype(std::numeric_limits<std::uint32_t>::max())) {
            bytes = false;
            break;
        }
        start[f] = std::uint32_t(m_tillagt.size());
        // A CR or a character without a byte ends the loop, and the lines appended so far are cut
        // off below. Offsets already written do not matter then, as a Text slot is read from
        // m_texter.
        bytes = !harCr(text) && Cp1252::koda(text, m_tillagt);
        m_tillagt.append('\r');
    }
    if (bytes) {
        m_källa[size_t(plats)] = Källa::Tillagd;
    } else {
        m_tillagt.truncate(början);
        Post p = post;
        p.Aktiv = 0;
        m_texter.insert_or_assign(plats, std::move(p));
        m_källa[size_t(plats)] = Källa::Text;
    }
    packa();
}

void Postlager::töm(int plats) {
    släpp(plats);
    packa();
}

void Postlager::läggTill() {
    m_källa.push_back(Källa::Fri);
    // Keeps 17 offsets for each slot, so that plats * AntalFält finds them; the zeros stand until
    // sätt fills the slot.
    m_start.resize(m_start.size() + AntalFält, 0);
}

// With 200000 bytes in the buffer it returns at 90000 unused and rewrites at 100000.
void Postlager::packa() {
    // Records stored again and again leave their old bytes behind: once those
    // outweigh the rest, the buffer is written anew with only what is in use.
    if (m_oanvänt < 64 * 1024 || m_oanvänt < m_tillagt.size() / 2)
        return;
    QByteArray ny;
    ny.reserve(m_tillagt.size() - m_oanvänt);
    for (size_t plats = 0; plats < m_källa.size(); ++plats) {
        if (m_källa[plats] != Källa::Tillagd)
            continue;
        for (int f = 0; f < AntalFält; ++f) {
            // Read before its offset is overwritten, and from the old buffer, which must therefore
            // stay until the loop is done.
            const QByteArrayView v = vy(int(plats), f);
            m_start[plats * AntalFält + size_t(f)] = std::uint32_t(ny.size());
            ny.append(v);
            ny.append('\r');
        }
    }
    m_tillagt = std::move(ny);
    m_oanvänt = 0;
}

bool Postlager::koda(int plats, QByteArray &ut) const {
    switch (m_källa[size_t(plats)]) {
    case Källa::Fri:
        return true;
    case Källa::Text:
        return Registerfil::kodaPost(m_texter.at(plats), ut);
    default: {
        // A record whose lines end in CR LF, as saved files have them, is
        // one run of bytes; other line ends are written anew.
        qsizetype längder = 0;
        for (int f = 0; f < AntalFält; ++f)
            längder += vy(plats, f).size();
        const QByteArrayView alla = *rader(plats, 0, AntalFält - 1);
        // Seventeen lines of 1 byte make 17 + 32 = 49 with CR LF between them, but 17 + 16 = 33
        // with the bare CR that sätt writes, so records stored by sätt take the loop below.
        if (alla.size() == längder + 2 * (AntalFält - 1)) {
            ut.append(alla);
            ut.append("\r\n", 2);
            return true;
        }
        for (int f = 0; f < AntalFält; ++f) {
            ut.append(vy(plats, f));
            ut.append("\r\n", 2);
        }
        return true;
    }
    }
}
