#include "settings/installningar.h"

#include "platform/plattform.h"
#include "register/texter.h"
#include "register/variabler.h"
#include "settings/core/installningsvarden.h"

#include <QLocale>

using namespace Installningsvarden;

namespace Installningstexter {
const QString KundeInteSparas =
    QStringLiteral("Inställningarna kunde inte sparas. Typsnitt, färger, favoritregister, brevprogram och "
                   "HTML-mapp blir som de var förra gången nästa gång programmet startar.\r\n"
                   "Kontrollera att det finns plats på disken och att du får skriva i inställningsmappen.");
const QString Orsak = QStringLiteral("Orsak: ");
} // namespace Installningstexter

void VisaInställningar(Plattform &plattform, Variabler &v, std::function<void()> tillämpa, QWidget *ägare) {
    Inställningar fönster(plattform, v, std::move(tillämpa), ägare);
    fönster.exec();
}

void LasInstallningar(Plattform &plattform, Variabler &v) {
    // The store is read once, for every key in the reading order.
    Plattform::Inställningar nycklar;
    for (const Installningsvarden::Nyckel &n : läsordning())
        nycklar.push_back({n.Namn(), n.Standard()});
    const QStringList texter = plattform.läsInställningar(App, Sektion, nycklar);
    qsizetype nästa = 0;
    const Värden lagrat = läsAlla(
        [&](const QString &, const QString &standard) { return nästa < texter.size() ? texter[nästa++] : standard; },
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

void SparaInstallningar(Plattform &plattform, const Variabler &v, QWidget *ägare) {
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
    // Every key in one write of the store; a store that could not be written
    // is said once, as the program ends.
    Plattform::Inställningar värden;
    skrivAlla([&värden](const QString &nyckel, const QString &text) { värden.push_back({nyckel, text}); }, ut,
              QLocale());
    QString fel;
    if (!plattform.sparaInställningar(App, Sektion, värden, &fel)) {
        QString text = Installningstexter::KundeInteSparas;
        if (!fel.isEmpty())
            text += QStringLiteral("\r\n\r\n") + Installningstexter::Orsak + fel;
        plattform.meddelande(ägare, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    }
}
