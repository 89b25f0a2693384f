#pragma once

#include "register/post.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

class RecordTable;

namespace Sokning {

// The fields a search looks at, in this order; the two notes are not searched.
inline constexpr std::array<Fält, 15> SöktaFält = {
    &Post::Efternamn,  &Post::Förnamn,    &Post::Smeknamn, &Post::Telhem,  &Post::Telarbete,
    &Post::Mobil,      &Post::Fax,        &Post::Email,    &Post::Hemsida, &Post::Personnummer,
    &Post::PostAdress, &Post::Postnummer, &Post::Ort,      &Post::Land,    &Post::Box,
};

// A search word exactly as typed, blanks included, matched anywhere in a
// text with upper and lower case counting as equal (å and Å too).
class Sökord {
public:
    explicit Sökord(const QString &ord);
    bool finnsI(QStringView text) const;
    // The same in Windows-1252 bytes, as the register keeps them.
    bool finnsI(QByteArrayView bytes) const;
    // The word as it is compared: every unit folded.
    const std::vector<char16_t> &vikt() const { return m_vikt; }

private:
    std::vector<char16_t> m_vikt; // the word case-folded
    char16_t m_första = 0;        // the folded first unit
    char16_t m_förstaStor = 0;    // and its capital
};

// Whether a record matches: the word occurs in one of the searched fields.
bool matchar(const Post &post, const Sökord &ord);

// The slots in use whose record matches, ascending. Nothing when no search is
// made: the word is blanks only, or the register holds no record.
std::optional<std::vector<int>> sök(const RecordTable &tabell, const QString &ord);

} // namespace Sokning
