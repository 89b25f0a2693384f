// Feeds any bytes to the vCard reader and both mappings: no crash, hang or
// unbounded growth; every record it makes can be stored in the register; and
// what we write for that record reads back to the same record.
#include "kontakter/core/vcard.h"
#include "register/cp1252.h"

#include <cstdint>
#include <cstdlib>

namespace {

void prövaPost(const Post &p) {
    for (Fält f : FilOrdning) {
        const QString &v = p.*f;
        if (v.isEmpty() || Cp1252::förstaOkodbara(v) >= 0 || v.contains(u'\r') || v.contains(u'\n'))
            std::abort();
    }
    if (p.Notering1.size() > Vcard::MaxNotering || p.Notering2.size() > Vcard::MaxNotering)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Vcard::Gränser g;
    g.maxRad = 1 << 16;
    g.maxKort = 64;
    g.maxEgenskaper = 256;
    const Vcard::Läsning l = Vcard::läs(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), g);
    if (l.kort.size() > 64)
        std::abort();
    for (const Vcard::Kort &k : l.kort) {
        const Post importerad = Vcard::tillPost(k, Vcard::Läge::Import).post;
        prövaPost(importerad);
        const Post synk = Vcard::tillPost(k, Vcard::Läge::Synk).post;
        prövaPost(synk);

        // Our card for the record reads back to the same 17 fields.
        const QByteArray ny = Vcard::nyttKort(importerad, QStringLiteral("uid"));
        const Vcard::Läsning igen = Vcard::läs(ny);
        if (igen.kort.size() != 1 || !Vcard::sammaFält(Vcard::tillPost(igen.kort.front(), Vcard::Läge::Import).post, importerad))
            std::abort();

        // An update with what the card already maps to changes no byte.
        const QByteArray text = k.text();
        const Vcard::Läsning egen = Vcard::läs(text, g);
        if (egen.kort.size() == 1) {
            const Post p = Vcard::tillPost(egen.kort.front(), Vcard::Läge::Synk).post;
            const auto u = Vcard::uppdatera(text, p);
            if (!u || *u != text)
                std::abort();
        }
    }
    return 0;
}
