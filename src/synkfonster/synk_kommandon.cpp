#include "mainwindow/kommandon.h"

#include "mainwindow/interface.h"
#include "register/texter.h"
#include "synk/hemlighet.h"
#include "synk/motor.h"
#include "synk/tillstand.h"
#include "synkfonster/bakgrund.h"
#include "synkfonster/synkdialog.h"
#include "synkfonster/synkning.h"

#include <QFile>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <atomic>
#include <limits>

namespace Synkning {

Läge &läge() {
    static Läge l;
    return l;
}

std::vector<int> positioner(const RecordTable &tabell) {
    std::vector<int> ut(size_t(tabell.antalPlatser()), -1);
    int n = 0;
    for (int i = 0; i < tabell.antalPlatser(); ++i)
        if (tabell.post(i).Aktiv == -1)
            ut[size_t(i)] = n++;
    return ut;
}

Synk::Synktillstånd tillämpa(RecordTable &tabell, const Synk::Synkresultat &resultat) {
    Synk::Synktillstånd t = resultat.tillstånd;
    QHash<int, int> flyttad; // a slot of the result -> the slot the table gave
    for (const int plats : resultat.ändradePlatser) {
        const Post &p = resultat.platser[size_t(plats)];
        if (p.Aktiv == 0) {
            tabell.taBort(plats);
            continue;
        }
        int mål = plats;
        if (plats >= tabell.antalPlatser()) {
            mål = tabell.LedigPlats();
            if (mål < 0)
                continue; // the engine checked the room before; the state then pairs nothing with it
            if (mål != plats)
                flyttad.insert(plats, mål);
        }
        tabell.sättPost(mål, p);
    }
    for (Synk::Kortpost &k : t.kort) {
        if (k.plats < 0)
            continue;
        if (flyttad.contains(k.plats))
            k.plats = flyttad.value(k.plats);
        else if (k.plats >= tabell.antalPlatser() || tabell.post(k.plats).Aktiv == 0)
            k.plats = -1;
    }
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

std::optional<QString> lösenord(Interface &huvud, const Synk::Bindning &b) {
    const QString n = nyckel(b);
    if (minne().contains(n))
        return minne().take(n);
    const auto läst = Synk::Hemlighet::läs(n);
    if (läst.utfall == Synk::Hemlighet::Utfall::Ok)
        return läst.lösenord;
    QInputDialog fråga(&huvud);
    fråga.setObjectName(QStringLiteral("Lösenordsfråga"));
    fråga.setWindowTitle(QStringLiteral("Lösenord"));
    fråga.setLabelText(QStringLiteral("Lösenord för %1 på %2:").arg(b.användare, b.adressbok.host()));
    fråga.setTextEchoMode(QLineEdit::Password);
    fråga.setOkButtonText(QStringLiteral("&Ok"));
    fråga.setCancelButtonText(QStringLiteral("&Avbryt"));
    if (fråga.exec() != QDialog::Accepted)
        return std::nullopt;
    return fråga.textValue();
}

void kvarIMinnet(Interface &huvud, const QString &n, const QString &lösen) {
    minne().insert(n, lösen);
    huvud.p.meddelande(&huvud,
                       QStringLiteral("Lösenordet kunde inte sparas, eftersom ingen lösenordsförvaring (till exempel "
                                      "GNOME-nyckelring eller KWallet) svarar. Programmet frågar därför efter det vid "
                                      "varje synkronisering."),
                       Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

// The dialog; false when the user cancelled. A removed binding leaves both sides as they are.
bool visaDialog(Interface &huvud) {
    auto &l = Synkning::läge();
    const Synk::Bindning gammal = l.tillstånd ? l.tillstånd->bindning : Synk::Bindning{};
    QString gammaltLösen;
    if (gammal.finns()) {
        if (const auto läst = Synk::Hemlighet::läs(nyckel(gammal)); läst.utfall == Synk::Hemlighet::Utfall::Ok)
            gammaltLösen = läst.lösenord;
    }
    Synkdialog dialog(huvud.p, gammal, gammaltLösen, &huvud);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.borttagen()) {
        Synk::Hemlighet::taBort(nyckel(gammal));
        minne().remove(nyckel(gammal));
        l.tillstånd.reset();
        Synk::Synkfil::taBort(huvud.v.AktuellFil);
        huvud.StatusBar->showMessage(QStringLiteral("Kopplingen till adressboken är borttagen."), 10000);
        return false;
    }
    const Synk::Bindning ny = dialog.bindning();
    if (!l.tillstånd || l.tillstånd->bindning.adressbok != ny.adressbok) {
        // Another address book: what was known of the old one does not apply.
        l.tillstånd = Synk::Synktillstånd{};
    }
    l.tillstånd->bindning = ny;
    l.fil = huvud.v.AktuellFil;
    const QString n = nyckel(ny);
    if (gammal.finns() && nyckel(gammal) != n)
        Synk::Hemlighet::taBort(nyckel(gammal));
    const auto sparat = Synk::Hemlighet::spara(n, dialog.lösenord());
    if (sparat == Synk::Hemlighet::Utfall::Ok)
        minne().remove(n);
    else
        kvarIMinnet(huvud, n, dialog.lösenord());
    return true;
}

} // namespace

void SynkRegisterÖppnat(Interface &huvud) {
    auto &l = Synkning::läge();
    l = {};
    l.fil = huvud.v.AktuellFil;
    if (l.fil.isEmpty())
        return;
    QFile fil(l.fil);
    if (!fil.open(QIODevice::ReadOnly))
        return;
    l.tillstånd = Synk::Synkfil::läs(l.fil, Synk::Synkfil::filhash(fil.readAll()));
}

void SynkRegisterSparat(Interface &huvud, const QByteArray &data) {
    auto &l = Synkning::läge();
    if (!l.tillstånd || !l.tillstånd->bindning.finns())
        return;
    // Save As carries the binding to the new file.
    l.fil = huvud.v.AktuellFil;
    QString fel;
    if (!Synk::Synkfil::skriv(l.fil, Synk::Synkfil::filhash(data), *l.tillstånd, Synkning::positioner(huvud.v.PostLista),
                              &fel))
        huvud.p.meddelande(&huvud,
                           QStringLiteral("Registret sparades, men synkroniseringens uppgifter kunde inte sparas (%1). "
                                          "Nästa synkronisering jämför därför alla kontakter och tar inte bort något.")
                               .arg(fel),
                           Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

void MnuSynkronisera_Click(Interface &huvud) {
    // The register needs a file: the state is tied to it.
    if (huvud.v.AktuellFil.isEmpty() && huvud.spara() != Interface::Sparning::Sparad)
        return;
    auto &l = Synkning::läge();
    if (l.fil != huvud.v.AktuellFil) {
        // Saved under a new name just now: the binding follows.
        l.fil = huvud.v.AktuellFil;
    }
    if (!l.tillstånd || !l.tillstånd->bindning.finns()) {
        if (!visaDialog(huvud))
            return;
    }
    // Unsaved changes go with the sync; the file and the state agree before it starts.
    if (huvud.v.PostLista.ändrad() && !huvud.SparaRegister())
        return;
    const Synk::Bindning bindning = l.tillstånd->bindning;
    const auto lösen = lösenord(huvud, bindning);
    if (!lösen)
        return;

    Synk::Synkindata in;
    in.tillstånd = *l.tillstånd;
    in.platser.reserve(size_t(huvud.v.PostLista.antalPlatser()));
    for (int i = 0; i < huvud.v.PostLista.antalPlatser(); ++i)
        in.platser.push_back(huvud.v.PostLista.post(i));
    in.lösenord = *lösen;
    in.maxPlatser = RecordTable::MaxPlatser;
    std::atomic<bool> avbrott{false};
    in.avbrott = &avbrott;

    QProgressDialog förlopp(QStringLiteral("Synkroniserar med %1...").arg(bindning.namn), QStringLiteral("Avbryt"), 0,
                            0, &huvud);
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
                fönster->setLabelText(f.totalt > 0 ? QStringLiteral("%1 (%2 av %3)").arg(f.steg).arg(f.klart).arg(f.totalt)
                                                   : f.steg);
                fönster->setMaximum(f.totalt);
                fönster->setValue(std::min(f.klart, std::max(f.totalt, 0)));
            },
            Qt::QueuedConnection);
    };

    huvud.StatusBar->showMessage(QStringLiteral("Synkroniserar..."));
    Synk::Synkresultat res = körIBakgrund([&in] { return Synk::synkronisera(std::move(in)); }, &förlopp);
    förlopp.reset();
    förlopp.hide();

    l.tillstånd = Synkning::tillämpa(huvud.v.PostLista, res);
    // The register is saved again, so that the file and the state agree.
    const bool sparat = huvud.SparaRegister();
    if (res.fel) {
        huvud.StatusBar->showMessage(QStringLiteral("Synkroniseringen misslyckades."), 10000);
        huvud.p.meddelande(&huvud, res.fel->text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return;
    }
    huvud.StatusBar->showMessage(Synk::sammanfattning(res), 15000);
    if (!res.konflikter.isEmpty())
        huvud.p.meddelande(&huvud,
                           QStringLiteral("Dessa kontakter hade ändrats både här och på servern sedan förra "
                                          "synkroniseringen. Båda versionerna finns nu kvar, i registret och på "
                                          "servern; ta bort den du inte vill ha.\n\n")
                               + res.konflikter.join(QLatin1Char('\n')),
                           Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    (void)sparat;
}

void MnuSynkInstallning_Click(Interface &huvud) {
    if (huvud.v.AktuellFil.isEmpty() && huvud.spara() != Interface::Sparning::Sparad)
        return;
    if (visaDialog(huvud) && huvud.SparaRegister())
        MnuSynkronisera_Click(huvud);
}
