#pragma once

#include "register/post.h"
#include "telefon/core/telefonsiffror.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct Variabler;

// Merging records into one, so that nothing of any of them is lost: each
// field takes the value the user picked, and every other value of that field
// stays as a line in the notes ("Tel hem från post 2: 08-12 34 56").
namespace Sammanslagning {

// The field's name as the edit dialog labels it ("Tel hem", "E-mail"); the
// notes, which have no label there, "Anteckning 1" and "Anteckning 2".
QString fältnamn(Fält f);

// One value of a field and the records that hold it (indexes, ascending).
struct Värde {
    QString text; // as the first record holding it writes it
    std::vector<int> poster;
};

// The distinct values of one field over the records, in the records' order,
// the empty marker "-" left out. Telephone numbers are compared as numbers
// (by the one rule of Matchning::telefonnyckel, through läsare when given:
// "+46 70 100 10 20" and "070-100 10 20" are one value) and identity numbers
// by their digits, so that one number is kept once. The field differs when
// it has more than one value.
std::vector<Värde> värdenMedPoster(const std::vector<Post> &poster, Fält f, const Telefonsiffror::Läsare &läsare = {});
// Only the texts.
std::vector<QString> värden(const std::vector<Post> &poster, Fält f, const Telefonsiffror::Läsare &läsare = {});

// The value picked before the user chooses: the non-empty one, then the
// longer one, then the first record's. An index into värden; -1 when there
// is no value at all.
int förval(const std::vector<QString> &värden);

// One choice per field in the file's line order: an index into that field's
// värden (ignored for a field with at most one value). Beyond förval, a
// valid identity number is picked before one that is not, so that the
// birthday list goes on reading the birthday from it.
using Val = std::array<int, AntalFält>;
Val förvalFör(const std::vector<Post> &poster, const Telefonsiffror::Läsare &läsare = {});

struct Resultat {
    Post post;            // the merged record
    QStringList rader;    // the lines added to its notes
    QStringList fickInte; // the lines that fitted in neither note; nothing is merged then
    // Per field in the file's order: the records its value in post comes
    // from (indexes, ascending); empty where the field stays empty.
    std::array<std::vector<int>, AntalFält> källor;
};

// The merged record: the picked values, and each value not picked as a line
// "<field name> från post <n>: <value>" in Notering2, then Notering1. A
// number not picked that the merged record holds in another telephone field
// is not repeated. The notes not picked are joined line by line: a line the
// merged notes hold already is left out, a labelled line ("Födelsedag:
// 1950-01-05", as an import writes them and the birthday list reads them)
// is kept as it is, and the rest of such a note becomes one line
// "Anteckning 2 från post 2: ...".
Resultat slåIhop(const std::vector<Post> &poster, const Val &val, const Telefonsiffror::Läsare &läsare = {});

// The one change of the register a merge makes: the kept slot takes the
// merged record and keeps its id, the other slots are freed.
void SlåIhop(Variabler &v, int behållenPlats, const Post &sammanslagen, const std::vector<int> &borttagnaPlatser);

} // namespace Sammanslagning
