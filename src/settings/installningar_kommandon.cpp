#include "settings/installningar.h"
#include "settings/core/installningsvarden.h"
#include "mainwindow/interface.h"
#include "mainwindow/kommandon.h"
#include "settings/utseende.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QTreeView>

using namespace Installningsvarden;

void MnuInställningar_Click(Interface &huvud) {
    Inställningar fönster(huvud);
    fönster.exec();
}

void LasInstallningar(Interface &huvud) {
    const Värden v = läsAlla(
        [&huvud](const QString &nyckel, const QString &standard) {
            return huvud.p.läsInställning(App, Sektion, nyckel, standard);
        },
        QLocale());

    Utseende::Typsnitt t;
    t.fet = v.Fontbold;
    t.kursiv = v.Fontitalic;
    t.namn = v.Fontnamn;
    t.storlek = v.Fontsize;
    t.genomstruken = v.Fontgenom;
    t.understruken = v.Fontunder;
    Utseende::sättListansTypsnitt(huvud, t);
    Utseende::sättListansFärger(huvud, v.Fontfärg, v.Fontbak);
    Utseende::sättDetaljFet(huvud, v.Textfet);
    Utseende::sättDetaljfärger(huvud, v.Textfärg, v.Textbakgrund);
    huvud.v.Favorit = v.Favorit;
    huvud.v.Brevprogram = v.Brevprogram;
    huvud.v.HTMLMapp = v.HTMLMapp;
}

void SparaInstallningar(Interface &huvud) {
    const Utseende::Typsnitt t = Utseende::frånFont(huvud.Lista->font());
    Värden v;
    v.Fontbold = t.fet;
    v.Fontitalic = t.kursiv;
    v.Fontnamn = t.namn;
    v.Fontsize = t.storlek;
    v.Fontgenom = t.genomstruken;
    v.Fontunder = t.understruken;
    v.Fontfärg = huvud.v.ListaTextfärg;
    v.Fontbak = huvud.v.ListaBakgrund;
    v.Textfärg = huvud.v.TextRightTextfärg;
    v.Textbakgrund = huvud.v.TextRightBakgrund;
    v.Textfet = huvud.TextRight->font().bold();
    v.Favorit = huvud.v.Favorit;
    v.Brevprogram = huvud.v.Brevprogram;
    v.HTMLMapp = huvud.v.HTMLMapp;
    skrivAlla(
        [&huvud](const QString &nyckel, const QString &text) {
            huvud.p.sparaInställning(App, Sektion, nyckel, text);
        },
        v, QLocale());
}

void RegistreraFiltyp(Plattform &plattform, const QString &programSökväg, const QString &ändelse,
                      const QString &visningstext, const QString &typnamn) {
    plattform.registreraFiltyp(programSökväg, ändelse, visningstext, typnamn);
}
