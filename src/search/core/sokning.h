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

// How a search word and the text it is looked for in are compared.
enum class Vikning {
    // Upper and lower case count as equal (å and Å too), nothing else.
    Versaler,
    // Also a letter with an accent as the letter without it (é as e, ü as u),
    // ø as ö and æ as ä; å, ä and ö stay letters of their own.
    Accenter,
    // As Accenter, and å and ä also as a, ö as o: for a word typed without
    // them ("bergstrom" finds "Bergström").
    Grund,
};

// A search word exactly as typed, blanks included, matched anywhere in a
// text with upper and lower case counting as equal (å and Å too); with a
// looser folding the accents count as the filter box lets them.
class Sökord {
public:
    explicit Sökord(const QString &ord, Vikning vikning = Vikning::Versaler);
    bool finnsI(QStringView text) const;
    // The same in Windows-1252 bytes, as the register keeps them.
    bool finnsI(QByteArrayView bytes) const;
    // The word as it is compared: every unit folded.
    const std::vector<char16_t> &vikt() const { return m_vikt; }

private:
    Vikning m_vikning;
    std::vector<char16_t> m_vikt; // the word case-folded
    char16_t m_första = 0;        // the folded first unit
    char16_t m_förstaStor = 0;    // and its capital
};

// One unit as the folding compares it.
char16_t vikEnhet(char16_t c, Vikning vikning);

// Whether a record matches: the word occurs in one of the searched fields.
bool matchar(const Post &post, const Sökord &ord);

// The slots in use whose record matches, ascending. Nothing when no search is
// made: the word is blanks only, or the register holds no record.
std::optional<std::vector<int>> sök(const RecordTable &tabell, const QString &ord);

} // namespace Sokning
