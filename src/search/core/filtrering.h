#pragma once

#include "search/core/sokning.h"
#include "telefon/core/telefonsiffror.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordTable;

namespace Sokning {

// The fields a telephone number is looked for in.
inline constexpr std::array<Fält, 4> Telefonfält = {&Post::Telhem, &Post::Telarbete, &Post::Mobil, &Post::Fax};

// The digits of the telephone numbers in a text, as dialled from within
// Sweden: blanks, dashes, dots and brackets inside a number dropped, each
// number read by the one rule the duplicate finder reads by too
// (Telefonsiffror::inrikes: +46 or 0046 as 0, another country's + as 00).
// Two numbers in one text ("08-12 34 56 / 070-111 22 33") are kept apart by a
// '|', so that no match runs from one into the next.
std::string telefonsiffror(QStringView text);
std::string telefonsiffror(QByteArrayView bytes);

// Reads one number, as telefonsiffror cuts it out of a text (from its + or
// first digit to its last digit), into the digits telefonsiffror would give
// it; nothing when it cannot, and then telefonsiffror's own reading counts.
// The main window hands in one built on libphonenumber; it is called on
// several threads at once.
using Nummerläsare = Telefonsiffror::Läsare;

// The same with each number read by läsare first (an empty one reads none).
std::string telefonsiffror(QStringView text, const Nummerläsare &läsare);
std::string telefonsiffror(QByteArrayView bytes, const Nummerläsare &läsare);

// The telephone digits of every record of the open register, each field read
// once through the reader, so that a keystroke in the filter box only looks
// for digits. A number written in the plain national way ("070-123 45 67")
// is read on each keystroke from the record's bytes, as the library reads it;
// only a record with a number of another kind (+, 00, brackets) looks in its
// entry. A slot's entry remembers a hash of the fields it was read from: a
// record edited, added or read in since is read again, and one the filter
// asks before förbered has seen it is read then (and not kept).
class Nummerminne {
public:
    explicit Nummerminne(Nummerläsare läsare = {}) : m_läsare(std::move(läsare)) {}
    ~Nummerminne();
    Nummerminne(const Nummerminne &) = delete;
    Nummerminne &operator=(const Nummerminne &) = delete;

    // Reads the fields of every slot in use that changed since it was last
    // read (a large table on several threads); forgets the free slots. Not
    // while a filter asks.
    void förbered(const RecordTable &tabell);
    // The same for at most antal slots from the slot från, leaving the rest
    // for later, so that a window can fill the memory of a register just read
    // in short steps between its events; the slot to go on from (the
    // table's number of slots when all are read). förbered then reads only
    // what changed since.
    size_t förberedNågra(const RecordTable &tabell, size_t från, size_t antal);
    // Whether one of the slot's telephone fields holds these digits; never
    // across two numbers or two fields. Only reads: many threads may ask.
    bool innehåller(const RecordTable &tabell, int plats, std::string_view siffror) const;
    const Nummerläsare &läsare() const { return m_läsare; }

private:
    struct Plats {
        size_t stämpel = 0;
        bool läst = false;
        // The fields' digits one after the other, '|' between them; held in
        // the entry itself (most records' numbers fit), so that a keystroke
        // reads the slots' digits in one run of memory.
        QVarLengthArray<char, 40> siffror;
    };
    std::string läs(const RecordTable &tabell, int plats) const;
    void följ(const RecordTable &tabell);
    void läsPlatser(const RecordTable &tabell, size_t från, size_t till);

    Nummerläsare m_läsare;
    std::vector<Plats> m_platser;
    // The table förbered last read, and whether it changed since (any change
    // its model announced): a keystroke with nothing changed reads nothing.
    const RecordTable *m_tabell = nullptr;
    bool m_ändrad = true;
    std::vector<QMetaObject::Connection> m_kopplingar;
};

// What the main list's filter box lets through. The text is split into words
// at blanks, and a record is let through when every word occurs in one of the
// fields the search looks at, upper and lower case alike and accents left
// out (é as e, ø as ö); while the box holds no å, ä or ö, these count as a
// and o too, so "bergstrom" finds "Bergström" and "ström" only "ström". A word of
// digits (dashes, brackets and a + allowed) also matches a telephone number
// holding the same digits with other separators; a text made only of such
// words and blanks is that one number ("070 111 22 33").
class Filtrering {
public:
    // With a number memory the stored numbers are read as its reader reads
    // them (förbered it first, or every record is read on each ask); without
    // one by telefonsiffror alone.
    explicit Filtrering(const QString &text = {}, std::shared_ptr<const Nummerminne> minne = {});

    // No word: every record is let through.
    bool tom() const { return m_ord.empty(); }
    bool släpperIgenom(const RecordTable &tabell, int plats) const;
    bool släpperIgenom(const Post &post) const;
    // Whether every record this filter lets through is one that the earlier
    // filter let through, so that only those need to be asked again (typing
    // on at the end of a word, say).
    bool smalareÄn(const Filtrering &förra) const;
    // Whether a word may match a telephone number (only then does the number
    // memory need to be ready).
    bool medNummer() const;

private:
    struct Ord {
        Sökord sökord;
        std::vector<char16_t> vikt; // folded as the filter folds
        std::string siffror;        // the number it is, or empty when it is no number
    };
    bool telefonTräff(const RecordTable &tabell, int plats, const Ord &ord) const;

    std::vector<Ord> m_ord;
    Vikning m_vikning = Vikning::Accenter;
    std::shared_ptr<const Nummerminne> m_minne;
};

} // namespace Sokning
