// The sync's windows: the binding dialog against a real Radicale, the state
// written with each save of the register, and the sync command's whole path
// (password asked where no secret store answers, the result in the register,
// the status bar and the saved file), driven through what the main window
// gives it.
#include "../synk/proxy.h"
#include "../synk/radicale.h"
#include "falskplattform.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include "angra/angring.h"
#include "dubbletter/dubbletter.h"
#include "grund/atomiskfil.h"
#include "register/postlager.h"
#include "register/registerfil.h"
#include "synk/hemlighet.h"
#include "synk/tillstand.h"
#include "synkfonster/synkdialog.h"
#include "synkfonster/synkfonster.h"
#include "synkfonster/synkning.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <functional>
#include <optional>

using namespace Testhjalp;

// The main window as the sync command sees it: its save writes the register
// file and then, like the real one, the sync state.
struct Värdmiljö {
    FalskPlattform p;
    Variabler v;
    QString status;
    Synkvärd värd{[this] { return spara(); }, [this](const QString &t) { status = t; }};

    bool spara() {
        QByteArray data;
        for (int i = 0; i <= v.PostLista.övreGräns(); ++i)
            if (v.PostLista.post(i).Aktiv == -1 && !Registerfil::kodaPost(v.PostLista.post(i), data))
                return false;
        if (!sparaAtomiskt(v.AktuellFil, data))
            return false;
        v.PostLista.markeraSparad();
        SynkRegisterSparat(p, v, data, nullptr);
        return true;
    }
};

class TestSynkfonster : public QObject {
    Q_OBJECT

    Radicale m_server;
    QTemporaryDir m_mapp;
    int m_böcker = 0;

    // The sync command with the password typed (no secret store here); true
    // when it said it synced.
    bool synka(Värdmiljö &m) {
        const bool frågad = iDialog<QInputDialog>([&] { Synkronisera(m.p, m.v, m.värd, nullptr); },
                                                  [&](QInputDialog &d) {
                                                      d.setTextValue(m_server.lösenord);
                                                      d.accept();
                                                  });
        return frågad && m.status.startsWith(QStringLiteral("Synkroniserad:"));
    }

    // Runs the command and answers each password question in turn: a text is
    // typed and accepted, nullopt presses "Avbryt" (as does a question past
    // the answers); vidSvar runs just before each answer. The questions'
    // texts, in order.
    static QStringList svaraFrågor(const std::function<void()> &kommando, QList<std::optional<QString>> svar,
                                   const std::function<void()> &vidSvar = {}) {
        QStringList frågor;
        QTimer vakt;
        vakt.setInterval(5);
        QObject::connect(&vakt, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d->property("besvarad").toBool())
                return;
            d->setProperty("besvarad", true);
            frågor << d->labelText();
            if (vidSvar)
                vidSvar();
            const std::optional<QString> s = svar.isEmpty() ? std::nullopt : svar.takeFirst();
            if (!s) {
                d->reject();
                return;
            }
            QCOMPARE(d->textEchoMode(), QLineEdit::Password);
            d->setTextValue(*s);
            d->accept();
        });
        vakt.start();
        kommando();
        vakt.stop();
        QCoreApplication::processEvents();
        return frågor;
    }

    // The register as it is, saved as fil and bound to the address book bok of the server, not yet synced.
    static void bindTill(Värdmiljö &m, const Radicale &server, const QString &fil, const QUrl &bok) {
        m.v.AktuellFil = fil;
        QVERIFY(m.spara());
        SynkRegisterÖppnat(m.v, Testmiljo::läs(fil));
        Synk::Synktillstånd t;
        t.bindning = bunden(server);
        t.bindning.adressbok = bok;
        Synkning::läge().tillstånd = t;
    }

    // A register with one record and its file, bound to the server's address book, not yet synced.
    void bundetRegister(Värdmiljö &m, const Radicale &server, const QString &namn) {
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        bindTill(m, server, m_mapp.filePath(namn), server.bok());
    }

    static Synk::Bindning bunden(const Radicale &s) {
        Synk::Bindning b;
        b.server = s.bas().toString();
        b.adressbok = s.bok();
        b.namn = QStringLiteral("Kontakter");
        b.användare = s.användare;
        return b;
    }

