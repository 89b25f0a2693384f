// The main window: the file commands and their questions, start-up opening,
// the close question, the list, the detail pane, the menus and the toolbar.
#include "editing/redigering.h"
#include "falskplattform.h"
#include "help/about.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "register/twips.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Svar = Plattform::Svar;
using namespace Qt::StringLiterals;

namespace {

QByteArray post(const QByteArray &e, const QByteArray &f) { return Testmiljo::postrader({e, f}); }

struct Miljö {
    QTemporaryDir tmp;
    FalskPlattform p;
    Variabler v;
    Interface fönster{v, p, QStringLiteral("vikanto7")};

    QString fil(const QString &namn) const { return tmp.filePath(namn); }
    QString antal() const { return fönster.findChild<QLabel *>(QStringLiteral("Antal"))->text(); }
    // The surnames in the order the list shows them, read from column 0 of its model. This is the
    // sorted order, not the order of places in PostLista.
    QStringList efternamn() const {
        QStringList ut;
        const QAbstractItemModel *lista = Testhjalp::lista(fönster)->model();
        for (int r = 0; r < lista->rowCount(); ++r)
            ut << lista->index(r, 0).data().toString();
        return ut;
    }
    // Opens a file as start-up does.
    bool öppna(const QString &sökväg) {
        // OppnaRegister takes no argument: the path reaches it through AktuellFil, so it must be
        // set first. The returned bool tells whether the file was read.
        v.AktuellFil = sökväg;
        return fönster.OppnaRegister();
    }
};

// The open message: its own lines, a blank line, the file and why.
QString öppningsfel(const QString &fil, const char *orsak) {
    // The path is shown with the separators of the platform, and the reason comes in as UTF-8,
    // since the texts in this file are plain char literals with Swedish letters.
    return Texter::OppnaFel + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(fil) + QStringLiteral("\r\n") +
           QString::fromUtf8(orsak);
}

// The save message: its own lines, a blank line and why.
QString sparfel(const char *orsak) { return Texter::SparaFel + QStringLiteral("\r\n\r\n") + QString::fromUtf8(orsak); }

// The reason given when a record holds a character the file's encoding lacks. The tests provoke it
// with "Ł"; "Å" can be stored and is the single byte 0xC5 in the file.
const char *const Okodbart = "Registret innehåller ett tecken som inte kan lagras i en registerfil.";

} // namespace

// QtTest runs the private slots one by one, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. Each test builds its own Miljö, so no register or recorded
// question passes between tests. The pattern is the same throughout: queue the answers with svara,
// väljFil and avbrytFil, run the command, then compare what p recorded. The answers must be queued
// first, because the command asks its questions before it returns.
class TestHuvudfonster : public QObject {
    Q_OBJECT

private slots:
    void start_utan_register() {
        Miljö m;
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - Namnlös"));
        QCOMPARE(m.antal(), QStringLiteral("Poster: 0"));
        // The file type waits until the About box has painted (efterStarten),
        // and is registered once, however often that is asked for.
        QVERIFY(m.p.filtyper.empty());
        // The clear button of the filter field is held back in the same way as the file type: off
        // in a newly built window, on once efterStarten has run.
        auto *filter = m.fönster.findChild<QLineEdit *>(QStringLiteral("Filter"));
        QVERIFY(filter && !filter->isClearButtonEnabled());
        m.fönster.efterStarten();
        m.fönster.efterStarten();
        QCOMPARE(m.p.filtyper.size(), 1);
        QCOMPARE(m.p.filtyper[0], (QStringList{QStringLiteral("vikanto7"), QStringLiteral(".rgr"),
                                               QStringLiteral("Vikanto7"), QStringLiteral("Adressfil till Vikanto7")}));
        QVERIFY(filter->isClearButtonEnabled());
        // Showing the window can also register the file type, as the next test proves, so this
        // checks that the two ways share one guard: after efterStarten, show adds no second
        // registration.
        m.fönster.show();
        QCOMPARE(m.p.filtyper.size(), 1);
    }

    // A window shown without efterStarten (a box closed at once) still
    // registers the file type and has its clear button.
    void start_visad_utan_efterstart() {
        Miljö m;
        m.fönster.show();
        QCOMPARE(m.p.filtyper.size(), 1);
        QVERIFY(m.fönster.findChild<QLineEdit *>(QStringLiteral("Filter"))->isClearButtonEnabled());
    }

