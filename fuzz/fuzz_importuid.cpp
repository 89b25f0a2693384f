// The file of imported cards' UIDs from any disk: the reader never crashes,
// gives UIDs only to records of the register, each with its fields as the
// entry says when the file is another one, and what it gives, written and read
// back, is the same, so the UIDs survive every save and reopen unchanged.
#include "fuzzstod.h"
#include "kontakter/core/importuid.h"
#include "kontakter/core/vcard.h"
#include "register/posttabell.h"

namespace {

// The register just read: 16 records, some deleted since, so that places
// without a record are met too.
const RecordTable &tabell() {
    static RecordTable *t = [] {
        auto *ny = new RecordTable;
        std::vector<Post> poster;
        for (int i = 0; i < 16; ++i) {
            Post p;
            for (Fält f : FilOrdning)
                p.*f = Tomt();
            p.Efternamn = QStringLiteral("Efternamn%1").arg(i % 5);
            p.Förnamn = QStringLiteral("Förnamn");
            p.Mobil = QStringLiteral("070-%1").arg(i);
            poster.push_back(p);
        }
        ny->läsIn(poster);
        ny->markeraSparad();
        for (int plats : {3, 9})
            ny->taBort(plats);
        return ny;
    }();
    return *t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const RecordTable &t = tabell();
    const QString registret = QStringLiteral("/hem/anna/adresser.rgr");
    const QByteArray json = Fuzzstod::bytes(data, size);
    for (const QByteArray &hash : {QByteArray("0123abcd"), QByteArray("annan")}) {
        const QHash<PostId, QString> första = Importuid::frånJson(json, registret, hash, t);
        for (auto it = första.cbegin(); it != första.cend(); ++it) {
            Fuzzstod::krav(!it.value().isEmpty() && t.platsFörId(it.key()) >= 0);
            Fuzzstod::krav(t.positionFörId(it.key()) >= 0);
        }
        const QByteArray text = Importuid::tillJson(registret, hash, första, t);
        Fuzzstod::krav(Importuid::frånJson(text, registret, hash, t) == första);
        // Read with another file, every entry of a record whose fields are unchanged stands.
        Fuzzstod::krav(Importuid::frånJson(text, registret, "ny", t) == första);
        Fuzzstod::krav(Importuid::frånJson(text, QStringLiteral("/annan.rgr"), hash, t).isEmpty());
    }
    return 0;
}
