// CSV files from anywhere: the reader never crashes or runs away, every
// record can be stored in the register with its values trimmed and free of
// control characters, and our own CSV of the records reads back to the same
// records.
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
    for (const Post &p : l.poster) {
        QByteArray ut;
        Fuzzstod::krav(Registerfil::kodaPost(p, ut));
        for (Fält f : FilOrdning) {
            const QString &v = p.*f;
            Fuzzstod::krav(!v.isEmpty() && v == v.trimmed());
            // An imported value holds no control character, not even a tab.
            for (QChar c : v)
                Fuzzstod::krav(c.category() != QChar::Other_Control);
        }
        Fuzzstod::krav(p.Notering1.size() <= 1000 && p.Notering2.size() <= 1000);
    }
    // Every record read, one without any value included, comes back from our
    // own CSV of them.
    Fuzzstod::krav(Csv::läs(Csv::skriv(l.poster)).poster == l.poster);
    return 0;
}
