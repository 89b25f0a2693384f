#pragma once

#include "register/post.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct Variabler;

// Merging records into one, so that nothing of any of them is lost: each
// field takes the value the user picked, and every other value of that field
// stays as a line in the notes ("Tel hem 2: 08-12 34 56").
namespace Sammanslagning {

// The field's name as the edit dialog labels it ("Tel hem", "E-mail"); the
// notes, which have no label there, as the detail pane names them ("Not1").
QString fältnamn(Fält f);

// The distinct values of one field over the records, in the records' order,
// the empty marker "-" left out. The field differs when it has more than one.
std::vector<QString> värden(const std::vector<Post> &poster, Fält f);

// The value picked before the user chooses: the non-empty one, then the
// longer one, then the first record's. An index into värden; -1 when there
// is no value at all.
int förval(const std::vector<QString> &värden);

// One choice per field in the file's line order: an index into that field's
// värden (ignored for a field with at most one value).
using Val = std::array<int, AntalFält>;
Val förvalFör(const std::vector<Post> &poster);

struct Resultat {
    Post post;            // the merged record
    QStringList rader;    // the lines added to its notes
    QStringList fickInte; // the lines that fitted in neither note; nothing is merged then
};

// The merged record: the picked values, and each value not picked as a line
// "<field name> <n>: <value>" (n from 2) in Notering2, then Notering1.
Resultat slåIhop(const std::vector<Post> &poster, const Val &val);

// The one change of the register a merge makes: the kept slot takes the
// merged record and keeps its id, the other slots are freed.
void SlåIhop(Variabler &v, int behållenPlats, const Post &sammanslagen, const std::vector<int> &borttagnaPlatser);

} // namespace Sammanslagning
