#include "settings/installningar.h"
#include "settings/core/installningsvarden.h"
#include "mainwindow/interface.h"
#include "mainwindow/kommandon.h"
#include "settings/utseende.h"
#include "register/texter.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QTreeView>

using namespace Installningsvarden;

namespace Installningstexter {
const QString KundeInteSparas =
    QStringLiteral("Inställningarna kunde inte sparas. Typsnitt, färger, favoritregister, brevprogram och "
                   "HTML-mapp blir som de var förra gången nästa gång programmet startar.\r\n"
                   "Kontrollera att det finns plats på disken och att du får skriva i inställningsmappen.");
const QString Orsak = QStringLiteral("Orsak: ");
} // namespace Installningstexter

void MnuInställningar_Click(Interface &huvud) {
    Inställningar fönster(huvud);
    fönster.exec();
}

void LasInstallningar(Interface &huvud) {
    // The store is read once, for every key in the reading order.
    Plattform::Inställningar nycklar;
    for (const Installningsvarden::Nyckel &n : läsordning())
        nycklar.push_back({n.Namn(), n.Standard()});
    const QStringList texter = huvud.p.läsInställningar(App, Sektion, nycklar);
    qsizetype nästa = 0;
    const Värden v = läsAlla(
        [&](const QString &, const QString &standard) { return nästa < texter.size() ? texter[nästa++] : standard; },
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
    // Every key in one write of the store; a store that could not be written
    // is said once, as the program ends.
    Plattform::Inställningar värden;
    skrivAlla([&värden](const QString &nyckel, const QString &text) { värden.push_back({nyckel, text}); }, v,
              QLocale());
    QString fel;
    if (!huvud.p.sparaInställningar(App, Sektion, värden, &fel)) {
        QString text = Installningstexter::KundeInteSparas;
        if (!fel.isEmpty())
            text += QStringLiteral("\r\n\r\n") + Installningstexter::Orsak + fel;
        huvud.p.meddelande(&huvud, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    }
}

void RegistreraFiltyp(Plattform &plattform, const QString &programSökväg, const QString &ändelse,
                      const QString &visningstext, const QString &typnamn) {
    plattform.registreraFiltyp(programSökväg, ändelse, visningstext, typnamn);
}
