#include "letters/brevmall.h"

#include "letters/core/adresser.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/variabler.h"

#include <optional>

namespace {

// The record behind the selected list item, if an item is selected.
std::optional<Post> valdPost(const Variabler &v, const Listval &lista) {
    const auto nyckel = lista.valdNyckel();
    if (!nyckel)
        return std::nullopt;
    return v.PostLista.post(IndexFranNyckel(*nyckel));
}

void visa(Plattform &plattform, QWidget *ägare, const QString &text) {
    plattform.meddelande(ägare, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

} // namespace

void BrevTillVald(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare) {
    const std::optional<Post> post = valdPost(v, lista);
    if (!post) {
        visa(plattform, ägare, Brevtexter::IngenPost);
        return;
    }
    BrevTill(plattform, v, ägare, *post);
}

void SkickaEmailTillVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    const std::optional<Post> post = valdPost(v, lista);
    if (!post || ärTomt(post->Email)) {
        if (plattform.meddelande(ägare, Brevtexter::IngenEmail, Texter::Programtitel, Plattform::Ikon::Fråga,
                                 Plattform::Knappar::JaNej) == Plattform::Svar::Ja)
            plattform.öppnaUrl(Mailadress(Brevtexter::Platshållare));
        return;
    }
    plattform.öppnaUrl(Mailadress(post->Email));
}

void VisaHemsidaFörVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    if (v.AntalPoster() == 0) {
        visa(plattform, ägare, Texter::MarkeraFörst);
        return;
    }
    const std::optional<Post> post = valdPost(v, lista);
    if (!post || ärTomt(post->Hemsida)) {
        visa(plattform, ägare, Brevtexter::IngenHemsida);
        return;
    }
    if (const auto adress = Hemsideadress(post->Hemsida))
        plattform.öppnaUrl(*adress);
    else
        visa(plattform, ägare, Brevtexter::InteWebbadress + post->Hemsida);
}
