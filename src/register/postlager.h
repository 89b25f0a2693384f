#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// Where the records of the open register live. A record is kept as the
// Windows-1252 bytes of its 17 lines, the form the register file has: the
// records read from a file stay in the file's own bytes, and a record stored
// later is encoded into a second buffer. Only a record that the code page
// cannot hold (or whose text has a CR, which would end its line) is kept as
// texts. A record is decoded when it is asked for, so a full register takes
// little more memory than its file.
class Postlager {
public:
    Postlager() = default;

    // The records of register file data, every slot in use; nothing when the
    // data ends inside a record or holds more than maxPoster records. The
    // lines are split by the register file's rules (see Registerfil::läs).
    static std::optional<Postlager> frånFil(const QByteArray &data, int maxPoster);

    int antal() const { return int(m_källa.size()); }
    bool iBruk(int plats) const { return m_källa[size_t(plats)] != Källa::Fri; }

    // The record in the slot, Aktiv -1 when in use; a free slot gives Post{}.
    Post post(int plats) const;
    // The same into ut, reusing ut's texts, so that going through many
    // records allocates nothing once the texts are large enough.
    void läsTill(int plats, Post &ut) const;
    // One field, by its place in the file's line order.
    QString fält(int plats, int fält) const;
    // The field's number of characters.
    qsizetype längd(int plats, int fält) const;
    // The field's bytes when the slot keeps its record as bytes.
    std::optional<QByteArrayView> bytes(int plats, int fält) const;
    // Every field's bytes, in the file's line order; false when the slot is
    // free or keeps its record as texts.
    bool bytes(int plats, std::array<QByteArrayView, AntalFält> &ut) const;
    // The bytes of the lines från to till (both included) as they lie, with
    // the line ends between them (CR, or CR LF as the file had them); nothing
    // when the slot does not keep its record as bytes.
    std::optional<QByteArrayView> rader(int plats, int från, int till) const;

    // Stores the record in the slot, marking it in use.
    void sätt(int plats, const Post &post);
    // Frees the slot.
    void töm(int plats);
    // Adds a free slot at the end.
    void läggTill();

    // Appends the slot's lines as the register file holds them, each ending
    // in CR LF. False, leaving ut as it was, when a character has no byte.
    bool koda(int plats, QByteArray &ut) const;

private:
    enum class Källa : std::uint8_t { Fri, Fil, Tillagd, Text };

    bool somBytes(int plats) const {
        const Källa k = m_källa[size_t(plats)];
        return k == Källa::Fil || k == Källa::Tillagd;
    }
    const char *bas(Källa k) const { return k == Källa::Fil ? m_fil.constData() : m_tillagt.constData(); }
    qsizetype basLängd(Källa k) const { return k == Källa::Fil ? m_fil.size() : m_tillagt.size(); }
    QByteArrayView vy(int plats, int fält) const;
    void släpp(int plats);
    void packa();

    QByteArray m_fil;                       // the data read, never changed
    QByteArray m_tillagt;                   // the records stored since, each line ending in CR
    std::vector<std::uint32_t> m_start;     // per slot, where each of its 17 lines starts
    std::vector<Källa> m_källa;             // per slot
    std::unordered_map<int, Post> m_texter; // the records kept as texts
    qsizetype m_oanvänt = 0;                // bytes of m_tillagt no slot uses any more
};
