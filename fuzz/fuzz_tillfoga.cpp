// Two server cards of one person folded into one, as the sync does for merged
// records: the kept card, then (after a zero byte) the merged one. The card
// that comes back reads as one card, shows the same record and UID as the
// kept card, and folding the same card in again adds nothing.
#include "fuzzstod.h"
#include "kontakter/core/vcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16)
        return 0;
    const QByteArray in = Fuzzstod::bytes(data, size);
    const qsizetype noll = in.indexOf('\0');
    const QByteArray behållet = noll < 0 ? in : in.left(noll);
    const QByteArray annat = noll < 0 ? QByteArray() : in.mid(noll + 1);
    const Vcard::Läsning läst = Vcard::läs(behållet);
    const std::optional<QByteArray> ut = Vcard::tillfoga(behållet, annat);
    Fuzzstod::krav(ut.has_value() == !läst.kort.empty());
    if (!ut || !läst.fel.isEmpty())
        return 0;
    const Vcard::Läsning igen = Vcard::läs(*ut);
    Fuzzstod::krav(!igen.kort.empty());
    const Vcard::Kort &före = läst.kort.front();
    const Vcard::Kort &efter = igen.kort.front();
    Fuzzstod::krav(efter.uid() == före.uid());
    Fuzzstod::krav(Vcard::sammaFält(Vcard::tillPost(efter, Vcard::Läge::Synk).post,
                                    Vcard::tillPost(före, Vcard::Läge::Synk).post));
    Fuzzstod::krav(Vcard::tillfoga(*ut, annat) == ut);
    return 0;
}
