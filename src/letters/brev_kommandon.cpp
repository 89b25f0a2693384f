#include "letters/core/adresser.h"
#include "letters/brevmall.h"
#include "mainwindow/interface.h"
#include "mainwindow/kommandon.h"
#include "register/texter.h"

namespace {

// The record behind the selected list item, if an item is selected.
const Post *valdPost(Interface &huvud) {
    const auto nyckel = huvud.valdNyckel();
    if (!nyckel)
        return nullptr;
    return &huvud.v.PostLista.post(IndexFranNyckel(*nyckel));
}

void visa(Interface &huvud, const QString &text) {
    huvud.p.meddelande(&huvud, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

} // namespace

void MnuBrevmall_Click(Interface &huvud) {
    const Post *post = valdPost(huvud);
    if (!post) {
        visa(huvud, Brevtexter::IngenPost);
        return;
    }
    BrevTill(huvud.p, huvud.v, &huvud, *post);
}

void MnuSkickaEmail_Click(Interface &huvud) {
    const Post *post = valdPost(huvud);
    if (!post || ärTomt(post->Email)) {
        if (huvud.p.meddelande(&huvud, Brevtexter::IngenEmail, Texter::Programtitel, Plattform::Ikon::Fråga,
                               Plattform::Knappar::JaNej) == Plattform::Svar::Ja)
            huvud.p.öppnaUrl(Mailadress(Brevtexter::Platshållare));
        return;
    }
    huvud.p.öppnaUrl(Mailadress(post->Email));
}

void MnuVisaHemsida_Click(Interface &huvud) {
    if (huvud.v.AntalPoster() == 0) {
        visa(huvud, Texter::MarkeraFörst);
        return;
    }
    const Post *post = valdPost(huvud);
    if (!post || ärTomt(post->Hemsida)) {
        visa(huvud, Brevtexter::IngenHemsida);
        return;
    }
    if (const auto adress = Hemsideadress(post->Hemsida))
        huvud.p.öppnaUrl(*adress);
    else
        visa(huvud, Brevtexter::InteWebbadress + post->Hemsida);
}
