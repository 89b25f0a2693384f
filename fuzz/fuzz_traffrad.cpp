// The line of a record in the search and import lists, and the display copy
// every view shows: one line, of a length a person can read, whatever the names.
#include "fuzzstod.h"
#include "register/visning.h"
#include "search/core/traffrad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList t = Fuzzstod::texter(data, size, 2);
    const QString rad = Träffrad(t[0], t[1]);
    Fuzzstod::krav(!rad.contains(u'\r') && !rad.contains(u'\n'));
    Fuzzstod::krav(rad.size() <= Traffrad::Kolumnbredd + Visning::StörstaLängd + 1);
    Fuzzstod::krav(rad.size() >= Traffrad::Kolumnbredd);
    Fuzzstod::krav(rad.at(Traffrad::Kolumnbredd - 1) == u' ' || t[0].size() < Traffrad::Kolumnbredd);
    for (const qsizetype max : {qsizetype(0), qsizetype(1), qsizetype(7), Visning::StörstaLängd}) {
        const QString kopia = Visning::kopia(t[0], max);
        Fuzzstod::krav(kopia.size() <= max + 1);
        Fuzzstod::krav(!kopia.contains(u'\r') && !kopia.contains(u'\n'));
        // A text that shows as it is is shown as it is; any other is shortened or marked.
        if (Visning::visasSomDenÄr(t[0], max))
            Fuzzstod::krav(kopia == t[0]);
        else
            Fuzzstod::krav(kopia.endsWith(QChar(Visning::Utelämnat)) || kopia.size() <= max);
    }
    return 0;
}
