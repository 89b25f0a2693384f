// vCard files from anywhere: the reader never crashes or runs away, every
// card maps to a record the register can store (Windows-1252, no line break,
// notes within their boxes; imported values trimmed, without control characters), our own card for that record reads back to the
// same record, the export's card for it reads as one card again, and a card
// written back for the record it maps to is the card itself.
#include "fuzzstod.h"
#include "kontakter/core/vcard.h"
#include "register/registerfil.h"

namespace {

void prövaPost(const Post &p) {
    QByteArray ut;
    Fuzzstod::krav(Registerfil::kodaPost(p, ut));
    for (Fält f : FilOrdning)
        Fuzzstod::krav(!(p.*f).isEmpty() && !(p.*f).contains(u'\r') && !(p.*f).contains(u'\n'));
    Fuzzstod::krav(p.Notering1.size() <= Vcard::MaxNotering && p.Notering2.size() <= Vcard::MaxNotering);
}

} // namespace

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
        const Post importerad = Vcard::tillPost(k, Vcard::Läge::Import).post;
        prövaPost(importerad);
        // An import stores its values trimmed and without control characters.
        for (Fält f : FilOrdning) {
            Fuzzstod::krav(importerad.*f == (importerad.*f).trimmed());
            for (QChar c : importerad.*f)
                Fuzzstod::krav(c.category() != QChar::Other_Control);
        }
        const Post post = Vcard::tillPost(k, Vcard::Läge::Synk).post;
        prövaPost(post);

        const Vcard::Läsning igen = Vcard::läs(Vcard::nyttKort(importerad, QStringLiteral("uid")));
        Fuzzstod::krav(igen.kort.size() == 1 &&
                       Vcard::sammaFält(Vcard::tillPost(igen.kort.front(), Vcard::Läge::Import).post, importerad));

        // The export (which writes the lines made of BDAY, ORG, TITLE, ROLE
        // and NICKNAME back as those properties) gives one card that imports
        // as a record the register can store.
        QByteArray export_;
        Vcard::läggTillKort(export_, importerad, QStringLiteral("uid"), QDate(2027, 1, 4));
        const Vcard::Läsning exporterad = Vcard::läs(export_);
        Fuzzstod::krav(exporterad.kort.size() == 1 && exporterad.fel.isEmpty());
        prövaPost(Vcard::tillPost(exporterad.kort.front(), Vcard::Läge::Import).post);

        if (const auto tillbaka = Vcard::uppdatera(k.text(), post))
            Fuzzstod::krav(*tillbaka == k.text());
    }
    return 0;
}
