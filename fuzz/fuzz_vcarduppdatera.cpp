// A server's card written back with a changed record, as the sync sends a
// record changed here: the card and the changed fields both come from the
// input (the card, then up to 17 field values in the register's line order,
// cut at zero bytes; an empty one keeps the card's value, "-" empties it).
// The card that comes back reads as one card, maps to the record that was
// written (a field emptied may show the card's next value of its kind),
// keeps its UID, and written back once more is the same bytes.
#include "fuzzstod.h"
#include "kontakter/core/noteringar.h"
#include "kontakter/core/teckenbyte.h"
#include "kontakter/core/vcard.h"
#include "register/registerfil.h"
#include "synk/kort.h"

namespace {

// A value as the register holds it: one line, Windows-1252, no control
// characters (neither a box nor an import lets one in), "-" for none.
QString fältvärde(const QByteArray &bytes, qsizetype max) {
    QString v = Teckenbyte::tillCp1252(Noteringar::enRad(QString::fromUtf8(bytes))).text;
    v.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    v = v.left(max);
    return v.isEmpty() ? Tomt() : v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16)
        return 0;
    const QList<QByteArray> delar = Fuzzstod::bytes(data, size).split('\0');
    const QByteArray &kort = delar.front();
    QString uid;
    const std::optional<Post> server = Synk::Kort::tillPost(kort, &uid);
    if (!server)
        return 0;
    Post ändrad = *server;
    for (int i = 0; i < AntalFält && i + 1 < delar.size(); ++i) {
        const QByteArray &värde = delar[i + 1];
        if (värde.isEmpty())
            continue;
        const Fält f = FilOrdning[size_t(i)];
        const bool notering = f == &Post::Notering1 || f == &Post::Notering2;
        ändrad.*f = värde == "-" ? Tomt() : fältvärde(värde, notering ? Vcard::MaxNotering : 255);
    }
    QByteArray ut;
    if (!Registerfil::kodaPost(ändrad, ut))
        return 0;

    const QByteArray skickat = Synk::Kort::uppdatera(kort, ändrad);
    QString uidIgen;
    const std::optional<Post> igen = Synk::Kort::tillPost(skickat, &uidIgen);
    Fuzzstod::krav(igen.has_value());
    // Every field comes back as written, but for one the user emptied: a card
    // with several values of its kind (two e-mail addresses, two fax numbers)
    // then shows its next one there, which the card held already (read, as
    // the reader reads, from lines the fuzzer mangles). Nothing is lost, and
    // that value is not checked here.
    for (const Fält f : FilOrdning)
        if (!ärTomt(ändrad.*f))
            Fuzzstod::krav((*igen).*f == ändrad.*f);
    Fuzzstod::krav(uidIgen == uid);
    // Unchanged, the card comes back byte for byte.
    if (Vcard::sammaFält(*igen, ändrad))
        Fuzzstod::krav(Synk::Kort::uppdatera(skickat, ändrad) == skickat);
    if (Vcard::sammaFält(ändrad, *server))
        Fuzzstod::krav(skickat == kort);
    return 0;
}
