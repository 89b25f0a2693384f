#include "settings/installningar.h"

#include "platform/plattform.h"
#include "register/variabler.h"
#include "settings/core/installningsvarden.h"

#include <QLocale>

using namespace Installningsvarden;

void VisaInställningar(Plattform &plattform, Variabler &v, std::function<void()> tillämpa, QWidget *ägare) {
    Inställningar fönster(plattform, v, std::move(tillämpa), ägare);
    fönster.exec();
}

void LasInstallningar(Plattform &plattform, Variabler &v) {
    const Värden lagrat = läsAlla(
        [&plattform](const QString &nyckel, const QString &standard) {
            return plattform.läsInställning(App, Sektion, nyckel, standard);
        },
        QLocale());

    Typsnitt &t = v.ListaTypsnitt;
    t.fet = lagrat.Fontbold;
    t.kursiv = lagrat.Fontitalic;
    t.namn = lagrat.Fontnamn;
    t.storlek = lagrat.Fontsize;
    t.genomstruken = lagrat.Fontgenom;
    t.understruken = lagrat.Fontunder;
    v.ListaTextfärg = lagrat.Fontfärg;
    v.ListaBakgrund = lagrat.Fontbak;
    v.TextRightFet = lagrat.Textfet;
    v.TextRightTextfärg = lagrat.Textfärg;
    v.TextRightBakgrund = lagrat.Textbakgrund;
    v.Favorit = lagrat.Favorit;
    v.Brevprogram = lagrat.Brevprogram;
    v.HTMLMapp = lagrat.HTMLMapp;
}

void SparaInstallningar(Plattform &plattform, const Variabler &v) {
    const Typsnitt &t = v.ListaTypsnitt;
    Värden ut;
    ut.Fontbold = t.fet;
    ut.Fontitalic = t.kursiv;
    ut.Fontnamn = t.namn;
    ut.Fontsize = t.storlek;
    ut.Fontgenom = t.genomstruken;
    ut.Fontunder = t.understruken;
    ut.Fontfärg = v.ListaTextfärg;
    ut.Fontbak = v.ListaBakgrund;
    ut.Textfärg = v.TextRightTextfärg;
    ut.Textbakgrund = v.TextRightBakgrund;
    ut.Textfet = v.TextRightFet;
    ut.Favorit = v.Favorit;
    ut.Brevprogram = v.Brevprogram;
    ut.HTMLMapp = v.HTMLMapp;
    skrivAlla(
        [&plattform](const QString &nyckel, const QString &text) {
            plattform.sparaInställning(App, Sektion, nyckel, text);
        },
        ut, QLocale());
}
