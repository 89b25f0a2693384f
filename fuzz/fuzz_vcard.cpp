// vCard files from anywhere: the reader never crashes or runs away, every
// card maps to a record the register can store, and a card written back for
// the record it maps to is the card itself.
#include "fuzzstod.h"
#include "kontakter/core/vcard.h"
#include "register/registerfil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Vcard::Gränser gränser;
    gränser.maxFil = 1 << 20;
    gränser.maxRad = 1 << 16;
    gränser.maxKort = 64;
    gränser.maxEgenskaper = 256;
    const QByteArray bytes = Fuzzstod::bytes(data, size);
    const Vcard::Läsning l = Vcard::läs(bytes, gränser);
    Fuzzstod::krav(l.kort.size() <= size_t(gränser.maxKort));
    for (const Vcard::Kort &k : l.kort) {
        for (const Vcard::Läge läge : {Vcard::Läge::Import, Vcard::Läge::Synk}) {
            const Vcard::Tolkning t = Vcard::tillPost(k, läge);
            QByteArray ut;
            Fuzzstod::krav(Registerfil::kodaPost(t.post, ut));
        }
        const Post post = Vcard::tillPost(k, Vcard::Läge::Synk).post;
        if (const auto igen = Vcard::uppdatera(k.text(), post))
            Fuzzstod::krav(*igen == k.text());
        (void)Vcard::nyttKort(post, QStringLiteral("uid"));
    }
    return 0;
}
