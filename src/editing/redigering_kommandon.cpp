#include "editing/redigering.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"
#include "editing/core/utskrift.h"
#include "editing/laggtill.h"
#include "editing/redigeringstexter.h"
#include "editing/uppgifter.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/variabler.h"
#include "register/visning.h"

#include <algorithm>
#include <optional>

namespace {

// The slot of the selected list item, or nothing after the "select first" message.
std::optional<int> valdPlats(Plattform &plattform, const Listval &lista, QWidget *ägare) {
    const std::optional<QString> nyckel = lista.valdNyckel();
    if (!nyckel) {
        plattform.meddelande(ägare, Texter::MarkeraFörst, Texter::Programtitel, Plattform::Ikon::Information,
                             Plattform::Knappar::Ok);
        return std::nullopt;
    }
    return IndexFranNyckel(*nyckel);
}

} // namespace

void LäggTillPost(Plattform &plattform, Variabler &v, QWidget *ägare) {
    v.Redigerar = 0;
    // A full register takes no record: say so before anything is typed.
    if (v.PostLista.ärFull()) {
        VisaFulltRegister(plattform, ägare);
        return;
    }
    Läggtill dialog(plattform, v, ägare);
    dialog.exec();
}

void ÄndraValdPost(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare) {
    if (const auto plats = valdPlats(plattform, lista, ägare))
        RedigeraPost(plattform, v, *plats, ägare);
}

void RedigeraPost(Plattform &plattform, Variabler &v, qint32 index, QWidget *ägare) {
    if (index < 0 || index >= v.PostLista.antalPlatser())
        return;
    v.Redigerar = -1;
    v.RedigeraIndex = index;
    Läggtill dialog(plattform, v, ägare);
    dialog.fyll(v.PostLista.post(index));
    dialog.setWindowTitle(Redigeringstexter::TitelÄndra);
    dialog.exec();
}

void TaBortValdPost(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare) {
    std::vector<int> platser = lista.markeradePlatser();
    if (platser.size() <= 1) {
        const auto plats = valdPlats(plattform, lista, ägare);
        if (!plats)
            return;
        platser = {*plats};
    }
    QString fråga;
    if (platser.size() == 1) {
        const Post &post = v.PostLista.post(platser.front());
        fråga = Redigeringstexter::FrågaTaBort + post.Efternamn + QLatin1Char(' ') + post.Förnamn + QLatin1Char('?');
    } else {
        QStringList namn;
        for (size_t i = 0; i < std::min<size_t>(3, platser.size()); ++i) {
            const Post &post = v.PostLista.post(platser[i]);
            namn << Visning::kopia(post.Efternamn + QLatin1Char(' ') + post.Förnamn, 40);
        }
        fråga = Redigeringstexter::FrågaTaBortFlera(namn, qsizetype(platser.size()));
    }
    const QString &titel = platser.size() == 1 ? Redigeringstexter::TitelTaBort : Redigeringstexter::TitelTaBortFlera;
    if (plattform.meddelande(ägare, fråga, titel, Plattform::Ikon::Fråga, Plattform::Knappar::JaNej) !=
        Plattform::Svar::Ja)
        return;
    // The slots are freed and their rows leave the list; the detail pane
    // keeps the text it shows, and the record that comes to stand where the
    // first deleted one stood becomes the selected item.
    const std::vector<int> ordning = lista.synligaPlatser();
    const auto var = std::find_first_of(ordning.begin(), ordning.end(), platser.begin(), platser.end());
    const int rad = var == ordning.end() ? 0 : int(var - ordning.begin());
    // One selected item while the rows go: a selection of many rows would be
    // split anew at every row removed, which grows with the square of the rows.
    if (platser.size() > 1)
        lista.väljPlats(platser.front());
    TaBortPoster(v, platser);
    const std::vector<int> kvar = lista.synligaPlatser();
    if (!kvar.empty())
        lista.väljPlats(kvar[size_t(std::min(rad, int(kvar.size()) - 1))]);
}

void TaBortPoster(Variabler &v, const std::vector<int> &platser) {
    // All at once, as one change of the list and one step to undo.
    Angring::Läge före = Angring::läge(v.PostLista, platser);
    v.PostLista.taBortAlla(platser);
    Angring::ändra(v.PostLista, Angringstexter::Borttagning, std::move(före));
}

void SkrivUtValdPost(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    if (const auto plats = valdPlats(plattform, lista, ägare))
        SkrivUtPost(plattform, ägare, v.PostLista.post(*plats));
}

void SkrivUtPost(Plattform &plattform, QWidget *ägare, const Post &post) {
    QString fel;
    if (!plattform.skrivUtSida(Utskrift::Rader(post), &fel))
        plattform.meddelande(ägare, Redigeringstexter::UtskriftFel, Texter::Programtitel, Plattform::Ikon::Information,
                             Plattform::Knappar::Ok);
}

void VisaUppgifter(Plattform &plattform, QWidget *ägare, const Post &post) {
    Uppgifter fönster(plattform, ägare);
    fönster.visa(post);
    fönster.exec();
}

void VisaFulltRegister(Plattform &plattform, QWidget *ägare) {
    plattform.meddelande(ägare, Texter::RegistretFullt, Texter::Programtitel, Plattform::Ikon::Information,
                         Plattform::Knappar::Ok);
}
