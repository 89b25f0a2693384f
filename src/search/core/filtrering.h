#pragma once

#include "search/core/sokning.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>
#include <vector>

class RecordTable;

namespace Sokning {

// The fields a telephone number is looked for in.
inline constexpr std::array<Fält, 4> Telefonfält = {&Post::Telhem, &Post::Telarbete, &Post::Mobil, &Post::Fax};

// The digits of the telephone numbers in a text, as dialled from within
// Sweden: blanks, dashes, dots and brackets inside a number dropped, a leading
// +46 or 0046 (and a "(0)" after it) read as 0 and another country's + as 00.
// Two numbers in one text ("08-12 34 56 / 070-111 22 33") are kept apart by a
// '|', so that no match runs from one into the next.
std::string telefonsiffror(QStringView text);
std::string telefonsiffror(QByteArrayView bytes);

// What the main list's filter box lets through. The text is split into words
// at blanks, and a record is let through when every word occurs in one of the
// fields the search looks at, folded as the search folds (Sökord). A word of
// digits (dashes, brackets and a + allowed) also matches a telephone number
// holding the same digits with other separators; a text made only of such
// words and blanks is that one number ("070 111 22 33").
class Filtrering {
public:
    explicit Filtrering(const QString &text = {});

    // No word: every record is let through.
    bool tom() const { return m_ord.empty(); }
    bool släpperIgenom(const RecordTable &tabell, int plats) const;
    bool släpperIgenom(const Post &post) const;
    // Whether every record this filter lets through is one that the earlier
    // filter let through, so that only those need to be asked again (typing
    // on at the end of a word, say).
    bool smalareÄn(const Filtrering &förra) const;

private:
    struct Ord {
        Sökord sökord;
        std::vector<char16_t> vikt; // folded as the search folds
        std::string siffror;        // the number it is, or empty when it is no number
    };
    bool telefonTräff(const RecordTable &tabell, int plats, const Ord &ord) const;

    std::vector<Ord> m_ord;
};

} // namespace Sokning
