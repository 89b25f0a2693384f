#include "synkfonster/synkfonster.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"
#include "grund/logg.h"
#include "platform/plattform.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "register/variabler.h"
#include "synk/hemlighet.h"
#include "synk/motor.h"
#include "synk/tillstand.h"
#include "synkfonster/bakgrund.h"
#include "synkfonster/synkdialog.h"
#include "synkfonster/synkning.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>

namespace Synkning {

Läge &läge() {
    static Läge l;
    return l;
}

namespace {

// Undoing a sync is of this register, not of the other devices. What the
// sync brought in from the server (a new record, a changed one) counts as not
// yet fetched: those cards go back to what the state held before the sync (a
// new one is forgotten) and the next sync lists the whole book, so it fetches
// them again instead of deleting them there. A record the sync deleted
// because the server had deleted it comes back with its id and gets back the
// card it had (its photo and the properties the register has no field for),
// counted as changed here; a change wins over a deletion, so the next sync
// makes the card again. Doing the step again puts back the state the sync left.
struct Kortåterställning {
    std::vector<Synk::Kortpost>
        förra; // the cards as before the sync: of the records it changed or deleted, and those it paired anew
    QSet<PostId> berörda;                      // the records the sync made, changed or deleted
    QSet<PostId> borttagna;                    // those it deleted
    std::optional<Synk::Synktillstånd> efter;  // the state as the undo found it, for the redo
    std::optional<Synk::Synktillstånd> ångrat; // the state the undo left

    static bool samma(const Synk::Synktillstånd &a, const Synk::Synktillstånd &b) {
        if (a.synkToken != b.synkToken || a.parad != b.parad || a.kort.size() != b.kort.size())
            return false;
        for (size_t i = 0; i < a.kort.size(); ++i) {
            const Synk::Kortpost &x = a.kort[i], &y = b.kort[i];
            if (x.href != y.href || x.etag != y.etag || x.hash != y.hash || x.post != y.post || x.väntar != y.väntar ||
                x.sammanslagenMed != y.sammanslagenMed)
                return false;
        }
        return true;
    }

