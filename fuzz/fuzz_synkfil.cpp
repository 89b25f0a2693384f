// The sync state file from any disk: the reader never crashes, and the state
// it gives, written and read back, is the same state (the same binding, token,
// cards, pairs and merge marks), so a state survives every save and reopen unchanged.
#include "fuzzstod.h"
#include "synk/tillstand.h"
#include "synk/upptackt.h"

namespace {

// The register just read holds 64 records; the record at place p has id 1000 + p.
constexpr int Poster = 64;
constexpr PostId Bas = 1000;

PostId idFör(int position) { return position >= 0 && position < Poster ? Bas + PostId(position) : 0; }
int positionFör(PostId id) { return id >= Bas && id < Bas + Poster ? int(id - Bas) : -1; }

bool lika(const Synk::Kortpost &a, const Synk::Kortpost &b) {
    return a.post == b.post && a.href == b.href && a.etag == b.etag && a.uid == b.uid && a.hash == b.hash &&
           a.kort == b.kort && a.oläslig == b.oläslig && a.sammanslagenMed == b.sammanslagenMed;
}

bool lika(const Synk::Synktillstånd &a, const Synk::Synktillstånd &b) {
    if (a.bindning.server != b.bindning.server || a.bindning.adressbok != b.bindning.adressbok ||
        a.bindning.namn != b.bindning.namn || a.bindning.användare != b.bindning.användare ||
        a.bindning.okrypteratTillåtet != b.bindning.okrypteratTillåtet || a.synkToken != b.synkToken ||
        a.ctag != b.ctag || a.parad != b.parad || a.kort.size() != b.kort.size())
        return false;
    for (size_t i = 0; i < a.kort.size(); ++i)
        if (!lika(a.kort[i], b.kort[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString sökväg = QStringLiteral("fuzz-register.rgr");
    const QByteArray hash = "0123abcd";
    const auto första = Synk::Synkfil::frånJson(Fuzzstod::bytes(data, size), sökväg, hash, idFör);
    if (!första)
        return 0;
    // No address the state keeps carries a password.
    Fuzzstod::krav(första->bindning.adressbok.userInfo().isEmpty());
    Fuzzstod::krav(Synk::utanInloggning(första->bindning.server) == första->bindning.server);
    for (const Synk::Kortpost &k : första->kort) {
        Fuzzstod::krav(!k.href.isEmpty());
        Fuzzstod::krav(k.post == 0 || (första->parad && positionFör(k.post) >= 0));
        Fuzzstod::krav(k.sammanslagenMed == 0 || (första->parad && positionFör(k.sammanslagenMed) >= 0));
    }
    const QByteArray json = Synk::Synkfil::tillJson(*första, sökväg, hash, positionFör);
    const auto andra = Synk::Synkfil::frånJson(json, sökväg, hash, idFör);
    Fuzzstod::krav(andra && lika(*första, *andra));
    Fuzzstod::krav(Synk::Synkfil::tillJson(*andra, sökväg, hash, positionFör) == json);
    return 0;
}
