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

namespace {

// The stored values and the globals they stand for, one pair a line, copied
// to the globals when the store is read and from them when it is written.
template <bool TillGlobalerna, typename Lagrat, typename Globaler> void överför(Lagrat &lagrat, Globaler &v) {
    const auto par = [](auto &l, auto &g) {
        if constexpr (TillGlobalerna)
            g = l;
        else
            l = g;
    };
    par(lagrat.Fontbold, v.ListaTypsnitt.fet);
    par(lagrat.Fontitalic, v.ListaTypsnitt.kursiv);
    par(lagrat.Fontnamn, v.ListaTypsnitt.namn);
    par(lagrat.Fontsize, v.ListaTypsnitt.storlek);
    par(lagrat.Fontgenom, v.ListaTypsnitt.genomstruken);
    par(lagrat.Fontunder, v.ListaTypsnitt.understruken);
    par(lagrat.Fontfärg, v.ListaTextfärg);
    par(lagrat.Fontbak, v.ListaBakgrund);
    par(lagrat.Textfet, v.TextRightFet);
    par(lagrat.Textfärg, v.TextRightTextfärg);
    par(lagrat.Textbakgrund, v.TextRightBakgrund);
    par(lagrat.Favorit, v.Favorit);
    par(lagrat.Brevprogram, v.Brevprogram);
    par(lagrat.HTMLMapp, v.HTMLMapp);
}

} // namespace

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

    överför<true>(lagrat, v);
}

void SparaInstallningar(Plattform &plattform, const Variabler &v, QWidget *ägare) {
    Värden ut;
    överför<false>(ut, v);
    // Every key in one write of the store; a store that could not be written
    // is said once, as the program ends.
    Plattform::Inställningar värden;
    skrivAlla(
        [&värden](const QString &nyckel, const QString &text) {
            värden.push_back({nyckel, text});
        },
        ut, QLocale());
    QString fel;
    if (!plattform.sparaInställningar(App, Sektion, värden, &fel)) {
        QString text = Installningstexter::KundeInteSparas;
        if (!fel.isEmpty())
            text += QStringLiteral("\r\n\r\n") + Installningstexter::Orsak + fel;
        plattform.meddelande(ägare, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    }
}