    void operator()(RecordTable &tabell, bool ångrad) {
        auto &t = läge().tillstånd;
        if (!t)
            return;
        if (!ångrad) {
            // Done again: the state the sync left, unless a sync that changed
            // nothing here has run since the undo. Then the state is that
            // sync's, and the records the step puts back are changes of the
            // user's that the next sync sends.
            if (efter && ångrat && samma(*t, *ångrat))
                *t = std::move(*efter);
            efter.reset();
            ångrat.reset();
            return;
        }
        efter = *t;
        QSet<QString> ersatta;
        for (const Synk::Kortpost &k : förra)
            ersatta.insert(k.href);
        // A record counted as changed here (its card's hash cleared: brought
        // back by a later undo, kept at the user's word) stays so, whichever
        // version of its card comes back.
        QSet<PostId> ändradeHär;
        for (const Synk::Kortpost &k : t->kort)
            if (k.post != 0 && k.hash.isEmpty())
                ändradeHär.insert(k.post);
        std::erase_if(t->kort, [&](const Synk::Kortpost &k) {
            return (k.post != 0 && berörda.contains(k.post)) || ersatta.contains(k.href);
        });
        QSet<PostId> parade;
        for (const Synk::Kortpost &k : t->kort)
            parade.insert(k.post);
        for (Synk::Kortpost k : förra) {
            if (k.post != 0 && parade.contains(k.post))
                continue; // the record has a card of its own now
            if ((borttagna.contains(k.post) && tabell.platsFörId(k.post) >= 0) || ändradeHär.contains(k.post))
                k.hash.clear();
            parade.insert(k.post);
            t->kort.push_back(std::move(k));
        }
        t->synkToken.clear();
        ångrat = *t;
    }
};

} // namespace

Synk::Synktillstånd tillämpa(RecordTable &tabell, const Synk::Synkresultat &resultat) {
    Synk::Synktillstånd t = resultat.tillstånd;
    // What the slots the sync changes hold now, and the slots that hold an id
    // the sync moves, for the undo step.
    std::vector<int> berörda = resultat.ändradePlatser;
    for (const int plats : resultat.ändradePlatser)
        if (size_t(plats) < resultat.ider.size())
            if (const int förra = tabell.platsFörId(resultat.ider[size_t(plats)]); förra >= 0 && förra != plats)
                berörda.push_back(förra);
    std::sort(berörda.begin(), berörda.end());
    berörda.erase(std::unique(berörda.begin(), berörda.end()), berörda.end());
    Angring::Läge före = Angring::läge(tabell, berörda);
    auto återställning = std::make_shared<Kortåterställning>();

    // The ids the sync handed out are the table's from now on.
    const PostId förstaNya = tabell.nästaId();
    tabell.reserveraIdTill(resultat.nästaId);
    for (const int plats : resultat.ändradePlatser) {
        const Post &p = resultat.platser[size_t(plats)];
        if (p.Aktiv == 0) {
            tabell.taBort(plats);
            continue;
        }
        // The sync works on a copy of the slots, so its slots are the table's;
        // only a slot past the table's end must be made first.
        while (plats >= tabell.antalPlatser())
            if (tabell.LedigPlats() < 0)
                break;
        if (plats >= tabell.antalPlatser())
            continue; // the engine checked the room before; the state then pairs nothing with it
        tabell.sättPost(plats, p, resultat.ider[size_t(plats)]);
    }
    // A card of a record the sync made and the table could not take pairs
    // with nothing. One of a record deleted here keeps its id: ids are never
    // handed out again, and an undo of the deletion brings the record back
    // to its card.
    for (Synk::Kortpost &k : t.kort)
        if (k.post >= förstaNya && tabell.platsFörId(k.post) < 0)
            k.post = 0;
    for (const PostId id : före.ider)
        if (id != 0) {
            återställning->berörda.insert(id);
            if (tabell.platsFörId(id) < 0)
                återställning->borttagna.insert(id);
        }
    for (const int plats : resultat.ändradePlatser)
        if (const PostId id = tabell.id(plats); id != 0)
            återställning->berörda.insert(id);
    QSet<QString> omknutna; // cards the sync paired with a record it made, changed or deleted
    for (const Synk::Kortpost &k : t.kort)
        if (k.post != 0 && återställning->berörda.contains(k.post))
            omknutna.insert(k.href);
    if (const auto &förra = läge().tillstånd) {
        const QSet<PostId> ider(före.ider.begin(), före.ider.end());
        for (const Synk::Kortpost &k : förra->kort)
            if ((k.post != 0 && ider.contains(k.post)) || omknutna.contains(k.href))
                återställning->förra.push_back(k);
    }
    Angring::ändra(tabell, Angringstexter::Synkronisering, std::move(före),
                   [&tabell, återställning](bool ångrad) { (*återställning)(tabell, ångrad); });
    return t;
}

} // namespace Synkning

