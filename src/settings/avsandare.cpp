/*
 * Loads and stores the sender through one table of key and member pairs, so a field added to the
 * table is both read and saved.
 */
#include "settings/avsandare.h"

#include "platform/plattform.h"
#include "settings/core/installningsvarden.h"

namespace {

const QString Sektion = QStringLiteral("Avsändare");

// The keys in the order of the sender's boxes.
// clang-format off
const struct {
    // The stored key and the member can differ in name: "Postnummer" goes with Postnr.
    const char16_t *nyckel;
    QString Avsändare::*fält;
} Nycklar[] = {
    {u"Förnamn", &Avsändare::Förnamn}, {u"Efternamn", &Avsändare::Efternamn}, {u"Adress", &Avsändare::Adress},
    {u"Ort", &Avsändare::Ort},         {u"Postnummer", &Avsändare::Postnr},
};
// clang-format on

} // namespace

Avsändare läsAvsändare(Plattform &plattform) {
    Plattform::Inställningar frågor;
    for (const auto &n : Nycklar)
        frågor.append({QString::fromUtf16(n.nyckel), QString()});
    const QStringList värden = plattform.läsInställningar(Installningsvarden::App, Sektion, frågor);
    Avsändare a;
    // Answers are matched to fields by position; if fewer come back than were asked for, the
    // remaining fields stay empty.
    for (qsizetype i = 0; i < qsizetype(std::size(Nycklar)) && i < värden.size(); ++i)
        a.*Nycklar[i].fält = värden[i];
    return a;
}

bool sparaAvsändare(Plattform &plattform, const Avsändare &a, QString *fel) {
    Plattform::Inställningar värden;
    for (const auto &n : Nycklar)
        värden.append({QString::fromUtf16(n.nyckel), a.*n.fält});
    return plattform.sparaInställningar(Installningsvarden::App, Sektion, värden, fel);
}
