#pragma once

#include "register/post.h"

#include <QString>
#include <vector>

class RecordTable;

// The line of a record in the search and import lists: the surname in a
// column of 15 characters, then the first name, so that in a fixed-pitch
// font every first name starts in column 16. A surname of 15 characters or
// more is cut to its first 11 and "...", so at least one blank always follows.
namespace Traffrad {

inline constexpr int Kolumnbredd = 15;
inline constexpr int Kortlängd = 11;

// The surname as the column shows it, without the filling blanks.
QString efternamnsdel(const QString &efternamn);

} // namespace Traffrad

QString Träffrad(const QString &efternamn, const QString &förnamn);
inline QString Träffrad(const Post &post) { return Träffrad(post.Efternamn, post.Förnamn); }

// One line of a list and the record it stands for.
struct Träff {
    QString rad;
    int index = 0;
    bool operator==(const Träff &) const = default;
};

// The lines of these slots of the table, sorted as the main list sorts:
// Swedish and case-insensitive, by the surname column first (a surname that
// is a prefix of another comes first), then by the first name, then by slot.
std::vector<Träff> Träfflista(const RecordTable &tabell, const std::vector<int> &platser);

// The lines of these records, sorted the same way; each line's index is the
// record's position in the vector.
std::vector<Träff> Träfflista(const std::vector<Post> &poster);
