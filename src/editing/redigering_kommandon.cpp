#include "mainwindow/kommandon.h"

#include "mainwindow/interface.h"
#include "editing/laggtill.h"
#include "editing/redigering.h"
#include "editing/redigeringstexter.h"
#include "editing/uppgifter.h"
#include "editing/core/utskrift.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>
#include <optional>

namespace {

// The slot of the selected list item, or nothing after the "select first" message.
std::optional<int> valdPlats(Interface &huvud) {
    const std::optional<QString> nyckel = huvud.valdNyckel();
    if (!nyckel) {
        huvud.p.meddelande(&huvud, Texter::MarkeraFörst, Texter::Programtitel, Plattform::Ikon::Information,
                           Plattform::Knappar::Ok);
        return std::nullopt;
    }
    return IndexFranNyckel(*nyckel);
}

} // namespace

void MnuAdd_Click(Interface &huvud) {
    huvud.v.Redigerar = 0;
    // A full register takes no record: say so before anything is typed.
    if (huvud.v.PostLista.ärFull()) {
        huvud.visaFulltRegister();
        return;
    }
    Läggtill dialog(huvud, &huvud);
    dialog.exec();
}

void MnuÄndra_Click(Interface &huvud) {
    if (const auto plats = valdPlats(huvud))
        RedigeraPost(huvud, *plats, &huvud);
}

void RedigeraPost(Interface &huvud, qint32 index, QWidget *ägare) {
    if (index < 0 || index >= huvud.v.PostLista.antalPlatser())
        return;
    huvud.v.Redigerar = -1;
    huvud.v.RedigeraIndex = index;
    Läggtill dialog(huvud, ägare ? ägare : &huvud);
    dialog.fyll(huvud.v.PostLista.post(index));
    dialog.setWindowTitle(Redigeringstexter::TitelÄndra);
    dialog.exec();
}

void MnuTabort_Click(Interface &huvud) {
    const auto plats = valdPlats(huvud);
    if (!plats)
        return;
    const Post &post = huvud.v.PostLista.post(*plats);
    const QString fråga = Redigeringstexter::FrågaTaBort + post.Efternamn + QLatin1Char(' ') + post.Förnamn +
                          QLatin1Char('?');
    if (huvud.p.meddelande(&huvud, fråga, Redigeringstexter::TitelTaBort, Plattform::Ikon::Fråga,
                           Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return;
    // The slot is freed and its row leaves the list; the detail pane keeps
    // the deleted record's text, and the neighbour in the list becomes the
    // selected item.
    const std::vector<int> ordning = huvud.platserIListordning();
    const auto var = std::find(ordning.begin(), ordning.end(), *plats);
    const int rad = var == ordning.end() ? 0 : int(var - ordning.begin());
    huvud.v.PostLista.taBort(*plats);
    const std::vector<int> kvar = huvud.platserIListordning();
    if (!kvar.empty())
        huvud.väljPlats(kvar[size_t(std::min(rad, int(kvar.size()) - 1))]);
}

void MnuSkrivut_Click(Interface &huvud) {
    if (const auto plats = valdPlats(huvud))
        SkrivUtPost(huvud.p, &huvud, huvud.v.PostLista.post(*plats));
}

void SkrivUtPost(Plattform &plattform, QWidget *ägare, const Post &post) {
    QString fel;
    if (!plattform.skrivUtSida(Utskrift::Rader(post), &fel))
        plattform.meddelande(ägare, Redigeringstexter::UtskriftFel, Texter::Programtitel,
                             Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

void VisaUppgifter(Plattform &plattform, QWidget *ägare, const Post &post) {
    Uppgifter fönster(plattform, ägare);
    fönster.visa(post);
    fönster.exec();
}
