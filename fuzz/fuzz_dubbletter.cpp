// Finding and merging duplicates from any names, numbers and addresses: the
// groups are sound (two or more records each, a sure group never holding two
// identity numbers, sure records sharing a name or every field), and a merge
// of any group keeps every value, in its field or as a line in the notes (a
// number written another way kept once, every line of a note once).
#include "dubbletter/core/matchning.h"
#include "dubbletter/core/sammanslagning.h"
#include "fuzzstod.h"
#include "kontakter/core/noteringar.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Up to 8 records from the texts in the input, in the file's field order;
    // the fields the input does not reach hold the empty marker.
    const QStringList texter = Fuzzstod::utf16(data, size).split(QChar(u'\0'));
    std::vector<Post> poster;
    for (qsizetype t = 0; t < texter.size() && poster.size() < 8;) {
        Post p;
        for (Fält f : FilOrdning)
            p.*f = t < texter.size() ? texter[t++] : Tomt();
        poster.push_back(p);
    }
    std::vector<Matchning::Nycklar> nycklar;
    for (const Post &p : poster)
        nycklar.push_back(Matchning::nycklar(p));

    for (const Matchning::Grupp &g : Matchning::hitta(nycklar)) {
        Fuzzstod::krav(g.poster.size() >= 2 && std::is_sorted(g.poster.begin(), g.poster.end()));
        Fuzzstod::krav(g.poster.back() < int(poster.size()));
        if (g.säker) {
            QString pnr;
            for (int i : g.poster) {
                const Matchning::Nycklar &n = nycklar[size_t(i)];
                Fuzzstod::krav(!n.personnummer.isEmpty() ? pnr.isEmpty() || pnr == n.personnummer : true);
                if (!n.personnummer.isEmpty())
                    pnr = n.personnummer;
                Fuzzstod::krav(n.namn == nycklar[size_t(g.poster.front())].namn || (g.delat & Matchning::AllaFält));
            }
        }
        std::vector<Post> grupp;
        for (int i : g.poster)
            grupp.push_back(poster[size_t(i)]);
        const Sammanslagning::Resultat r = Sammanslagning::slåIhop(grupp, Sammanslagning::förvalFör(grupp));
        const QString allt = (QStringList{r.rader} << r.fickInte).join(u'\n');
        const QString anteckningar = r.post.Notering1 + u'\n' + r.post.Notering2;
        // A number kept in any telephone field or in a line as another
        // record writes it, an identity number kept by its digits.
        const auto behållen = [&r, &grupp, &allt](Fält f, const QString &v) {
            const bool telefon = f == &Post::Telhem || f == &Post::Telarbete || f == &Post::Mobil || f == &Post::Fax;
            if (telefon) {
                const QString n = Matchning::telefonnyckel(v);
                for (Fält t : {&Post::Telhem, &Post::Telarbete, &Post::Mobil, &Post::Fax})
                    if (r.post.*t == v || (!n.isEmpty() && Matchning::telefonnyckel(r.post.*t) == n))
                        return true;
                // The same number as another record writes it, in a line.
                for (const Post &annan : grupp)
                    if (!n.isEmpty() && Matchning::telefonnyckel(annan.*f) == n &&
                        allt.contains(Noteringar::enRad(annan.*f)))
                        return true;
            }
            if (f == &Post::Personnummer) {
                const QString n = Matchning::personnummernyckel(v);
                if (!n.isEmpty() && Matchning::personnummernyckel(r.post.Personnummer) == n)
                    return true;
                for (const Post &annan : grupp)
                    if (!n.isEmpty() && Matchning::personnummernyckel(annan.Personnummer) == n &&
                        allt.contains(Noteringar::enRad(annan.Personnummer)))
                        return true;
            }
            return false;
        };
        for (const Post &p : grupp)
            for (Fält f : FilOrdning) {
                const QString &v = p.*f;
                if (v.isEmpty() || ärTomt(v) || r.post.*f == v)
                    continue;
                if (f == &Post::Notering1 || f == &Post::Notering2) {
                    // Every line of a note stays, in the merged notes or named in
                    // a line; the picked note stays whole, as it was written.
                    if (anteckningar.contains(v))
                        continue;
                    for (const QString &rad : Noteringar::enRad(v).split(QStringLiteral("; ")))
                        Fuzzstod::krav(rad.trimmed().isEmpty() || anteckningar.contains(rad.trimmed()) ||
                                       allt.contains(rad.trimmed()));
                    continue;
                }
                Fuzzstod::krav(behållen(f, v) || allt.contains(Noteringar::enRad(v)));
            }
    }
    return 0;
}