    void oppna_vid_start() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("vänner.rgr"));
        // The literal for "Åberg" is split because a hex escape takes in as many hex digits as
        // follow it: written together, "\xc5be" would be read as one number too large for a char.
        Testmiljo::skriv(fil, post("Berg", "Bo") +
                                  post("\xc5"
                                       "berg",
                                       "Eva") +
                                  post("Andersson", "Anna"));
        QVERIFY(m.öppna(fil));
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - ") + fil);
        QCOMPARE(m.antal(), QStringLiteral("Poster: 3"));
        // The file order is Berg, Åberg, Andersson, so the list must have sorted. "Åberg" comes
        // last because Å follows Z in Swedish; a sort that treated Å as A would put it first.
        QCOMPARE(m.efternamn(),
                 (QStringList{QStringLiteral("Andersson"), QStringLiteral("Berg"), QStringLiteral("Åberg")}));
        QVERIFY(m.p.meddelanden.isEmpty());
    }

    // The rows give the content, whether the file is made at all, and the reason expected in the
    // message. The numbers follow from 17 lines per record.
    void misslyckad_oppning_vid_start_ger_tomt_register_data() {
        QTest::addColumn<QByteArray>("innehåll");
        QTest::addColumn<bool>("skapa");
        QTest::addColumn<QString>("orsak");
        QTest::newRow("saknas") << QByteArray() << false << QStringLiteral("Filen finns inte.");
        QTest::newRow("tom rad sist") << post("A", "B") + post("C", "D") + "\r\n"
                                      << true << QStringLiteral("Rad 35 slutar mitt i en post.");
        QTest::newRow("sista posten kort") << post("A", "B") + "C\r\n"
                                           << true << QStringLiteral("Rad 18 slutar mitt i en post.");
        QTest::newRow("bara LF") << QByteArray(post("A", "B")).replace("\r\n", "\n") << true
                                 << QStringLiteral("Rad 1 slutar mitt i en post.");
    }
    // A file that fails at start-up must leave the window as if no file had been given: one
    // message, no name and an empty register. This differs from a failed "Öppna...", which keeps
    // the register that was open.
    void misslyckad_oppning_vid_start_ger_tomt_register() {
        QFETCH(QByteArray, innehåll);
        QFETCH(bool, skapa);
        QFETCH(QString, orsak);
        Miljö m;
        const QString fil = m.fil(QStringLiteral("trasig.rgr"));
        if (skapa)
            Testmiljo::skriv(fil, innehåll);
        QVERIFY(!m.öppna(fil));
        QCOMPARE(m.p.meddelandetexter(), QStringList{öppningsfel(fil, orsak.toUtf8().constData())});
        QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Information);
        QCOMPARE(m.p.meddelanden[0].titel, QStringLiteral("Vikanto7"));
        // The name has to go along with the content. If it stayed, Ctrl+S would write the empty
        // register over the file that could not be read; without a name, saving asks for one.
        QVERIFY(m.v.AktuellFil.isEmpty());
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - Namnlös"));
        QCOMPARE(m.antal(), QStringLiteral("Poster: 0"));
        // An empty register still has one place, which is free. The number of places and the
        // number of records are therefore different things: here 1 and 0.
        QCOMPARE(m.v.PostLista.antalPlatser(), 1);
        // The cast is needed because QCOMPARE takes two values of the same type, and a plain 0 is
        // an int.
        QCOMPARE(m.v.Sparad, qint16(0));
        QCOMPARE(m.p.oväntade, 0); // no save question on the way
    }

    // A file of zero bytes holds no half record, so it opens without a message and keeps its name
    // in the title, unlike a file that does not exist. Zero records read still give a register
    // with one free place.
    void tom_fil_ar_tomt_register_med_namn() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("tom.rgr"));
        Testmiljo::skriv(fil, {});
        QVERIFY(m.öppna(fil));
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - ") + fil);
        QCOMPARE(m.antal(), QStringLiteral("Poster: 0"));
        QCOMPARE(m.v.PostLista.antalPlatser(), 1);
    }

    // Saving writes the places in use from the lowest up and leaves out the free ones, so gaps in
    // the register close when the file is opened again.
    void spara_skriver_platser_i_bruk_i_ordning() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("fem.rgr"));
        Testmiljo::skriv(fil, post("A", "a") + post("B", "b") + post("C", "c") + post("D", "d") + post("E", "e"));
        QVERIFY(m.öppna(fil));
        m.v.PostLista.taBort(1);
        // Removing frees a place without moving the others. After B has gone from place 1, D is
        // still at place 3, so A, C and E remain at 0, 2 and 4. Had the places moved down, this
        // call would have removed E instead.
        m.v.PostLista.taBort(3);
        QCOMPARE(m.antal(), QStringLiteral("Poster: 3"));
        Testhjalp::kommando(m.fönster, "MnuSpara");
        const QByteArray data = Testmiljo::läs(fil);
        QCOMPARE(data, post("A", "a") + post("C", "c") + post("E", "e"));
        // Three records of 17 lines make 51 line ends; a freed place written as empty lines would
        // give more.
        QCOMPARE(data.count("\r\n"), 51);
        QVERIFY(m.öppna(fil));
        QCOMPARE(m.v.PostLista.antalPlatser(), 3);
        // C was at place 2 before the save and is at place 1 now. A place number is thus valid
        // only until the file is read again.
        QCOMPARE(m.v.PostLista.post(1).Efternamn, QStringLiteral("C"));
    }

    // The name chosen in the dialog is used as it stands: "Vänner" is written without ".rgr" being
    // added, and the title shows the same path.
    void spara_som_utan_andelse() {
        Miljö m;
        // The usual way to add a record in these tests: LedigPlats gives the number of a free
        // place and sättPost fills it. The record is parsed from file bytes, so that saving it
        // again must give back exactly those bytes.
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("X", "Y")).poster[0]);
        const QString fil = m.fil(QStringLiteral("Vänner"));
        m.p.väljFil(fil);
        Testhjalp::kommando(m.fönster, "MnuSparasom");
        QCOMPARE(m.p.filfrågor.size(), 1);
        QCOMPARE(m.p.filfrågor[0].typ, Plattform::Filtyp::Spara);
        QCOMPARE(m.p.filfrågor[0].titel, QStringLiteral("Spara register"));
        QCOMPARE(m.p.filfrågor[0].filter, QStringLiteral("Registerfiler  (*.rgr)|*.rgr"));
        // Replacing an existing file is a question for the dialog, and the request has to ask for
        // it.
        QVERIFY(m.p.filfrågor[0].frågaFöreErsätt);
        QCOMPARE(Testmiljo::läs(fil), post("X", "Y"));
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - ") + fil);

        // The Open dialog that follows shows its own title again, and offers the file chosen last.
        m.p.avbrytFil();
        Testhjalp::kommando(m.fönster, "MnuÖppna");
        QCOMPARE(m.p.filfrågor[1].typ, Plattform::Filtyp::Öppna);
        QVERIFY(m.p.filfrågor[1].titel.isEmpty());
        QCOMPARE(m.p.filfrågor[1].startnamn, fil);
    }

    // A "Spara som..." that cannot write leaves the register on the file the
    // title names: Ctrl+S saves that one (or, untitled, asks for a name again),
    // never the name that failed.
    void misslyckad_spara_som_behaller_filen_data() {
        QTest::addColumn<bool>("namnlös");
        QTest::newRow("med filnamn") << false;
        QTest::newRow("namnlöst") << true;
    }
    // Runs once for a register with a file and once for an untitled one. Both hold "Gammal" and
    // then "Ny" in memory when the save fails, so the later Ctrl+S shows which file the window
    // regards as its own.
    void misslyckad_spara_som_behaller_filen() {
        QFETCH(bool, namnlös);
        Miljö m;
        const QString fil = m.fil(QStringLiteral("reg.rgr"));
        if (namnlös) {
            m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("Gammal", "Post")).poster[0]);
        } else {
            Testmiljo::skriv(fil, post("Gammal", "Post"));
            QVERIFY(m.öppna(fil));
        }
        const QString titel = m.fönster.windowTitle();
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("Ny", "Post")).poster[0]);
        // The folder "saknas" is not created, so the file cannot be written there, whatever rights
        // the user running the test has.
        const QString fel = m.fil(QStringLiteral("saknas/ny.rgr"));
        m.p.väljFil(fel);
        Testhjalp::kommando(m.fönster, "MnuSparasom");
        QCOMPARE(m.p.meddelanden.size(), 1);
        // Only the start of the message is compared; this test is about which file stays current,
        // not about the reason.
        QVERIFY(m.p.meddelanden[0].text.startsWith(Texter::SparaFel));
        QCOMPARE(m.fönster.windowTitle(), titel);
        // AktuellFil must be the old path, or empty when there was none. Setting it to the new
        // path before the write had succeeded would break this, and the next Ctrl+S would go to
        // the wrong file.
        QCOMPARE(m.v.AktuellFil, namnlös ? QString() : fil);

        // Ctrl+S: the old file gets the register; untitled, the Save As dialog comes again.
        m.p.meddelanden.clear();
        if (namnlös)
            m.p.väljFil(fil);
        Testhjalp::kommando(m.fönster, "MnuSpara"); // Ctrl+S
        // The failed "Spara som..." accounts for one dialog. With a name, Ctrl+S saves straight
        // away and the count stays at 1; untitled, it has to ask and the count becomes 2.
        QCOMPARE(m.p.filfrågor.size(), namnlös ? 2 : 1);
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(Testmiljo::läs(fil), post("Gammal", "Post") + post("Ny", "Post"));
        QVERIFY(!QFile::exists(fel));
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - ") + fil);
    }

    void kontroll_och_krok_kring_varje_sparning() {
        // A check that says no stops the save before the file is touched, with
        // no message of the main window's own; what follows a save runs only
        // after the file is written, with its path.
        Miljö m;
        const QString fil = m.fil(QStringLiteral("reg.rgr"));
        Testmiljo::skriv(fil, post("Gammal", "Post"));
        QVERIFY(m.öppna(fil));
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("Ny", "Post")).poster[0]);
        // The check captures this variable by reference, so the same callback refuses the first
        // save and allows the second without being set again.
        bool tillåt = false;
        QStringList frågade, sparade;
        m.fönster.föreSparning([&](const QString &sökväg) {
            frågade << sökväg;
            return tillåt;
        });
        // The callback reads the file itself and notes its size after the path. If it ran before
        // the new content was written, it would note the size of one record instead of two, and
        // the comparison below would fail.
        m.fönster.efterSparning(
            [&](const QString &sökväg) { sparade << sökväg + QString::number(Testmiljo::läs(sökväg).size()); });
        Testhjalp::kommando(m.fönster, "MnuSpara");
        QCOMPARE(frågade, QStringList{fil});
        QVERIFY(sparade.isEmpty());
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(Testmiljo::läs(fil), post("Gammal", "Post"));
        // A refused save must leave the register marked as changed; otherwise "Öppna..." would go
        // on without asking and the new record would be lost.
        QVERIFY(m.v.PostLista.ändrad());

        tillåt = true;
        Testhjalp::kommando(m.fönster, "MnuSpara");
        const QByteArray väntat = post("Gammal", "Post") + post("Ny", "Post");
        QCOMPARE(Testmiljo::läs(fil), väntat);
        QCOMPARE(sparade, QStringList{fil + QString::number(väntat.size())});
        QVERIFY(!m.v.PostLista.ändrad());

        // A save that fails calls nothing after it.
        Post p = m.v.PostLista.post(0);
        // Here the check still says yes, so the save gets past it and fails on the text itself.
        // The list of saved files keeps its single entry from the save before.
        p.Förnamn = QStringLiteral("Łucja");
        m.v.PostLista.sättPost(0, p);
        Testhjalp::kommando(m.fönster, "MnuSpara");
        QCOMPARE(m.p.meddelandetexter(), QStringList{sparfel(Okodbart)});
        QCOMPARE(sparade.size(), 1);
    }

    // The file on disk must keep its old bytes when a record cannot be encoded. A save that
    // emptied the file first and converted the text afterwards would lose the old register as well
    // as the new one.
    void text_som_inte_kan_sparas_behaller_filen() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("reg.rgr"));
        Testmiljo::skriv(fil, post("Gammal", "Post"));
        QVERIFY(m.öppna(fil));
        Post p = m.v.PostLista.post(0);
        p.Förnamn = QStringLiteral("Łucja");
        m.v.PostLista.sättPost(0, p);
        Testhjalp::kommando(m.fönster, "MnuSpara");
        QCOMPARE(m.p.meddelandetexter(), QStringList{sparfel(Okodbart)});
        QCOMPARE(Testmiljo::läs(fil), post("Gammal", "Post"));
    }

    // Answering yes and then cancelling the Save As dialog still clears the register. A cancelled
    // dialog is thus not treated as a failed save: when the writing itself fails, the register is
    // kept, as misslyckad_sparning_behaller_registret shows.
    void nytt_ja_och_avbruten_spara_som_tommer_anda() {
        Miljö m;
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("X", "Y")).poster[0]);
        m.p.svara(Svar::Ja);
        m.p.avbrytFil();
        // The command is run by its toolbar name here, while other tests use the menu item, so
        // both routes to a new register are covered.
        Testhjalp::kommando(m.fönster, "Toolbar_NYTT");
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaFörst});
        QCOMPARE(m.p.meddelanden[0].knappar, Plattform::Knappar::JaNejAvbryt);
        QCOMPARE(m.antal(), QStringLiteral("Poster: 0"));
        QCOMPARE(m.v.PostLista.antalPlatser(), 1);
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - Namnlös"));
    }

    // "Nytt" asks even though the file was just opened and nothing has changed, which "Öppna..."
    // does not. Cancel must keep the records, the name and the text in the pane.
    void nytt_avbryt_andrar_inget() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("a.rgr"));
        Testmiljo::skriv(fil, post("A", "B"));
        QVERIFY(m.öppna(fil));
        // Opening a file leaves the pane empty, so a row is clicked first; otherwise the check
        // that the pane keeps its text would have nothing to look at.
        Testhjalp::klickaRad(m.fönster, 0);
        m.p.svara(Svar::Avbryt);
        Testhjalp::kommando(m.fönster, "MnuNytt");
        QCOMPARE(m.antal(), QStringLiteral("Poster: 1"));
        QCOMPARE(m.v.AktuellFil, fil);
        QVERIFY(!Testhjalp::detaljer(m.fönster)->toPlainText().isEmpty());
        // An empty register is cleared without a question.
        m.p.svara(Svar::Nej);
        Testhjalp::kommando(m.fönster, "MnuNytt");
        Testhjalp::kommando(m.fönster, "MnuNytt");
        // Three commands but two questions: one answered with cancel, one with no, and none the
        // third time, when the register was already empty.
        QCOMPARE(m.p.meddelanden.size(), 2);
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().isEmpty());
    }

    void oppna_pa_namngivet_register() {
        Miljö m;
        const QString a = m.fil(QStringLiteral("a.rgr")), b = m.fil(QStringLiteral("b.rgr"));
        Testmiljo::skriv(a, post("A", "a"));
        Testmiljo::skriv(b, post("B", "b") + post("C", "c"));
        QVERIFY(m.öppna(a));
        // Unchanged: no question, the dialog at once.
        m.p.väljFil(b);
        Testhjalp::kommando(m.fönster, "MnuÖppna");
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(m.v.AktuellFil, b);
        QCOMPARE(m.antal(), QStringLiteral("Poster: 2"));
        // Changed: asked, and Yes saves to its own file.
        m.v.PostLista.taBort(0);
        m.p.svara(Svar::Ja);
        m.p.väljFil(a);
        Testhjalp::kommando(m.fönster, "MnuÖppna");
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaFörst});
        QCOMPARE(Testmiljo::läs(b), post("C", "c"));
        QCOMPARE(m.v.AktuellFil, a);
    }

    // A cancelled "Öppna..." changes nothing; one that fails, for whatever
    // reason, shows the open message and keeps the register that was open,
    // its name and its records (a register emptied here after a failed save
    // would be lost).
    void oppna_avbrutet_eller_misslyckat_behaller_registret_data() {
        QTest::addColumn<QString>("slag");
        QTest::addColumn<QString>("orsak"); // the reason the message ends with
        QTest::newRow("avbrutet") << "avbrutet"
                                  << "";
        QTest::newRow("saknas") << "saknas"
                                << "Filen finns inte.";
        QTest::newRow("slutar mitt i en post") << "trasig"
                                               << "Rad 14 slutar mitt i en post.";
        QTest::newRow("tom sista rad") << "tomrad"
                                       << "Rad 18 slutar mitt i en post.";
        QTest::newRow("mapp") << "mapp"
                              << "Det är en mapp.";
        QTest::newRow("FIFO") << "fifo"
                              << "Det är inte en vanlig fil.";
        QTest::newRow("över 256 MB") << "stor"
                                     << "Filen är större än 256 MB.";
        QTest::newRow("oläslig") << "oläslig"
                                 << "Du har inte behörighet att läsa filen.";
    }
    // The register in a.rgr is opened first and has no changes, so "Öppna..." goes straight to its
    // dialog. Whatever happens with b.rgr, the name, the title, the list and the count must be
    // those of a.rgr afterwards, which requires the new file to be read in full before the old
    // register is replaced.
    void oppna_avbrutet_eller_misslyckat_behaller_registret() {
        QFETCH(QString, slag);
        QFETCH(QString, orsak);
        Miljö m;
        const QString a = m.fil(QStringLiteral("a.rgr"));
        Testmiljo::skriv(a, post("A", "a"));
        QVERIFY(m.öppna(a));
        const QString b = m.fil(QStringLiteral("b.rgr"));
        if (slag == u"trasig") {
            Testmiljo::skriv(b, post("B", "b").left(40));
        } else if (slag == u"tomrad") {
            Testmiljo::skriv(b, post("B", "b") + "\r\n");
        } else if (slag == u"mapp") {
            QVERIFY(QDir().mkdir(b));
        } else if (slag == u"fifo") {
            // Opening a FIFO for reading normally waits until someone opens it for writing. The
            // kind of file must therefore be found out before reading, or the window, and this
            // test with it, would hang.
            QVERIFY(::mkfifo(QFile::encodeName(b).constData(), 0600) == 0);
        } else if (slag == u"stor") {
            QFile f(b);
            // One byte over the limit: 256 << 20 is 268,435,456 bytes, and the file is one more.
            // Setting the size writes no content, so the test does not have to produce 256 MB of
            // data.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize((qint64(256) << 20) + 1));
        } else if (slag == u"oläslig") {
            // Root can read a file whatever its permissions say, so the open would succeed and the
            // row would fail for the wrong reason. The skip ends this row and leaves the others.
            if (::geteuid() == 0)
                QSKIP("root reads a file without read permission");
            Testmiljo::skriv(b, post("B", "b"));
            QVERIFY(QFile::setPermissions(b, QFileDevice::WriteOwner));
        }
        // Exactly one answer is queued for the one dialog that "Öppna..." shows; the check of
        // oväntade at the end would reveal an extra question.
        if (slag == u"avbrutet")
            m.p.avbrytFil();
        else
            m.p.väljFil(b);
        Testhjalp::kommando(m.fönster, "MnuÖppna");
        QCOMPARE(m.p.meddelandetexter(),
                 slag == u"avbrutet" ? QStringList() : QStringList{öppningsfel(b, orsak.toUtf8().constData())});
        QCOMPARE(m.v.AktuellFil, a);
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - ") + a);
        QCOMPARE(m.efternamn(), QStringList{QStringLiteral("A")});
        QCOMPARE(m.antal(), QStringLiteral("Poster: 1"));
        QCOMPARE(m.p.oväntade, 0);
    }

    // An untitled register has no file to save to, so a yes leads to the Save As dialog, and the
    // Open dialog follows it. The two file answers are used in the order they are queued: ny.rgr
    // for saving, then a cancel for opening.
    void oppna_namnlost_med_poster_fragar_och_sparar_som() {
        Miljö m;
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("X", "Y")).poster[0]);
        const QString ny = m.fil(QStringLiteral("ny.rgr"));
        m.p.svara(Svar::Ja);
        m.p.väljFil(ny);
        m.p.avbrytFil();
        Testhjalp::kommando(m.fönster, "MnuÖppna");
        QCOMPARE(m.p.filfrågor[0].typ, Plattform::Filtyp::Spara);
        QCOMPARE(m.p.filfrågor[1].typ, Plattform::Filtyp::Öppna);
        QCOMPARE(Testmiljo::läs(ny), post("X", "Y"));
    }

    // The columns are the answer, whether the program ends, and whether the settings are written.
    // Yes and no both end it; cancel leaves everything as it was, settings included.
    void stangfragan_data() {
        QTest::addColumn<int>("svar");
        QTest::addColumn<bool>("avslutas");
        QTest::addColumn<bool>("sparaInst");
        QTest::newRow("ja") << int(Svar::Ja) << true << true;
        QTest::newRow("nej") << int(Svar::Nej) << true << true;
        QTest::newRow("avbryt") << int(Svar::Avbryt) << false << false;
    }
    // The yes row also shows that cancelling the Save As dialog does not stop the closing, just as
    // it does not stop "Nytt".
    void stangfragan() {
        QFETCH(int, svar);
        QFETCH(bool, avslutas);
        QFETCH(bool, sparaInst);
        Miljö m;
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("X", "Y")).poster[0]);
        m.p.svara(Svar(svar));
        if (Svar(svar) == Svar::Ja)
            m.p.avbrytFil(); // untitled: the Save As dialog, cancelled
        m.fönster.show();
        const bool stängd = m.fönster.close();
        QCOMPARE(stängd, avslutas);
        // The close event may be accepted without the program ending, so the request to quit is
        // counted apart from what close returned. It must come exactly once, or not at all after a
        // cancel.
        QCOMPARE(m.p.avslut, avslutas ? 1 : 0);
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaInnanAvslut});
        QCOMPARE(m.p.meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Fråga);
        // The settings belong to quitting: they are written when the window really closes, and a
        // cancelled close must leave them unwritten.
        QCOMPARE(!m.p.inställningsskrivningar.isEmpty(), sparaInst);
        QCOMPARE(m.p.oväntade, 0);
    }

    // A "Ja" whose save fails keeps the register: closing, New and Open all stop there.
    void misslyckad_sparning_behaller_registret_data() {
        QTest::addColumn<QString>("kommando");
        QTest::newRow("stäng") << QStringLiteral("stäng");
        QTest::newRow("nytt") << QStringLiteral("nytt");
        QTest::newRow("öppna") << QStringLiteral("öppna");
    }
    // The same failing save is reached by three ways. In all of them the question comes first,
    // then the save message, and after that nothing more may happen: no quitting, no Open dialog,
    // no settings written and no record lost.
    void misslyckad_sparning_behaller_registret() {
        QFETCH(QString, kommando);
        Miljö m;
        const QString fil = m.fil(QStringLiteral("a.rgr"));
        Testmiljo::skriv(fil, post("A", "a"));
        QVERIFY(m.öppna(fil));
        m.v.PostLista.taBort(0);
        // The removed record left place 0 free, and the register now differs from the file. That
        // is needed for the "Öppna..." row, which asks only about a changed register.
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Registerfil::läs(post("Ny", "Post")).poster[0]);
        // The folder is gone by the time the register is saved.
        const QString borta = m.fil(QStringLiteral("borta/a.rgr"));
        // The path is changed behind the window's back to a folder that was not created. The save
        // then goes to a named file, so it fails on writing and no Save As dialog comes in
        // between.
        m.v.AktuellFil = borta;
        m.p.svara(Svar::Ja);
        if (kommando == QStringLiteral("stäng")) {
            m.fönster.show();
            QVERIFY(!m.fönster.close());
        } else if (kommando == QStringLiteral("nytt")) {
            Testhjalp::kommando(m.fönster, "MnuNytt");
        } else {
            Testhjalp::kommando(m.fönster, "MnuÖppna");
        }
        QCOMPARE(m.p.meddelandetexter(),
                 (QStringList{kommando == QStringLiteral("stäng") ? Texter::SparaInnanAvslut : Texter::SparaFörst,
                              sparfel("Mappen finns inte.")}));
        QCOMPARE(m.p.avslut, 0);
        QVERIFY(m.p.filfrågor.isEmpty()); // Open never showed its dialog
        QVERIFY(m.p.inställningsskrivningar.isEmpty());
        QCOMPARE(m.efternamn(), QStringList{QStringLiteral("Ny")});
        QCOMPARE(m.v.AktuellFil, borta);
        QCOMPARE(m.p.oväntade, 0);
    }

    // The question on quitting does not depend on whether there is anything to save: an untitled,
    // empty register is asked about too, while "Nytt" clears such a register without asking.
    void avsluta_fragar_aven_tomt_register() {
        Miljö m;
        m.p.svara(Svar::Avbryt);
        Testhjalp::åtgärd(m.fönster, "MnuAvsluta")->trigger();
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaInnanAvslut});
        QCOMPARE(m.p.avslut, 0);
    }

    // Keys are "A" followed by the place in the register. Berg is read first and is A0, Andersson
    // is A1, though Andersson comes first in the list. A key therefore stays with its record when
    // the list is sorted, which a row number would not.
    void lista_och_detaljruta() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("a.rgr"));
        Testmiljo::skriv(fil, post("Berg", "Anna") + post("Andersson", "Bertil"));
        QVERIFY(m.öppna(fil));
        QTreeView *lista = Testhjalp::lista(m.fönster);
        QCOMPARE(lista->model()->index(0, 0).data().toString(), QStringLiteral("Andersson"));
        m.fönster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.fönster));
        QTest::qWait(10);
        // One item is always the selected one while the list holds items; showing it does not touch the pane.
        QVERIFY(m.fönster.valdNyckel().has_value());
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().isEmpty());

        // visualRect gives positions within the viewport, so the click must be sent to the
        // viewport and not to the list itself. Row 1 is Berg, sorted after Andersson.
        const QRect rad = lista->visualRect(lista->model()->index(1, 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, rad.center());
        QCOMPARE(*m.fönster.valdNyckel(), QStringLiteral("A0"));
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().startsWith(
            QStringLiteral("Efternamn: Berg\nFörnamn:   Anna\n")));

        // Sorting by first name, ascending only.
        Testhjalp::sortera(m.fönster, 1);
        QCOMPARE(lista->model()->index(0, 1).data().toString(), QStringLiteral("Anna"));
        // Sorting by the same column again must not turn the order round: Anna stays first.
        Testhjalp::sortera(m.fönster, 1);
        QCOMPARE(lista->model()->index(0, 1).data().toString(), QStringLiteral("Anna"));
        QCOMPARE(*m.fönster.valdNyckel(), QStringLiteral("A0"));

        // The keyboard moves like a click; rows going away move nothing into the pane.
        lista->setFocus();
        // Sorted by first name, Anna Berg is row 0 and Bertil Andersson row 1, so one step down
        // goes from A0 to A1. The focus is set first because the list is to handle the key.
        QTest::keyClick(lista, Qt::Key_Down);
        QCOMPARE(*m.fönster.valdNyckel(), QStringLiteral("A1"));
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().startsWith(QStringLiteral("Efternamn: Andersson\n")));
        // A1 is both selected and shown. When it goes, the selection falls to the remaining A0,
        // but the pane keeps the text of Andersson: it follows what the user does, not a selection
        // moved by the program.
        m.v.PostLista.taBort(1);
        QTest::qWait(10);
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().startsWith(QStringLiteral("Efternamn: Andersson\n")));
        QCOMPARE(*m.fönster.valdNyckel(), QStringLiteral("A0"));
        // Put back at its old place 1, the record has the key A1 again, but the selection does not
        // return to it.
        m.v.PostLista.sättPost(1, Registerfil::läs(post("Andersson", "Bertil")).poster[0]);
        QCOMPARE(*m.fönster.valdNyckel(), QStringLiteral("A0"));

        // Below a separator, "Kopiera" and "Markera allt": select all, copy
        // it to the clipboard; without a selection, copying is not offered.
        QMenu *uppgiftsmeny = Testhjalp::meny(m.fönster, "MnuUppgift");
        QAction *kopiera = Testhjalp::åtgärd(m.fönster, "MnuKopiera");
        QAction *markera = Testhjalp::åtgärd(m.fönster, "MnuMarkeraAllt");
        const QList<QAction *> uppgift = uppgiftsmeny->actions();
        QCOMPARE(uppgift.size(), 4);
        QCOMPARE(uppgift.at(0), Testhjalp::åtgärd(m.fönster, "MnuRensa"));
        QVERIFY(uppgift.at(1)->isSeparator());
        QCOMPARE(uppgift.at(2), kopiera);
        QCOMPARE(uppgift.at(3), markera);
        QCOMPARE(kopiera->text(), QStringLiteral("&Kopiera"));
        QCOMPARE(markera->text(), QStringLiteral("&Markera allt"));
        // The items are enabled or disabled just as the menu is about to show. Sending the signal
        // does that without opening a menu, and it has to be sent again after the selection in the
        // pane has changed.
        emit uppgiftsmeny->aboutToShow();
        QVERIFY(!kopiera->isEnabled());
        QVERIFY(markera->isEnabled());
        markera->trigger();
        emit uppgiftsmeny->aboutToShow();
        QVERIFY(kopiera->isEnabled());
        // Emptied so that the text found afterwards can only have come from "Kopiera".
        QApplication::clipboard()->clear();
        kopiera->trigger();
        QCOMPARE(QApplication::clipboard()->text(), Testhjalp::detaljer(m.fönster)->toPlainText());
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Efternamn: Andersson\n")));

        // "Rensa listan" empties the pane only.
        Testhjalp::åtgärd(m.fönster, "MnuRensa")->trigger();
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().isEmpty());
        QCOMPARE(m.antal(), QStringLiteral("Poster: 2"));
        QCOMPARE(*m.fönster.valdNyckel(), QStringLiteral("A0"));
        QVERIFY(Testhjalp::detaljer(m.fönster)->isReadOnly());
        // family gives the name that was asked for, not the font found to draw with, so this holds
        // on a machine without Courier New too.
        QCOMPARE(Testhjalp::detaljer(m.fönster)->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(Testhjalp::detaljer(m.fönster)->font().pointSizeF(), 8.25);
    }

    // A right click on an item selects it and shows it in the pane before the
    // "Register" menu opens, so the menu's commands act on the record shown; a
    // right click below the items leaves the pane as it was.
    void hogerklick_visar_posten_i_rutan() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("a.rgr"));
        Testmiljo::skriv(fil, post("Berg", "Anna") + post("Andersson", "Bertil"));
        QVERIFY(m.öppna(fil));
        m.fönster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.fönster));
        QTreeView *lista = Testhjalp::lista(m.fönster);
        // Andersson is shown first, so that the right click on Berg has something to change.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualRect(lista->model()->index(0, 0)).center());
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().startsWith(QStringLiteral("Efternamn: Andersson\n")));

        // The menu is closed as soon as it shows; what showed is kept.
        QStringList öppnadeMenyer, rutanNärMenynVisades;
        // An open menu would otherwise wait for the user. The timer fires while it is up, notes
        // its name and the first line of the pane, and closes it. It is declared after the lists
        // it fills and so is destroyed before them.
        QTimer stängare;
        stängare.setInterval(5);
        connect(&stängare, &QTimer::timeout, [&] {
            if (QWidget *meny = QApplication::activePopupWidget()) {
                öppnadeMenyer << meny->objectName();
                rutanNärMenynVisades << Testhjalp::detaljer(m.fönster)->toPlainText().section(u'\n', 0, 0);
                meny->close();
            }
        });
        stängare.start();
        // Through the window, as the desktop delivers it: the press then opens the menu.
        const auto högerklick = [&](QPoint punkt) {
            const QPoint iFönstret = lista->viewport()->mapTo(&m.fönster, punkt);
            QTest::mousePress(m.fönster.windowHandle(), Qt::RightButton, {}, iFönstret);
            QTest::mouseRelease(m.fönster.windowHandle(), Qt::RightButton, {}, iFönstret);
        };
        högerklick(lista->visualRect(lista->model()->index(1, 0)).center());
        QCOMPARE(*m.fönster.valdNyckel(), QStringLiteral("A0"));
        QCOMPARE(öppnadeMenyer, QStringList{QStringLiteral("MnuRegister")});
        // Noted while the menu was open, this proves the order: the record was in the pane before
        // the menu showed, not after it closed.
        QCOMPARE(rutanNärMenynVisades, QStringList{QStringLiteral("Efternamn: Berg")});

        // Five pixels from the bottom edge is well below the two rows. The menu still opens there,
        // for the second time, but Berg stays in the pane.
        högerklick(QPoint(5, lista->viewport()->height() - 5));
        QCOMPARE(öppnadeMenyer.size(), 2);
        QVERIFY(Testhjalp::detaljer(m.fönster)->toPlainText().startsWith(QStringLiteral("Efternamn: Berg\n")));
    }

    // The windows that the user leaves only by their own buttons ask the
    // window manager for no close, minimise or maximise box; a window manager
    // that draws a close box anyway, and Alt+F4, do what Esc does there.
    void fonster_utan_stangruta() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("a.rgr"));
        Testmiljo::skriv(fil, post("Berg", "Anna"));
        QVERIFY(m.öppna(fil));
        m.fönster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.fönster));
        // One window to try: its expected title, how it is opened, and whether Esc and the close
        // box close it. Where the last is false, both must leave it open.
        struct Rad {
            const char *titel;
            std::function<void()> öppna;
            bool stängsAvEsc;
        };
        // A copy, since VisaUppgifter is called directly with a record. The other windows are
        // opened by commands, which here can rely on the one record being selected, as the list
        // keeps an item selected while it has any.
        const Post anna = m.v.PostLista.post(0);
        const std::vector<Rad> fönster = {
            {"Lägg till...", [&] { Testhjalp::kommando(m.fönster, "MnuAdd"); }, true},
            {"Ändra post...", [&] { Testhjalp::kommando(m.fönster, "MnuÄndra"); }, true},
            {"Uppgifter för Anna Berg", [&] { VisaUppgifter(m.p, &m.fönster, anna); }, true},
            {"Skapa HTMLdokument", [&] { Testhjalp::kommando(m.fönster, "MnuSkapaHTML"); }, true},
            {"Skriv brev till: Anna Berg", [&] { Testhjalp::kommando(m.fönster, "MnuBrevmall"); }, true},
            {"Inställningar", [&] { Testhjalp::kommando(m.fönster, "MnuInställningar"); }, false},
            {"Importera post", [&] { Testhjalp::kommando(m.fönster, "MnuImportera"); }, false},
        };
        const Qt::WindowFlags knappar = Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint;
        for (const Rad &r : fönster) {
            // Both ways out are tried in a newly opened window, since the first may have closed
            // it: seven windows, fourteen openings.
            for (const bool medEsc : {true, false}) {
                const QString namn = QString::fromUtf8(r.titel) + (medEsc ? u" Esc"_s : u" Alt+F4"_s);
                QString titel;
                Qt::WindowFlags flaggor;
                bool öppenEfteråt = false;
                // The values are copied to variables and compared after the dialog has gone. A
                // failed comparison inside the inner function would return from that function
                // only, and the test would carry on.
                QVERIFY2(Testhjalp::iDialog<QDialog>(r.öppna,
                                                     [&](QDialog &d) {
                                                         titel = d.windowTitle();
                                                         flaggor = d.windowFlags();
                                                         if (medEsc)
                                                             QTest::keyClick(&d, Qt::Key_Escape);
                                                         else
                                                             d.windowHandle()->close();
                                                         öppenEfteråt = d.isVisible();
                                                     }),
                         qPrintable(namn));
                QCOMPARE(titel, QString::fromUtf8(r.titel));
                // Without CustomizeWindowHint Qt adds the usual title bar buttons by itself, so
                // the absence of the button flags means something only together with it.
                QVERIFY2(flaggor.testFlag(Qt::CustomizeWindowHint) && flaggor.testFlag(Qt::WindowTitleHint),
                         qPrintable(namn));
                QVERIFY2(!(flaggor & knappar), qPrintable(namn));
                QVERIFY2(öppenEfteråt == !r.stängsAvEsc, qPrintable(namn));
            }
        }
        QCOMPARE(m.p.oväntade, 0);
    }

    void menyer_och_kortkommandon() {
        Miljö m;
        struct Rad {
            const char *punkt;
            const char *text;
            QKeySequence kort;
        };
        // The name of the item, its text with the access key marked by &, and its shortcut. An
        // empty QKeySequence means that the item must have no shortcut, so one added by mistake is
        // caught as well.
        const QList<Rad> rader = {
            {"MnuNytt", "&Nytt register", QKeySequence(QStringLiteral("Ctrl+N"))},
            {"MnuÖppna", "&Öppna...", QKeySequence(QStringLiteral("Ctrl+O"))},
            {"MnuSpara", "&Spara", QKeySequence(QStringLiteral("Ctrl+S"))},
            {"MnuSparasom", "S&para som...", QKeySequence(QStringLiteral("Ctrl+F1"))},
            {"MnuImporteraKontakter", "&Importera kontakter...", QKeySequence()},
            {"MnuExportera", "E&xportera...", QKeySequence(QStringLiteral("Ctrl+E"))},
            // Its own access key: "Importera kontakter..." has the I.
            {"MnuSynkInstallning", "Synkroniseringsins&tällningar...", QKeySequence()},
            {"MnuAvsluta", "&Avsluta", QKeySequence(QStringLiteral("Ctrl+Q"))},
            {"MnuAdd", "&Ny post...", QKeySequence(QStringLiteral("Ctrl+A"))},
            {"MnuÄndra", "&Redigera post...", QKeySequence(QStringLiteral("Ctrl+R"))},
            {"MnuTabort", "&Ta bort post", QKeySequence(QStringLiteral("Ctrl+T"))},
            {"MnuSök", "&Sök...", QKeySequence(QStringLiteral("Ctrl+F"))},
            {"MnuFödelsedagar", "&Födelsedagar...", QKeySequence()},
            {"MnuSkrivut", "S&kriv ut post", QKeySequence(QStringLiteral("Ctrl+F2"))},
            {"MnuVisaHemsida", "&Visa hemsida...", QKeySequence(QStringLiteral("Ctrl+V"))},
            {"MnuSkickaEmail", "&Skicka e-mail...", QKeySequence(QStringLiteral("Ctrl+M"))},
            {"MnuRingUpp", "Ring &upp", QKeySequence()},
            {"MnuBrevmall", "&Brevmall...", QKeySequence(QStringLiteral("Ctrl+B"))},
            {"MnuSkapaHTML", "&Skapa HTML-dokument...", QKeySequence(QStringLiteral("Ctrl+H"))},
            {"MnuImportera", "&Importera post...", QKeySequence(QStringLiteral("Ctrl+I"))},
            {"MnuDubbletter", "Hitta &dubbletter...", QKeySequence()},
            {"MnuSkickaEmailMarkerade", "Skicka &e-mail till markerade...", QKeySequence()},
            {"MnuVisaQrKod", "Visa &QR-kod...", QKeySequence()},
            {"MnuKopieraVcard", "Ko&piera som vCard", QKeySequence()},
            {"MnuKlistraIn", "Klistra in k&ontakter", QKeySequence()},
            {"MnuInställningar", "&Inställningar...", QKeySequence(QStringLiteral("F1"))},
            {"MnuHjälpavsnitt", "H&jälpavsnitt...", QKeySequence()},
            {"MnuOm", "&Om programmet...", QKeySequence()},
            {"MnuRensa", "&Rensa listan", QKeySequence()},
            {"MnuÅngra", "&Ångra", QKeySequence(QStringLiteral("Ctrl+Z"))},
            {"MnuGörOm", "&Gör om", QKeySequence(QStringLiteral("Ctrl+Shift+Z"))},
        };
        for (const Rad &r : rader) {
            QCOMPARE(Testhjalp::åtgärd(m.fönster, r.punkt)->text(), QString::fromUtf8(r.text));
            QCOMPARE(Testhjalp::åtgärd(m.fönster, r.punkt)->shortcut(), r.kort);
        }
        QStringList toppar;
        for (QAction *a : m.fönster.menuBar()->actions())
            toppar << a->text();
        QCOMPARE(toppar, (QStringList{QStringLiteral("&Arkiv"), QStringLiteral("&Register"), QStringLiteral("&Visa"),
                                      QStringLiteral("&Hjälp")}));
        // Undo, redo and a separator come first, then the register's own items,
        // the birthdays, the mail to the selected, calling, "Brev till flera...",
        // the QR code, copy and paste behind a separator of their own, and
        // finding duplicates after "Importera post..."; "Arkiv" with "Importera kontakter...", the
        // three print commands behind a separator of their own, and "Senaste
        // registren" before the separator over "Avsluta".
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuRegister")->actions().size(), 25);
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuRegister")->actions().at(0), Testhjalp::åtgärd(m.fönster, "MnuÅngra"));
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuRegister")->actions().at(1), Testhjalp::åtgärd(m.fönster, "MnuGörOm"));
        QVERIFY(Testhjalp::meny(m.fönster, "MnuRegister")->actions().at(2)->isSeparator());
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuRegister")->actions().at(3), Testhjalp::åtgärd(m.fönster, "MnuAdd"));
        // Index 24 is the last of the 25 entries. Separators count as entries, so adding an item
        // or a separator moves the numbers here.
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuRegister")->actions().at(24),
                 Testhjalp::åtgärd(m.fönster, "MnuDubbletter"));
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuArkiv")->actions().size(), 15);
        // A submenu stands in its parent as its menuAction, so that is what is compared. At 12 of
        // 15 it leaves 13 for the separator and 14 for "Avsluta".
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuArkiv")->actions().at(12),
                 Testhjalp::meny(m.fönster, "MnuSenaste")->menuAction());
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuSenaste")->title(), QStringLiteral("Senaste &registren"));
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuArkiv")->actions().at(4),
                 Testhjalp::åtgärd(m.fönster, "MnuImporteraKontakter"));
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuArkiv")->actions().at(5), Testhjalp::åtgärd(m.fönster, "MnuExportera"));
        QCOMPARE(Testhjalp::meny(m.fönster, "MnuArkiv")->actions().at(6),
                 Testhjalp::åtgärd(m.fönster, "MnuSynkronisera"));
        QCOMPARE(Testhjalp::åtgärd(m.fönster, "MnuSynkronisera")->text(), QStringLiteral("S&ynkronisera"));
        QCOMPARE(Testhjalp::åtgärd(m.fönster, "MnuSynkronisera")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
        // The eleven decorated items have their pictures.
        for (const char *namn : {"MnuNytt", "MnuÖppna", "MnuSpara", "MnuAvsluta", "MnuAdd", "MnuTabort",
                                 "MnuSkickaEmail", "MnuImportera", "MnuInställningar", "MnuHjälpavsnitt", "MnuOm"})
            QVERIFY2(!Testhjalp::åtgärd(m.fönster, namn)->icon().isNull(), namn);
    }

    // "&Om programmet..." shows the About box over the main window: centred on
    // the screen wherever the main window stands, fixed, without a close
    // button, and only "&Ok" (or Enter) closes it.
    void om_programmet() {
        Miljö m;
        m.fönster.show();
        // The main window is put in the corner so that the middle of the screen and the middle of
        // the window differ; a box centred on the wrong one would otherwise go unnoticed.
        m.fönster.move(0, 0);
        bool sett = false;
        const bool öppnad = Testhjalp::iDialog<About>(
            [&] { Testhjalp::åtgärd(m.fönster, "MnuOm")->trigger(); },
            [&](About &om) {
                // Set at once and checked at the end: a comparison that fails in here leaves only
                // this function, and the outer test must still know that the box was reached.
                sett = true;
                QCOMPARE(om.windowTitle(), QStringLiteral("Vikanto7"));
                QCOMPARE(om.size(), QSize(385, 247));
                // Equal smallest and largest size is what makes the box impossible to resize.
                QCOMPARE(om.minimumSize(), om.maximumSize());
                QVERIFY(!(om.windowFlags() & Qt::WindowCloseButtonHint));
                QVERIFY(!(om.windowFlags() & Qt::WindowSystemMenuHint));
                QVERIFY(!(om.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
                // Within the window frame, which the desktop adds around the box.
                const QPoint avstånd = om.geometry().center() - m.fönster.screen()->availableGeometry().center();
                // The two offsets are added without sign, so (3, 4) gives 7 and passes while (5,
                // 4) gives 9 and fails. The small allowance is for the frame, which geometry does
                // not include.
                QVERIFY2(avstånd.manhattanLength() <= 8,
                         qPrintable(QStringLiteral("%1,%2").arg(avstånd.x()).arg(avstånd.y())));
                QCOMPARE(om.lblTitle->text(), QStringLiteral("Vikanto7"));
                QVERIFY(om.lblTitle->font().bold());
                QCOMPARE(om.Ok->text(), QStringLiteral("&Ok"));
                QVERIFY(om.Ok->isDefault());
                QVERIFY(om.Emailadress->font().underline());
                QCOMPARE(om.Emailadress->text(), QStringLiteral("E-mail: ") + Texter::Upphovsadress);
#if defined(Q_OS_LINUX)
                if (QSysInfo::WordSize == 64)
                    QCOMPARE(om.lblVersion->text(), QStringLiteral("Version 1.0.0    För 64-bitars Linux"));
#endif
                QVERIFY(om.lblVersion->text().startsWith(QStringLiteral("Version 1.0.0    För ")));

                // The mail link goes to the desktop; a failing one leaves the box open and silent.
                m.p.öppnaLyckas = false;
                QTest::mouseClick(om.Emailadress, Qt::LeftButton);
                QCOMPARE(m.p.öppnadeUrl, QList<QUrl>{QUrl(QStringLiteral("MAILTO:info@example.org?SUBJECT=Vikanto7"))});
                QVERIFY(m.p.meddelanden.isEmpty());

                // Esc and close are both refused, so the box must still be visible. Enter then
                // presses "&Ok", the default button, and the result is Accepted.
                QTest::keyClick(&om, Qt::Key_Escape);
                QVERIFY(om.close() == false);
                QVERIFY(om.isVisible());
                QTest::keyClick(&om, Qt::Key_Return);
                QVERIFY(!om.isVisible());
                QCOMPARE(om.result(), int(QDialog::Accepted));
            });
        QVERIFY(öppnad);
        QVERIFY(sett);
    }

    void verktygsfaltet() {
        Miljö m;
        QStringList tips;
        for (QAction *a : Testhjalp::verktygsfält(m.fönster)->actions())
            tips << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
        // The order of the buttons, with "|" for a separator, told by their tool tips since no
        // text is compared.
        QCOMPARE(tips, (QStringList{QStringLiteral("Nytt register"), QStringLiteral("Öppna register"),
                                    QStringLiteral("Spara"), QStringLiteral("|"), QStringLiteral("Ny post"),
                                    QStringLiteral("Redigera"), QStringLiteral("Ta bort"), QStringLiteral("Sök"),
                                    QStringLiteral("Skriv ut vald post"), QStringLiteral("|"),
                                    QStringLiteral("Skicka e-mail"), QStringLiteral("Visa hemsida")}));
        for (QAction *a : Testhjalp::verktygsfält(m.fönster)->actions())
            if (!a->isSeparator())
                QVERIFY2(!a->icon().isNull(), qPrintable(a->toolTip()));
        // The toolbar is 420 twips high and the status bar 375, and every
        // button shows whole in its bar.
        m.fönster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.fönster));
        QToolBar *fält = Testhjalp::verktygsfält(m.fönster);
        // Twips are 1/1440 inch: at 96 dots per inch 15 of them make a pixel, so 420 would be 28
        // pixels and 375 would be 25. Both sides go through tw, so no pixel count is fixed here.
        QCOMPARE(fält->height(), tw(420));
        QCOMPARE(m.fönster.statusBar()->height(), tw(375));
        for (QAction *a : fält->actions())
            if (QWidget *knapp = fält->widgetForAction(a); knapp && !a->isSeparator())
                QVERIFY2(fält->rect().contains(knapp->geometry()) && knapp->height() >= 16 + 4,
                         qPrintable(a->toolTip()));
        for (QLabel *panel : m.fönster.statusBar()->findChildren<QLabel *>())
            QVERIFY2(panel->height() >= panel->fontMetrics().height(), qPrintable(panel->objectName()));
        // Keys are compared exactly: an unknown or differently cased key does nothing.
        m.fönster.Toolbar_ButtonClick(QStringLiteral("spara"));
        m.fönster.Toolbar_ButtonClick(QStringLiteral("OKÄND"));
        QVERIFY(m.p.filfrågor.isEmpty());
        m.p.avbrytFil();
        // The exact key does reach the save and gives one dialog, which shows that the silence
        // above came from the keys and not from a toolbar that does nothing.
        Testhjalp::kommando(m.fönster, "Toolbar_SPARA");
        QCOMPARE(m.p.filfrågor.size(), 1);
    }
};

// Supplies main with a QApplication, which the widgets need before they are made. The class is
// declared in a source file and not in a header, so the output of moc has to be included after it.
QTEST_MAIN(TestHuvudfonster)
#include "test_huvudfonster.moc"
