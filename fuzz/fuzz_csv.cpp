// Feeds any bytes to the CSV reader: no crash, hang or unbounded growth;
// every record can be stored in the register; and our own CSV of the records
// reads back to the same records.
#include "kontakter/core/csv.h"
#include "register/cp1252.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Csv::Gränser g;
    g.maxRad = 1 << 16;
    g.maxPoster = 256;
    g.maxKolumner = 256;
    const Csv::Läsning l = Csv::läs(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), g);
    if (l.poster.size() > 256 || l.ersatt.size() != l.poster.size() || l.utanPlats.size() != l.poster.size())
        std::abort();
    std::vector<Post> medText;
    for (const Post &p : l.poster) {
        bool tom = true;
        for (Fält f : FilOrdning) {
            const QString &v = p.*f;
            if (v.isEmpty() || Cp1252::förstaOkodbara(v) >= 0 || v.contains(u'\r') || v.contains(u'\n'))
                std::abort();
            tom = tom && ärTomt(v);
        }
        if (p.Notering1.size() > 1000 || p.Notering2.size() > 1000)
            std::abort();
        // A record without any value is an empty row, which a reader skips.
        if (!tom)
            medText.push_back(p);
    }
    const Csv::Läsning igen = Csv::läs(Csv::skriv(medText));
    if (igen.poster != medText)
        std::abort();
    return 0;
}