private slots:
    void initTestCase() {
        if (!Radicale::finns())
            QSKIP("radicale is not installed");
        QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
        QVERIFY(m_server.skapaAdressbok(QStringLiteral("kontakter"), QStringLiteral("Kontakter")));
    }

    void dialogen_hittar_adressbocker() {
        FalskPlattform p;
        Synkdialog d(p, {}, {}, nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Synkronisering"));
        QVERIFY(!d.Ok->isEnabled());
        QVERIFY(!d.Hämta->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{d.Serveradress, d.Användarnamn, d.Lösenord, d.Adressböcker})
            QVERIFY(!w->accessibleName().isEmpty());
        d.Serveradress->setText(m_server.bas().toString());
        d.Användarnamn->setText(m_server.användare);
        d.Lösenord->setText(QStringLiteral("fel"));
        QVERIFY(d.Hämta->isEnabled());
        d.Hämta->click();
        QVERIFY2(d.Status->text().contains(QStringLiteral("lösenordet")), qPrintable(d.Status->text()));
        QCOMPARE(d.Adressböcker->count(), 0);
        QVERIFY(!d.Ok->isEnabled());

        d.Lösenord->setText(m_server.lösenord);
        d.Hämta->click();
        QCOMPARE(d.Adressböcker->count(), 1);
        QCOMPARE(d.Adressböcker->item(0)->text(), QStringLiteral("Kontakter"));
        QVERIFY(d.Ok->isEnabled());
        QCOMPARE(d.bindning().adressbok, m_server.bok());
        QCOMPARE(d.bindning().namn, QStringLiteral("Kontakter"));
        QCOMPARE(d.lösenord(), m_server.lösenord);
        QVERIFY(p.meddelanden.isEmpty());
        QVERIFY(!d.TaBort->isVisibleTo(&d));
        // Typing another server forgets the books of this one.
        QTest::keyClick(d.Serveradress, Qt::Key_X);
        QCOMPARE(d.Adressböcker->count(), 0);
        QVERIFY(!d.Ok->isEnabled());
    }

    // Plain http to another machine: asked first; "Nej" sends nothing.
    void okrypterat_fragas_forst() {
        FalskPlattform p;
        p.svara(Plattform::Svar::Nej);
        Synkdialog d(p, {}, {}, nullptr);
        d.Serveradress->setText(QStringLiteral("http://moln.example.invalid/"));
        d.Användarnamn->setText(QStringLiteral("anna"));
        d.Hämta->click();
        QCOMPARE(p.meddelanden.size(), 1);
        QVERIFY(p.meddelanden[0].text.contains(QStringLiteral("okrypterad")));
        QCOMPARE(p.meddelanden[0].knappar, Plattform::Knappar::JaNej);
        QVERIFY(d.Status->text().isEmpty());
        QVERIFY(!d.bindning().okrypteratTillåtet);
    }

    // A bound register's state is written with each save, for the file saved;
    // a file changed elsewhere no longer pairs its records.
    void tillstandet_skrivs_med_varje_sparning() {
        Värdmiljö m;
        const QString fil = m_mapp.filePath(QStringLiteral("sparad.rgr"));
        m.v.AktuellFil = fil;
        m.v.PostLista.läggTillAlla(
            {post(QStringLiteral("Ek"), QStringLiteral("Eva")), post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        m.v.PostLista.taBort(0);
        Synk::Synktillstånd t;
        t.bindning = bunden(m_server);
        t.parad = true;
        const PostId bo = m.v.PostLista.id(1);
        t.kort.push_back({bo, QStringLiteral("/anna/kontakter/bo.vcf"), "\"e\"", QStringLiteral("bo"), "h", "kort"});
        Synkning::läge().tillstånd = t;
        QVERIFY(m.spara());

        SynkRegisterÖppnat(m.v, Testmiljo::läs(fil));
        QVERIFY(Synkning::läge().tillstånd);
        QVERIFY(Synkning::läge().tillstånd->parad);
        // Slot 1 is the file's first record: the state names it by place, and reads it back as Bo's id.
        QCOMPARE(Synkning::läge().tillstånd->kort[0].post, bo);
        QVERIFY(QFile::exists(Synk::Synkfil::sökvägFör(fil)));

        QFile f(fil);
        QVERIFY(f.open(QIODevice::Append));
        f.write(QByteArray("X\r\n").repeated(17));
        f.close();
        SynkRegisterÖppnat(m.v, Testmiljo::läs(fil));
        QVERIFY(Synkning::läge().tillstånd);
        QVERIFY(!Synkning::läge().tillstånd->parad);
        QCOMPARE(Synkning::läge().tillstånd->bindning.adressbok, m_server.bok());
    }

    // The dialog reopened on a bound register can remove the binding: the
    // state goes, nothing on either side is deleted.
    void koppling_tas_bort() {
        Värdmiljö m;
        const QString fil = m_mapp.filePath(QStringLiteral("bort.rgr"));
        m.v.AktuellFil = fil;
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        Synk::Synktillstånd t;
        t.bindning = bunden(m_server);
        Synkning::läge().tillstånd = t;
        QVERIFY(m.spara());
        QVERIFY(QFile::exists(Synk::Synkfil::sökvägFör(fil)));
        const auto kortFöre = m_server.lagrade();
        m.p.svara(Plattform::Svar::Ja);
        bool sett = false;
        QVERIFY(iDialog<Synkdialog>([&] { SynkInställningar(m.p, m.v, m.värd, nullptr); },
                                    [&](Synkdialog &d) {
                                        sett = true;
                                        QVERIFY(d.TaBort->isVisible());
                                        QCOMPARE(d.Adressböcker->count(), 1);
                                        QCOMPARE(d.Adressböcker->item(0)->text(), QStringLiteral("Kontakter"));
                                        QCOMPARE(d.Serveradress->text(), m_server.bas().toString());
                                        QVERIFY(d.Ok->isEnabled());
                                        d.TaBort->click();
                                    }));
        QVERIFY(sett);
        QVERIFY(m.p.meddelandetexter().constFirst().contains(QStringLiteral("Ingenting tas bort")));
        QVERIFY(!Synkning::läge().tillstånd);
        QVERIFY(!QFile::exists(Synk::Synkfil::sökvägFör(fil)));
        QCOMPARE(m.v.AntalPoster(), 1);
        QVERIFY(m_server.lagrade() == kortFöre);
        QVERIFY(m.status.contains(QStringLiteral("borttagen")));
    }

    // Every record keeps its own identity through the whole path: a record
    // deleted and another added into the freed slot are one deletion and one
    // new card, never the new record written over the deleted one's card.
    // Each case runs in one session and across a save and reopen.
    void identitet_genom_synken_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("öppnaIgen");
        for (const char *fall :
             {"ta bort + lägg till", "ta bort + importera en", "ta bort flera + importera alla",
              "ändra + ta bort + lägg till", "synken fyller lediga platser", "ta bort + lägg till, dödad före synken"})
            for (const bool igen : {false, true})
                QTest::addRow("%s%s", fall, igen ? ", sparat och öppnat" : "") << QString::fromUtf8(fall) << igen;
    }
    void identitet_genom_synken() {
        QFETCH(QString, fall);
        QFETCH(bool, öppnaIgen);
        const QString bok = QStringLiteral("id%1").arg(++m_böcker);
        QVERIFY(m_server.skapaAdressbok(bok, bok));
        QCOMPARE(m_server.put(QStringLiteral("eva.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:eva-uid\r\nN:Ek;Eva;;;\r\nFN:Eva Ek\r\nORG:Eks AB\r\n"
                              "X-EGEN:bara Evas\r\nEND:VCARD\r\n",
                              bok),
                 201);
        Värdmiljö m;
        const QString fil = m_mapp.filePath(bok + QStringLiteral(".rgr"));
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        bindTill(m, m_server, fil, m_server.bok(bok));
        QVERIFY(synka(m));
        QCOMPARE(m.v.AntalPoster(), 2);
        QCOMPARE(m_server.lagrade(bok).size(), size_t(2));

        RecordTable &tabell = m.v.PostLista;
        auto platsFör = [&](const QString &efternamn) {
            for (int i = 0; i < tabell.antalPlatser(); ++i)
                if (tabell.iBruk(i) && tabell.fält(i, &Post::Efternamn) == efternamn)
                    return i;
            return -1;
        };
        const int eva = platsFör(QStringLiteral("Ek"));
        QVERIFY(eva >= 0);
        QStringList väntade{QStringLiteral("Berg"), QStringLiteral("Dahl")};
        QStringList borta{QStringLiteral("Ek")};
        bool dödad = false;
        if (fall == QStringLiteral("ta bort + lägg till") || fall.endsWith(QStringLiteral("dödad före synken"))) {
            tabell.taBort(eva);
            tabell.sättPost(tabell.LedigPlats(), post(QStringLiteral("Dahl"), QStringLiteral("Dan")));
            QCOMPARE(platsFör(QStringLiteral("Dahl")), eva); // the freed slot is taken again
            dödad = fall.endsWith(QStringLiteral("dödad före synken"));
        } else if (fall == QStringLiteral("ta bort + importera en")) {
            tabell.taBort(eva);
            QCOMPARE(tabell.läggTillAlla({post(QStringLiteral("Dahl"), QStringLiteral("Dan"))}), 1);
        } else if (fall == QStringLiteral("ta bort flera + importera alla")) {
            tabell.taBort(eva);
            tabell.taBort(platsFör(QStringLiteral("Berg")));
            QCOMPARE(tabell.läggTillAlla({post(QStringLiteral("Dahl"), QStringLiteral("Dan")),
                                          post(QStringLiteral("Ceder"), QStringLiteral("Cilla")),
                                          post(QStringLiteral("Olsson"), QStringLiteral("Olle"))}),
                     3);
            väntade = QStringList{QStringLiteral("Dahl"), QStringLiteral("Ceder"), QStringLiteral("Olsson")};
            borta << QStringLiteral("Berg");
            // Both cards of the book go: the sync asks first, and the user says yes.
            m.p.svara(Plattform::Svar::Ja);
        } else if (fall == QStringLiteral("ändra + ta bort + lägg till")) {
            Post bo = tabell.post(platsFör(QStringLiteral("Berg")));
            bo.Mobil = QStringLiteral("070-222");
            tabell.sättPost(platsFör(QStringLiteral("Berg")), bo);
            tabell.taBort(eva);
            tabell.sättPost(tabell.LedigPlats(), post(QStringLiteral("Dahl"), QStringLiteral("Dan")));
        } else if (fall == QStringLiteral("synken fyller lediga platser")) {
            // Another client adds a card; the sync puts it into the slot freed here.
            tabell.taBort(eva);
            QCOMPARE(m_server.put(QStringLiteral("dan.vcf"),
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:dan-uid\r\nN:Dahl;Dan;;;\r\nFN:Dan Dahl\r\n"
                                  "END:VCARD\r\n",
                                  bok),
                     201);
        }
        auto öppnaFilen = [&] {
            const QByteArray data = Testmiljo::läs(fil);
            auto lager = Postlager::frånFil(data, Registerfil::MaxPoster);
            QVERIFY(lager);
            tabell.läsInLager(std::move(*lager));
            SynkRegisterÖppnat(m.v, data);
        };
        if (dödad) {
            // Nothing was saved: the file and the state are those of before.
            öppnaFilen();
            väntade = QStringList{QStringLiteral("Berg"), QStringLiteral("Ek")};
            borta.clear();
        } else if (öppnaIgen) {
            QVERIFY(m.spara());
            öppnaFilen();
        }
        QVERIFY(synka(m));

        const auto kort = m_server.lagrade(bok);
        QCOMPARE(int(kort.size()), väntade.size());
        QCOMPARE(tabell.AntalPoster(), väntade.size());
        for (const QString &namn : väntade) {
            QVERIFY2(platsFör(namn) >= 0, qPrintable(namn));
            int med = 0;
            for (const auto &[filnamn, text] : kort)
                med += text.contains((QStringLiteral("N:") + namn + QLatin1Char(';')).toUtf8()) ? 1 : 0;
            QVERIFY2(med == 1, qPrintable(namn));
        }
        for (const QString &namn : borta)
            QVERIFY2(platsFör(namn) < 0, qPrintable(namn));
        for (const auto &[filnamn, text] : kort) {
            for (const QString &namn : borta)
                QVERIFY2(!text.contains((QStringLiteral("N:") + namn + QLatin1Char(';')).toUtf8()), text.constData());
            // Only Eva's own card carries what was Eva's.
            if (!text.contains("N:Ek;"))
                for (const QByteArray &evas : {QByteArray("eva-uid"), QByteArray("Eks AB"), QByteArray("X-EGEN")})
                    QVERIFY2(!text.contains(evas), text.constData());
        }
        // And the next sync finds nothing to do.
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
    }

    // A server that lost every card: the sync asks, Nej the default, and Nej
    // keeps the records and puts them back on the server; a card the register
    // cannot show is named in a message of its own.
    void tomd_server_fragar_och_olasligt_kort_namns() {
        const QString bok = QStringLiteral("tomd");
        QVERIFY(m_server.skapaAdressbok(bok, bok));
        Värdmiljö m;
        const QString fil = m_mapp.filePath(QStringLiteral("tomd.rgr"));
        m.v.PostLista.läggTillAlla(
            {post(QStringLiteral("Berg"), QStringLiteral("Bo")), post(QStringLiteral("Ek"), QStringLiteral("Eva"))});
        bindTill(m, m_server, fil, m_server.bok(bok));
        QVERIFY(synka(m));
        QCOMPARE(m_server.lagrade(bok).size(), size_t(2));
        for (const auto &[namn, text] : m_server.lagrade(bok))
            QCOMPARE(m_server.taBort(m_server.bok(bok).path() + namn), 200);
        QCOMPARE(m_server.put(QStringLiteral("fia.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:fia\r\nN:Foto;Fia;;;\r\nFN:Foto Fia\r\nPHOTO:" +
                                  QByteArray(9 << 20, 'A') + "\r\nEND:VCARD\r\n",
                              bok),
                 201);
        m.p.meddelanden.clear();
        m.p.svara(Plattform::Svar::Nej);
        QVERIFY(synka(m));
        QCOMPARE(m.p.meddelanden.size(), 2);
        QCOMPARE(m.p.meddelanden[0].text, QStringLiteral("Servern har tagit bort alla 2 kontakter sedan förra "
                                                         "synkroniseringen. Vill du ta bort dem här också?"));
        QCOMPARE(m.p.meddelanden[0].knappar, Plattform::Knappar::JaNejFörvalNej);
        QCOMPARE(m.p.meddelanden[1].text, QStringLiteral("1 kontakt på servern kunde inte läsas och visas inte här: "
                                                         "Foto Fia (raden är längre än 8 MB)."));
        QCOMPARE(m.v.AntalPoster(), 2);
        QCOMPARE(m_server.lagrade(bok).size(), size_t(3));
        QCOMPARE(m.p.oväntade, 0);
    }

    // Ctrl+Y on a bound register: the password is asked (no secret store here),
    // the sync runs, the server's card comes into the list, the file is saved
    // and the status bar says what happened.
    // A sync that deleted three records because another client had deleted
    // their cards, undone: the records come back with their ids, and the
    // next sync puts the three cards back on the server, each with its photo
    // and the properties the register has no field for, as a change here
    // wins over a deletion there.
    void angrad_synk_lagger_tillbaka_korten() {
        const QString bok = QStringLiteral("angra");
        QVERIFY(m_server.skapaAdressbok(bok, bok));
        const QStringList namn{QStringLiteral("Ek"), QStringLiteral("Lind"), QStringLiteral("Alm"),
                               QStringLiteral("Rönn")};
        for (const QString &n : namn) {
            QByteArray kort = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + n.toUtf8() + "-uid\r\nN:" + n.toUtf8() +
                              ";Eva;;;\r\nFN:Eva " + n.toUtf8() + "\r\n";
            if (n != u"Rönn")
                kort += "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==\r\nX-EGEN:bara " + n.toUtf8() + "\r\n";
            QCOMPARE(m_server.put(n + QStringLiteral(".vcf"), kort + "END:VCARD\r\n", bok), 201);
        }
        Värdmiljö m;
        const QString fil = m_mapp.filePath(bok + QStringLiteral(".rgr"));
        bindTill(m, m_server, fil, m_server.bok(bok));
        QVERIFY(synka(m));
        RecordTable &tabell = m.v.PostLista;
        QCOMPARE(tabell.AntalPoster(), 4);
        std::vector<std::pair<int, PostId>> förut;
        for (int i = 0; i < tabell.antalPlatser(); ++i)
            if (tabell.iBruk(i))
                förut.emplace_back(i, tabell.id(i));

        for (const QString &n : namn.first(3))
            QCOMPARE(m_server.taBort(m_server.bok(bok).path() + n + QStringLiteral(".vcf")), 200);
        m.p.svara(Plattform::Svar::Ja); // "Servern har tagit bort 3 av 4 kontakter ..."
        QVERIFY(synka(m));
        QCOMPARE(tabell.AntalPoster(), 1);
        QCOMPARE(m_server.lagrade(bok).size(), size_t(1));

        QUndoStack &historik = Angring::historik(tabell);
        QCOMPARE(historik.undoText(), QStringLiteral("synkronisering"));
        historik.undo();
        std::vector<std::pair<int, PostId>> nu;
        for (int i = 0; i < tabell.antalPlatser(); ++i)
            if (tabell.iBruk(i))
                nu.emplace_back(i, tabell.id(i));
        QCOMPARE(nu, förut);
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 3 skickade, 0 borttagna"));
        const auto kort = m_server.lagrade(bok);
        QCOMPARE(kort.size(), size_t(4));
        for (const QString &n : namn.first(3)) {
            int med = 0;
            for (const auto &[filnamn, text] : kort)
                if (text.contains("N:" + n.toUtf8() + ";")) {
                    ++med;
                    QVERIFY2(text.contains("PHOTO") && text.contains("/9j/4AAQSkZJRg==") &&
                                 text.contains("X-EGEN:bara " + n.toUtf8()),
                             text.constData());
                }
            QCOMPARE(med, 1);
        }
        QCOMPARE(tabell.AntalPoster(), 4);
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
        QCOMPARE(m.p.oväntade, 0);
    }

    // The first sync of a register of one record brings in a book of 30
    // cards. Undone (Ctrl+Z), the next sync (Ctrl+Y) deletes none of them on
    // the server: they were not fetched as far as the register knows, and
    // come back. Deleted here by the user instead, the sync asks before it
    // deletes them there (30 of the book's 31), and No keeps them on both sides.
    void angrad_forsta_synk_tar_inte_bort_pa_servern_data() {
        QTest::addColumn<bool>("ångra");
        QTest::newRow("ångrad") << true;
        QTest::newRow("borttagna här, Nej") << false;
    }
    void angrad_forsta_synk_tar_inte_bort_pa_servern() {
        QFETCH(bool, ångra);
        const QString bok = QStringLiteral("trettio%1").arg(++m_böcker);
        QVERIFY(m_server.skapaAdressbok(bok, QStringLiteral("Kontakter")));
        for (int i = 0; i < 30; ++i)
            QCOMPARE(m_server.put(QStringLiteral("k%1.vcf").arg(i),
                                  QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:k%1\r\nN:Kort%1;Kim;;;\r\n"
                                                 "FN:Kim Kort%1\r\nEND:VCARD\r\n")
                                      .arg(i)
                                      .toUtf8(),
                                  bok),
                     201);
        Värdmiljö m;
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        bindTill(m, m_server, m_mapp.filePath(bok + QStringLiteral(".rgr")), m_server.bok(bok));
        QVERIFY(synka(m));
        RecordTable &tabell = m.v.PostLista;
        QCOMPARE(tabell.AntalPoster(), 31);
        if (ångra) {
            QUndoStack &historik = Angring::historik(tabell);
            QCOMPARE(historik.undoText(), QStringLiteral("synkronisering"));
            historik.undo();
        } else {
            std::vector<int> kort;
            for (int i = 0; i < tabell.antalPlatser(); ++i)
                if (tabell.iBruk(i) && tabell.fält(i, &Post::Efternamn).startsWith(QLatin1String("Kort")))
                    kort.push_back(i);
            tabell.taBortAlla(kort);
            m.p.svara(Plattform::Svar::Nej); // "Synkroniseringen tar bort alla 30 kontakter i Kontakter ..."
        }
        QCOMPARE(tabell.AntalPoster(), 1);
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 30 hämtade, 0 skickade, 0 borttagna"));
        QCOMPARE(m_server.lagrade(bok).size(), size_t(31));
        QCOMPARE(tabell.AntalPoster(), 31);
        if (!ångra) {
            QVERIFY(!m.p.meddelanden.isEmpty());
            QCOMPARE(
                m.p.meddelanden.back().text,
                QStringLiteral("Synkroniseringen tar bort 30 av 31 kontakter i Kontakter på servern. Vill du det?"));
            QCOMPARE(m.p.meddelanden.back().knappar, Plattform::Knappar::JaNejFörvalNej);
        }
        QCOMPARE(m.p.oväntade, 0);
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
    }

    // "Slå ihop poster" as the main window opens it, on two records with a
    // card each: undone (Ctrl+Z), the next sync changes nothing; done again,
    // the next sync leaves one card with what both held beyond the fields.
    void sammanslagning_angras_och_gors_om() {
        const QString bok = QStringLiteral("ihop");
        QVERIFY(m_server.skapaAdressbok(bok, bok));
        const QByteArray huvud = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ek;Eva;;;\r\nFN:Eva Ek\r\nTEL;TYPE=CELL:070-111\r\n";
        QCOMPARE(m_server.put(QStringLiteral("ett.vcf"), huvud + "UID:ett\r\nX-ETT:från ett\r\nEND:VCARD\r\n", bok),
                 201);
        QCOMPARE(m_server.put(QStringLiteral("tva.vcf"),
                              huvud + "UID:tva\r\nEMAIL:eva@example.se\r\nX-TVA:från två\r\n"
                                      "PHOTO;ENCODING=b;TYPE=JPEG:VFbFLWZvdG8=\r\nEND:VCARD\r\n",
                              bok),
                 201);
        Värdmiljö m;
        const QString fil = m_mapp.filePath(bok + QStringLiteral(".rgr"));
        bindTill(m, m_server, fil, m_server.bok(bok));
        QVERIFY(synka(m));
        RecordTable &tabell = m.v.PostLista;
        QCOMPARE(tabell.AntalPoster(), 2);
        const auto förut = m_server.lagrade(bok);

        Dubbletter d(m.p, m.v, nullptr, SynkSammanslagning);
        const auto slåIhop = [&] {
            return iDialog<SlåIhopPoster>([&] { d.SlåIhop_Click(); }, [&](SlåIhopPoster &s) { s.Ok->click(); });
        };
        QVERIFY(slåIhop());
        QCOMPARE(tabell.AntalPoster(), 1);
        QUndoStack &historik = Angring::historik(tabell);
        QCOMPARE(historik.undoText(), QStringLiteral("sammanslagning"));
        historik.undo();
        QCOMPARE(tabell.AntalPoster(), 2);
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
        QCOMPARE(m_server.lagrade(bok), förut);

        historik.redo();
        QCOMPARE(tabell.AntalPoster(), 1);
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 1 skickad, 1 borttagen"));
        const auto kort = m_server.lagrade(bok);
        QCOMPARE(kort.size(), size_t(1));
        const QByteArray &text = kort.begin()->second;
        QVERIFY2(text.contains("X-ETT:från ett") && text.contains("X-TVA:från två") && text.contains("VFbFLWZvdG8=") &&
                     text.contains("eva@example.se"),
                 text.constData());
        QCOMPARE(tabell.AntalPoster(), 1);
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
        QCOMPARE(m.p.oväntade, 0);
    }

    void synkronisera_hela_vagen() {
        QCOMPARE(m_server.put(
                     QStringLiteral("greta.vcf"),
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:greta\r\nN:Lund;Greta;;;\r\nFN:Greta Lund\r\nEND:VCARD\r\n"),
                 201);
        Värdmiljö m;
        const QString fil = m_mapp.filePath(QStringLiteral("synk.rgr"));
        m.v.AktuellFil = fil;
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        QVERIFY(m.spara());
        SynkRegisterÖppnat(m.v, Testmiljo::läs(fil));
        Synk::Synktillstånd t;
        t.bindning = bunden(m_server);
        Synkning::läge().tillstånd = t;

        const bool frågad = iDialog<QInputDialog>([&] { Synkronisera(m.p, m.v, m.värd, nullptr); },
                                                  [&](QInputDialog &d) {
                                                      QCOMPARE(d.textEchoMode(), QLineEdit::Password);
                                                      QVERIFY(d.labelText().contains(m_server.användare));
                                                      d.setTextValue(m_server.lösenord);
                                                      d.accept();
                                                  });
        QVERIFY(frågad);
        QCOMPARE(m.v.AntalPoster(), 2);
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 1 hämtad, 1 skickad, 0 borttagna"));
        QVERIFY(!m.v.PostLista.ändrad());
        QFile f(fil);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Lund\r\nGreta\r\n"));
        QCOMPARE(m_server.lagrade().size(), size_t(2));
        QVERIFY(m.p.meddelanden.isEmpty());

        // Without a secret store every sync asks; a cancelled question syncs nothing.
        const auto meddelande = m.status;
        QVERIFY(iDialog<QInputDialog>([&] { Synkronisera(m.p, m.v, m.värd, nullptr); },
                                      [](QInputDialog &d) { d.reject(); }));
        QCOMPARE(m.status, meddelande);
        QVERIFY(iDialog<QInputDialog>([&] { Synkronisera(m.p, m.v, m.värd, nullptr); },
                                      [&](QInputDialog &d) {
                                          d.setTextValue(m_server.lösenord);
                                          d.accept();
                                      }));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
    }

    // The server stops taking the password (changed on another device): the
    // sync asks again, saying why, with the question a first sync asks.
    // "Avbryt" ends it with a message and changes nothing on either side; a
    // password the server takes syncs at once.
    void nekat_losenord_fragas_igen() {
        Radicale server; // a server of its own: its password changes
        QVERIFY2(server.starta(), qPrintable(server.logg()));
        QVERIFY(server.skapaAdressbok());
        Värdmiljö m;
        bundetRegister(m, server, QStringLiteral("nekat.rgr"));
        const QString fråga = QStringLiteral("Lösenord för anna på 127.0.0.1:");
        const QString igen = QStringLiteral("Servern godtog inte lösenordet. Lösenord för anna på 127.0.0.1:");
        const QString gammalt = server.lösenord;
        const auto synka = [&] { Synkronisera(m.p, m.v, m.värd, nullptr); };
        QCOMPARE(svaraFrågor(synka, {gammalt}), QStringList{fråga});
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 1 skickad, 0 borttagna"));

        server.bytLösenord(QStringLiteral("nytt ord"));
        QCOMPARE(server.put(QStringLiteral("greta.vcf"),
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:greta\r\nN:Lund;Greta;;;\r\n"
                            "FN:Greta Lund\r\nEND:VCARD\r\n"),
                 201);
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Dahl"), QStringLiteral("Dan"))});
        QVERIFY(m.spara());
        const QByteArray filFöre = Testmiljo::läs(m.v.AktuellFil);
        const auto serverFöre = server.lagrade();
        QCOMPARE(svaraFrågor(synka, {gammalt, std::nullopt}), (QStringList{fråga, igen}));
        QCOMPARE(m.status, QStringLiteral("Synkroniseringen avbröts."));
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{QStringLiteral("Servern godtog inte lösenordet för anna på 127.0.0.1:%1, och "
                                            "synkroniseringen avbröts. Ingenting ändrades. Nästa synkronisering frågar "
                                            "efter lösenordet igen; användarnamnet ändrar du under \"Arkiv > "
                                            "Synkroniseringsinställningar...\".")
                                 .arg(server.bas().port())});
        QCOMPARE(Testmiljo::läs(m.v.AktuellFil), filFöre);
        QVERIFY(server.lagrade() == serverFöre);
        QCOMPARE(m.v.AntalPoster(), 2);
        QVERIFY(!m.v.PostLista.ändrad());

        // A wrong one is refused too and asked again; the right one syncs.
        m.p.meddelanden.clear();
        QCOMPARE(svaraFrågor(synka, {gammalt, QStringLiteral("fel"), QStringLiteral("nytt ord")}),
                 (QStringList{fråga, igen, igen}));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 1 hämtad, 1 skickad, 0 borttagna"));
        QCOMPARE(m.v.AntalPoster(), 3);
        QCOMPARE(server.lagrade().size(), size_t(3));
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(m.p.oväntade, 0);
    }

    // With a secret store (gnome-keyring in a D-Bus session of its own, this
    // test run again inside it): the stored password the server refuses is
    // asked for again, and only the one it takes replaces it in the store;
    // "Avbryt" leaves the stored one as it was.
    void nytt_losenord_sparas_i_nyckelringen() {
        if (!qEnvironmentVariableIsSet("VIKANTO_TEST_NYCKELRING")) {
            if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty() ||
                QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
                QSKIP("gnome-keyring or dbus-run-session is not installed");
            QProcess p;
            QProcessEnvironment miljö = QProcessEnvironment::systemEnvironment();
            miljö.insert(QStringLiteral("VIKANTO_TEST_NYCKELRING"), QStringLiteral("1"));
            p.setProcessEnvironment(miljö);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral("dbus-run-session"),
                    {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("eval \"$(printf 'nyckel' | gnome-keyring-daemon --unlock --components=secrets)\" "
                                    "&& \"$0\" nytt_losenord_sparas_i_nyckelringen; r=$?; kill \"$GNOME_KEYRING_PID\" "
                                    "2>/dev/null; exit $r"),
                     QCoreApplication::applicationFilePath()});
            QVERIFY(p.waitForFinished(120000));
            const QByteArray ut = p.readAll();
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, ut.constData());
            QVERIFY2(ut.contains("PASS   : TestSynkfonster::nytt_losenord_sparas_i_nyckelringen()"), ut.constData());
            return;
        }
        Radicale server;
        QVERIFY2(server.starta(), qPrintable(server.logg()));
        QVERIFY(server.skapaAdressbok());
        Värdmiljö m;
        bundetRegister(m, server, QStringLiteral("nyckelring.rgr"));
        const QString n = Synk::Hemlighet::nyckel(server.användare, server.bok().toString());
        QCOMPARE(Synk::Hemlighet::spara(n, server.lösenord), Synk::Hemlighet::Utfall::Ok);
        const auto synka = [&] { Synkronisera(m.p, m.v, m.värd, nullptr); };
        const auto lagrat = [&] { return Synk::Hemlighet::läs(n).lösenord; };
        QCOMPARE(svaraFrågor(synka, {}), QStringList{});
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 1 skickad, 0 borttagna"));

        const QString gammalt = server.lösenord;
        server.bytLösenord(QStringLiteral("nytt ord"));
        const QString igen = QStringLiteral("Servern godtog inte lösenordet. Lösenord för anna på 127.0.0.1:");
        QCOMPARE(svaraFrågor(synka, {std::nullopt}), QStringList{igen});
        QCOMPARE(m.status, QStringLiteral("Synkroniseringen avbröts."));
        QCOMPARE(lagrat(), gammalt);
        // The server gone before it could take the new one: nothing proved, nothing stored.
        QCOMPARE(svaraFrågor(synka, {QStringLiteral("nytt ord")}, [&] { server.stoppa(); }), QStringList{igen});
        QCOMPARE(m.status, QStringLiteral("Synkroniseringen misslyckades."));
        QCOMPARE(lagrat(), gammalt);
        QVERIFY2(server.starta(), qPrintable(server.logg()));
        QCOMPARE(svaraFrågor(synka, {QStringLiteral("fel"), QStringLiteral("nytt ord")}), (QStringList{igen, igen}));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
        QCOMPARE(lagrat(), QStringLiteral("nytt ord"));
        // The next sync takes it from the store and asks nothing.
        QCOMPARE(svaraFrågor(synka, {}), QStringList{});
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
        QCOMPARE(m.p.meddelandetexter().size(), 2); // after "Avbryt", and the server that was gone
        QCOMPARE(m.p.oväntade, 0);
    }

    // The first sync of a new binding, the program killed while it sends: the
    // register file and the state file as they were on disk the moment the
    // server had taken the first card are what the next start reads. The
    // binding is there, unpaired, and the next sync pairs the card already
    // sent instead of sending it again.
    void forsta_synken_behaller_kopplingen() {
        const QString bok = QStringLiteral("forsta");
        QVERIFY(m_server.skapaAdressbok(bok, QStringLiteral("Första")));
        Tappande proxy(m_server.bas());
        const QString fil = m_mapp.filePath(QStringLiteral("forsta.rgr"));
        const QString tillståndsfil = Synk::Synkfil::sökvägFör(fil);
        std::optional<QByteArray> registerVidDöd, tillståndVidDöd;
        bool dödad = false;
        QStringList senare; // the cards a killed program would not have sent
        proxy.tappa = [&](const QByteArray &metod, const QByteArray &begäran) {
            if (metod == "PUT" && dödad)
                senare << QString::fromUtf8(begäran.split(' ').value(1));
            if (metod == "PUT" && !dödad) {
                dödad = true;
                registerVidDöd = Testmiljo::läs(fil);
                if (QFile::exists(tillståndsfil))
                    tillståndVidDöd = Testmiljo::läs(tillståndsfil);
            }
            return false;
        };
        {
            Värdmiljö m;
            m.v.AktuellFil = fil;
            m.v.PostLista.läggTillAlla({post(QStringLiteral("Berg"), QStringLiteral("Bo")),
                                        post(QStringLiteral("Ek"), QStringLiteral("Eva")),
                                        post(QStringLiteral("Lund"), QStringLiteral("Lo"))});
            Synkning::läge() = {}; // an unbound register, saved
            QVERIFY(m.spara());
            SynkRegisterÖppnat(m.v, Testmiljo::läs(fil));
            QVERIFY(!Synkning::läge().tillstånd);
            const bool bunden = iDialog<Synkdialog>([&] { Synkronisera(m.p, m.v, m.värd, nullptr); },
                                                    [&](Synkdialog &d) {
                                                        d.Serveradress->setText(proxy.genom(m_server.bas()).toString());
                                                        d.Användarnamn->setText(m_server.användare);
                                                        d.Lösenord->setText(m_server.lösenord);
                                                        d.Hämta->click();
                                                        const auto träff = d.Adressböcker->findItems(
                                                            QStringLiteral("Första"), Qt::MatchExactly);
                                                        QCOMPARE(träff.size(), 1);
                                                        d.Adressböcker->setCurrentItem(träff[0]);
                                                        d.Ok->click();
                                                    });
            QVERIFY(bunden);
            QVERIFY(dödad);
            QCOMPARE(senare.size(), 2);
        }
        // The next start: the server, the register file and the state file as the kill left them.
        for (const QString &href : senare)
            QVERIFY(m_server.taBort(href) < 300);
        QCOMPARE(m_server.lagrade(bok).size(), size_t(1));
        QVERIFY(registerVidDöd);
        QVERIFY2(tillståndVidDöd, "no state file when the first card was sent");
        QVERIFY(sparaAtomiskt(fil, *registerVidDöd));
        QVERIFY(sparaAtomiskt(tillståndsfil, *tillståndVidDöd));
        Värdmiljö m;
        m.v.AktuellFil = fil;
        {
            std::optional<Postlager> lager = Postlager::frånFil(*registerVidDöd, Registerfil::MaxPoster);
            QVERIFY(lager);
            m.v.PostLista.läsInLager(std::move(*lager));
        }
        SynkRegisterÖppnat(m.v, *registerVidDöd);
        const auto &t = Synkning::läge().tillstånd;
        QVERIFY(t);
        QCOMPARE(t->bindning.adressbok, proxy.genom(m_server.bok(bok)));
        QCOMPARE(t->bindning.användare, m_server.användare);
        // Before its first write the sync noted the three cards it would make.
        QVERIFY(t->parad);
        QCOMPARE(t->kort.size(), size_t(3));
        for (const Synk::Kortpost &k : t->kort)
            QVERIFY(k.etag.isEmpty() && !k.väntar.isEmpty() && k.post != 0);

        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 2 skickade, 0 borttagna"));
        QCOMPARE(m.v.AntalPoster(), 3);
        QCOMPARE(m_server.lagrade(bok).size(), size_t(3));
        QVERIFY(synka(m));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 0 skickade, 0 borttagna"));
    }

    // A server that is busy for a moment (503 with a Retry-After of one
    // second, here from a proxy in front of Radicale) on a step of the sync:
    // the step is sent again after the wait, and the sync finishes.
    void upptagen_server_vantas_ut() {
        const QString bok = QStringLiteral("upptagen");
        QVERIFY(m_server.skapaAdressbok(bok, bok));
        Tappande proxy(m_server.bas());
        QList<QByteArray> upptagna; // the first REPORT and the first PUT
        proxy.svara = [&](const QByteArray &metod, const QByteArray &) -> std::optional<QByteArray> {
            if ((metod != "REPORT" && metod != "PUT") || upptagna.contains(metod))
                return std::nullopt;
            upptagna << metod;
            return QByteArray("HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Length: 0\r\n\r\n");
        };
        Värdmiljö m;
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        bindTill(m, m_server, m_mapp.filePath(QStringLiteral("upptagen.rgr")), proxy.genom(m_server.bok(bok)));
        const bool synkad = synka(m);
        QVERIFY2(synkad, qPrintable(m.status + QLatin1Char(' ') + m.p.meddelandetexter().join(QLatin1Char('|'))));
        QCOMPARE(upptagna, (QList<QByteArray>{"REPORT", "PUT"}));
        QCOMPARE(m.status, QStringLiteral("Synkroniserad: 0 hämtade, 1 skickad, 0 borttagna"));
        QCOMPARE(m_server.lagrade(bok).size(), size_t(1));
        QVERIFY(m.p.meddelanden.isEmpty());
    }

    // A contact changed both here and on the server, through the command: two
    // records, the server's with its line in the notes, and the message names
    // the contact and quotes that very line as the mark of the server's copy.
    void krock_meddelas_med_serverns_rad() {
        const QString bok = QStringLiteral("krock");
        QVERIFY(m_server.skapaAdressbok(bok, bok));
        Värdmiljö m;
        bundetRegister(m, m_server, QStringLiteral("krock.rgr"));
        Synkning::läge().tillstånd->bindning.adressbok = m_server.bok(bok);
        QVERIFY(synka(m));
        const auto kort = m_server.lagrade(bok);
        QCOMPARE(kort.size(), size_t(1));
        QByteArray serverns = kort.begin()->second;
        serverns.replace("END:VCARD", "TEL;TYPE=CELL:070-222\r\nEND:VCARD");
        QVERIFY(m_server.put(kort.begin()->first, serverns, bok) < 300);
        RecordTable &tabell = m.v.PostLista;
        const int plats = [&] {
            for (int i = 0; i < tabell.antalPlatser(); ++i)
                if (tabell.iBruk(i))
                    return i;
            return -1;
        }();
        Post bo = tabell.post(plats);
        bo.Mobil = QStringLiteral("070-333");
        tabell.sättPost(plats, bo);
        m.p.meddelanden.clear();
        QVERIFY(synka(m));
        QCOMPARE(tabell.AntalPoster(), 2);
        QString rad;
        for (int i = 0; i < tabell.antalPlatser(); ++i)
            if (tabell.iBruk(i) && tabell.post(i).Mobil == QLatin1String("070-222"))
                rad = tabell.post(i).Notering2;
            else if (tabell.iBruk(i))
                QCOMPARE(tabell.post(i).Notering2, QStringLiteral("-"));
        QVERIFY2(rad.startsWith(QStringLiteral("Serverns version vid krock ")), qPrintable(rad));
        QCOMPARE(m.p.meddelanden.size(), 1);
        const QString text = m.p.meddelanden[0].text;
        QVERIFY2(text.contains(QStringLiteral("den ena är din version, den andra (med \"%1\" i anteckningarna) är "
                                              "serverns.")
                                   .arg(rad)),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\n\nBerg Bo")), qPrintable(text));
        QCOMPARE(m_server.lagrade(bok).size(), size_t(2));
        QCOMPARE(m.p.oväntade, 0);
    }
};

QTEST_MAIN(TestSynkfonster)
#include "test_synkfonster.moc"