namespace {

// A password typed in the dialog where no secret store answered: used by the
// sync that follows, then forgotten, so every later sync asks again.
QHash<QString, QString> &minne() {
    static QHash<QString, QString> m;
    return m;
}

QString nyckel(const Synk::Bindning &b) { return Synk::Hemlighet::nyckel(b.användare, b.adressbok.toString()); }

// The password question; nekat when the server refused the password it had.
std::optional<QString> frågaLösenord(QWidget *ägare, const Synk::Bindning &b, bool nekat) {
    QInputDialog fråga(ägare);
    fråga.setObjectName(QStringLiteral("Lösenordsfråga"));
    fråga.setWindowTitle(QStringLiteral("Lösenord"));
    fråga.setLabelText((nekat ? QStringLiteral("Servern godtog inte lösenordet. Lösenord för %1 på %2:")
                              : QStringLiteral("Lösenord för %1 på %2:"))
                           .arg(b.användare, b.adressbok.host()));
    fråga.setTextEchoMode(QLineEdit::Password);
    fråga.setOkButtonText(QStringLiteral("&Ok"));
    fråga.setCancelButtonText(QStringLiteral("&Avbryt"));
    if (fråga.exec() != QDialog::Accepted)
        return std::nullopt;
    return fråga.textValue();
}

std::optional<QString> lösenord(QWidget *ägare, const Synk::Bindning &b) {
    const QString n = nyckel(b);
    if (minne().contains(n))
        return minne().take(n);
    const auto läst = Synk::Hemlighet::läs(n);
    if (läst.utfall == Synk::Hemlighet::Utfall::Ok)
        return läst.lösenord;
    return frågaLösenord(ägare, b, false);
}

// A sync the server refused at its first step, for the credentials: nothing
// of it was applied on either side.
bool nekadInloggning(const Synk::Synkresultat &r) {
    return r.fel && r.fel->nätfel == Synk::Nätfel::Inget && r.fel->status == 401 && r.ändradePlatser.empty() &&
           r.skickade == 0 && r.borttagna == 0;
}

void kvarIMinnet(Plattform &p, QWidget *ägare, const QString &n, const QString &lösen) {
    minne().insert(n, lösen);
    p.meddelande(
        ägare,
        QStringLiteral("Lösenordet sparades inte: lösenordsförvaringen (till exempel GNOME-nyckelring "
                       "eller KWallet) är stängd eller låst, eller nekade programmet att spara det. Programmet "
                       "frågar därför efter lösenordet vid varje synkronisering."),
        Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

// The binding is kept from the moment it is made, before anything is sent: a
// program that ends during the first sync finds it at the next start, and that
// sync pairs the cards already sent with their records by their fields. A
// register with unsaved changes is saved before the sync, which writes the
// state; one without is its file, so the state is written here as a save would
// write it (a new binding unpaired, so the next sync deletes nothing).
void behållBindningen(const Variabler &v) {
    const auto &t = Synkning::läge().tillstånd;
    if (!t || v.AktuellFil.isEmpty() || v.PostLista.ändrad())
        return;
    const std::optional<QByteArray> data = Registerfil::läsBytes(v.AktuellFil);
    if (!data)
        return; // the save after the sync says so if the file is gone
    QString fel;
    const RecordTable &tabell = v.PostLista;
    // The state is tied to this file from now on, also for what the sync notes before its first write.
    Synkning::läge().filhash = Synk::Synkfil::filhash(*data);
    if (!Synk::Synkfil::skriv(
            v.AktuellFil, Synkning::läge().filhash, *t, [&tabell](PostId id) { return tabell.positionFörId(id); },
            &fel))
        qCWarning(loggSynk).noquote() << "kopplingen kunde inte sparas före synkroniseringen:" << fel;
}

// The dialog; false when the user cancelled. A removed binding leaves both sides as they are.
bool visaDialog(Plattform &p, const Variabler &v, const Synkvärd &värd, QWidget *ägare) {
    auto &l = Synkning::läge();
    const Synk::Bindning gammal = l.tillstånd ? l.tillstånd->bindning : Synk::Bindning{};
    QString gammaltLösen;
    if (gammal.finns()) {
        if (const auto läst = Synk::Hemlighet::läs(nyckel(gammal)); läst.utfall == Synk::Hemlighet::Utfall::Ok)
            gammaltLösen = läst.lösenord;
    }
    Synkdialog dialog(p, gammal, gammaltLösen, ägare);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.borttagen()) {
        Synk::Hemlighet::taBort(nyckel(gammal));
        minne().remove(nyckel(gammal));
        l.tillstånd.reset();
        Synk::Synkfil::taBort(v.AktuellFil);
        värd.visaStatus(QStringLiteral("Kopplingen till adressboken är borttagen."));
        return false;
    }
    const Synk::Bindning ny = dialog.bindning();
    if (!l.tillstånd || l.tillstånd->bindning.adressbok != ny.adressbok) {
        // Another address book: what was known of the old one does not apply.
        l.tillstånd = Synk::Synktillstånd{};
    }
    l.tillstånd->bindning = ny;
    behållBindningen(v);
    const QString n = nyckel(ny);
    if (gammal.finns() && nyckel(gammal) != n)
        Synk::Hemlighet::taBort(nyckel(gammal));
    const auto sparat = Synk::Hemlighet::spara(n, dialog.lösenord());
    if (sparat == Synk::Hemlighet::Utfall::Ok)
        minne().remove(n);
    else
        kvarIMinnet(p, ägare, n, dialog.lösenord());
    return true;
}

} // namespace

void SynkRegisterÖppnat(const Variabler &v, const QByteArray &data) {
    auto &l = Synkning::läge();
    l = {};
    // Only a register bound to an address book has a state; the bytes of any
    // other are not hashed.
    if (v.AktuellFil.isEmpty() || !QFileInfo::exists(Synk::Synkfil::sökvägFör(v.AktuellFil)))
        return;
    const RecordTable &tabell = v.PostLista;
    l.filhash = Synk::Synkfil::filhash(data);
    l.tillstånd =
        Synk::Synkfil::läs(v.AktuellFil, l.filhash, [&tabell](int position) { return tabell.idFörPosition(position); });
}

void SynkRegisterSparat(Plattform &p, const Variabler &v, const QByteArray &data, QWidget *ägare) {
    auto &l = Synkning::läge();
    if (!l.tillstånd || !l.tillstånd->bindning.finns())
        return;
    // Save As carries the binding to the new file: the state is written beside the file just saved.
    QString fel;
    const RecordTable &tabell = v.PostLista;
    l.filhash = Synk::Synkfil::filhash(data);
    if (!Synk::Synkfil::skriv(
            v.AktuellFil, l.filhash, *l.tillstånd, [&tabell](PostId id) { return tabell.positionFörId(id); }, &fel))
        p.meddelande(ägare,
                     QStringLiteral("Registret sparades, men synkroniseringens uppgifter kunde inte sparas (%1). "
                                    "Nästa synkronisering jämför därför alla kontakter och tar inte bort något.")
                         .arg(fel),
                     Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

void Synkronisera(Plattform &p, Variabler &v, const Synkvärd &värd, QWidget *ägare) {
    // The register needs a file: the state is tied to it.
    if (v.AktuellFil.isEmpty() && !värd.spara())
        return;
    auto &l = Synkning::läge();
    if (!l.tillstånd || !l.tillstånd->bindning.finns()) {
        if (!visaDialog(p, v, värd, ägare))
            return;
    }
    // Unsaved changes go with the sync; the file and the state agree before it starts.
    if (v.PostLista.ändrad() && !värd.spara())
        return;
    const Synk::Bindning bindning = l.tillstånd->bindning;
    std::optional<QString> lösen = lösenord(ägare, bindning);
    if (!lösen)
        return;

    // One run of the sync on the register as it is now, with this password.
    const auto körEn = [&](const QString &lösenordet) {
        Synk::Synkindata in;
        in.tillstånd = *l.tillstånd;
        in.platser.reserve(size_t(v.PostLista.antalPlatser()));
        in.ider.reserve(size_t(v.PostLista.antalPlatser()));
        for (int i = 0; i < v.PostLista.antalPlatser(); ++i) {
            in.platser.push_back(v.PostLista.post(i));
            in.ider.push_back(v.PostLista.id(i));
        }
        in.nästaId = v.PostLista.nästaId();
        in.lösenord = lösenordet;
        in.maxPlatser = RecordTable::MaxPlatser;
        std::atomic<bool> avbrott{false};
        in.avbrott = &avbrott;

        QProgressDialog förlopp(QStringLiteral("Synkroniserar med %1...").arg(bindning.namn), QStringLiteral("Avbryt"),
                                0, 0, ägare);
        förlopp.setObjectName(QStringLiteral("Synkroniserar"));
        förlopp.setWindowTitle(QStringLiteral("Synkroniserar"));
        förlopp.setWindowModality(Qt::WindowModal);
        förlopp.setAutoClose(false);
        förlopp.setAutoReset(false);
        förlopp.setMinimumDuration(std::numeric_limits<int>::max()); // shown by the runner below, after a moment
        förlopp.hide();
        QObject::connect(&förlopp, &QProgressDialog::canceled, [&] { avbrott = true; });
        QPointer<QProgressDialog> fönster(&förlopp);
        in.förlopp = [fönster](const Synk::Förlopp &f) {
            QMetaObject::invokeMethod(
                fönster.data(),
                [fönster, f] {
                    if (!fönster || fönster->wasCanceled())
                        return;
                    fönster->setLabelText(
                        f.totalt > 0 ? QStringLiteral("%1 (%2 av %3)").arg(f.steg).arg(f.klart).arg(f.totalt) : f.steg);
                    fönster->setMaximum(f.totalt);
                    fönster->setValue(std::min(f.klart, std::max(f.totalt, 0)));
                },
                Qt::QueuedConnection);
        };

        // Asked from the sync's thread; the window answers on the main thread meanwhile.
        in.bekräftaBorttagning = [fönster, &p, ägare](int antal, int totalt) {
            bool ja = false;
            QMetaObject::invokeMethod(
                fönster.data(),
                [&] {
                    if (fönster)
                        fönster->hide();
                    ja =
                        p.meddelande(ägare, Synk::borttagningsfråga(antal, totalt), Texter::Programtitel,
                                     Plattform::Ikon::Fråga, Plattform::Knappar::JaNejFörvalNej) == Plattform::Svar::Ja;
                    if (fönster)
                        fönster->show();
                },
                Qt::BlockingQueuedConnection);
            return ja;
        };

        in.bekräftaBorttagningPåServern = [fönster, &p, ägare, namn = bindning.namn](int antal, int totalt) {
            bool ja = false;
            QMetaObject::invokeMethod(
                fönster.data(),
                [&] {
                    if (fönster)
                        fönster->hide();
                    ja =
                        p.meddelande(ägare, Synk::serverborttagningsfråga(antal, totalt, namn), Texter::Programtitel,
                                     Plattform::Ikon::Fråga, Plattform::Knappar::JaNejFörvalNej) == Plattform::Svar::Ja;
                    if (fönster)
                        fönster->show();
                },
                Qt::BlockingQueuedConnection);
            return ja;
        };

        // Before its first write the sync names what it is about to write; that
        // goes into the state file beside the file just saved, so that after a
        // crash the next sync knows its own cards.
        const QString fil = v.AktuellFil;
        const RecordTable &tabell = v.PostLista;
        in.föreSändning = [fönster, &l, fil, &tabell](const std::vector<Synk::Kortpost> &kort) {
            QMetaObject::invokeMethod(
                fönster.data(),
                [&] {
                    if (!l.tillstånd)
                        return;
                    Synk::Synktillstånd t = *l.tillstånd;
                    Synk::läggTillVäntande(t, kort);
                    QString fel;
                    if (!Synk::Synkfil::skriv(
                            fil, l.filhash, t, [&tabell](PostId id) { return tabell.positionFörId(id); }, &fel))
                        qCWarning(loggSynk) << "the cards about to be sent could not be noted:" << fel;
                },
                Qt::BlockingQueuedConnection);
        };

        värd.visaStatus(QStringLiteral("Synkroniserar..."));
        Synk::Synkresultat res = körIBakgrund([&in] { return Synk::synkronisera(std::move(in)); }, &förlopp);
        förlopp.reset();
        förlopp.hide();
        return res;
    };

    Synk::Synkresultat res = körEn(*lösen);
    bool nyttLösen = false;
    while (nekadInloggning(res)) {
        // The password kept (or typed) is no longer the account's: asked again,
        // as at the first sync, and the sync runs again with the new one.
        lösen = frågaLösenord(ägare, bindning, true);
        if (!lösen) {
            värd.visaStatus(QStringLiteral("Synkroniseringen avbröts."));
            p.meddelande(ägare,
                         QStringLiteral("Servern godtog inte lösenordet för %1 på %2, och synkroniseringen avbröts. "
                                        "Ingenting ändrades. Nästa synkronisering frågar efter lösenordet igen; "
                                        "användarnamnet ändrar du under %3.")
                             .arg(bindning.användare, Synk::visadServer(bindning.adressbok), Synk::Inställningarna),
                         Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
            return;
        }
        nyttLösen = true;
        res = körEn(*lösen);
    }
    // The server took the new password (it answered, and not with a refusal):
    // it replaces the old one in the secret store. A sync stopped by the
    // network or the user proved nothing, so the store keeps the old one and
    // the next sync asks again; where no store answers, every sync asks, as
    // always there.
    const bool godtaget = !res.fel || (res.fel->nätfel == Synk::Nätfel::Inget && res.fel->status != 401);
    if (nyttLösen && godtaget && Synk::Hemlighet::spara(nyckel(bindning), *lösen) == Synk::Hemlighet::Utfall::Ok)
        minne().remove(nyckel(bindning));

    l.tillstånd = Synkning::tillämpa(v.PostLista, res);
    // The register is saved again, so that the file and the state agree.
    värd.spara();
    if (res.fel) {
        värd.visaStatus(res.fel->nätfel == Synk::Nätfel::Avbruten ? QStringLiteral("Synkroniseringen avbröts.")
                                                                  : QStringLiteral("Synkroniseringen misslyckades."));
        p.meddelande(ägare, res.fel->text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return;
    }
    värd.visaStatus(Synk::sammanfattning(res));
    if (const QString oläsliga = Synk::oläsligaText(res); !oläsliga.isEmpty())
        p.meddelande(ägare, oläsliga, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    if (const QString grupper = Synk::grupperText(res); !grupper.isEmpty())
        p.meddelande(ägare, grupper, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    if (const QString krockar = Synk::konfliktText(res); !krockar.isEmpty())
        p.meddelande(ägare, krockar, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

void SynkSammanslagning(PostId behållen, const std::vector<PostId> &sammanslagna, bool ihop) {
    if (auto &t = Synkning::läge().tillstånd)
        Synk::slåIhop(*t, behållen, sammanslagna, ihop);
}

void SynkInställningar(Plattform &p, Variabler &v, const Synkvärd &värd, QWidget *ägare) {
    if (v.AktuellFil.isEmpty() && !värd.spara())
        return;
    if (visaDialog(p, v, värd, ägare) && värd.spara())
        Synkronisera(p, v, värd, ägare);
}
