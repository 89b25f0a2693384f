// CSV files from anywhere: the reader never crashes or runs away, every
// record can be stored in the register, and our own CSV of the records reads
// back to the same records.
#include "fuzzstod.h"
#include "kontakter/core/csv.h"
#include "register/registerfil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Csv::Gränser g;
    g.maxFil = 1 << 20;
    g.maxRad = 1 << 16;
    g.maxPoster = 256;
    g.maxKolumner = 256;
    const Csv::Läsning l = Csv::läs(Fuzzstod::bytes(data, size), g);
    Fuzzstod::krav(l.poster.size() <= 256 && l.ersatt.size() == l.poster.size() &&
                   l.utanPlats.size() == l.poster.size());
    std::vector<Post> medText;
    for (const Post &p : l.poster) {
        QByteArray ut;
        Fuzzstod::krav(Registerfil::kodaPost(p, ut));
        bool tom = true;
        for (Fält f : FilOrdning) {
            Fuzzstod::krav(!(p.*f).isEmpty() && !(p.*f).contains(u'\r') && !(p.*f).contains(u'\n'));
            tom = tom && ärTomt(p.*f);
        }
        Fuzzstod::krav(p.Notering1.size() <= 1000 && p.Notering2.size() <= 1000);
        // A record without any value is an empty row, which a reader skips.
        if (!tom)
            medText.push_back(p);
    }
    Fuzzstod::krav(Csv::läs(Csv::skriv(medText)).poster == medText);
    return 0;
}
