// The import dialog with small register files: opening, the sorted list and
// its panels, the reading rules, and copying one or all records into the
// open register with the main list and its count in step.
#include "editing/uppgifter.h"
#include "falskplattform.h"
#include "import/importera.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "search/core/traffmodell.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QWindow>
#include <QtTest>
#include <functional>

namespace {

using Testhjalp::dubbelklicka;
using Testhjalp::iDialog;
using Testhjalp::post;
using Testhjalp::rader;

// Appends the encoded form of each record to one buffer with nothing of its own before, between or
// after them. An empty vector therefore gives an empty file, and a test can add raw bytes to the
// result to make a file that breaks off inside a record.
QByteArray filAv(const std::vector<Post> &poster) {
    QByteArray ut;
    for (const Post &p : poster)
        Registerfil::kodaPost(p, ut);
    return ut;
}

// The three records of the main fixture, in file order.
std::vector<Post> treposter() {
    // First in the file but second in the sorted list, so a test that mixed up list rows with file
    // positions would get the wrong person.
    Post a = post(QStringLiteral("Bergman"), QStringLiteral("Anna"));
    a.Notering1 = QStringLiteral("Första raden");
    a.Notering2 = QString(); // an empty line is read as an empty text
    // Sorts before Bergman, as its name is the beginning of that one, so list row 0 is file
    // position 1. The phone number and the web address are what the duplicate and details tests
    // compare.
    Post b = post(QStringLiteral("Berg"), QStringLiteral("Zoe"));
    b.Telhem = QStringLiteral("08-123 456");
    b.Hemsida = QStringLiteral("www.berg.se");
    // Third both in the file and in the list. The letters outside ASCII, also in the e-mail
    // address, show that text survives encoding, reading and import.
    Post c = post(QStringLiteral("Åberg"), QStringLiteral("Ola"));
    c.Email = QStringLiteral("ola@åberg.se");
    return {a, b, c};
}

// One test's surroundings: the main window with its register, the fake platform, and a directory
// for its files. QTemporaryDir removes the directory when it is destroyed, so a path from fil
// holds just as long as this object, and tests share no files.
struct Miljö : Testhjalp::Huvudmiljö {
    QTemporaryDir mapp;

    // Returns the full path of the file it has just written, so that a call can stand directly as
    // the argument of öppna.
    QString fil(const QString &namn, const QByteArray &data) {
        const QString sökväg = mapp.filePath(namn);
        Testmiljo::skriv(sökväg, data);
        return sökväg;
    }
    // Looks the label up by its object name at each call, so it gives the text shown now. A label
    // with another object name would not be found here.
    QString antalpanel() const { return huvud.findChild<QLabel *>(QStringLiteral("Antal"))->text(); }
};

// The fake file dialog must have its answer before the click, because the click runs the opening
// to its end before it returns. The path is passed on as it is and need not exist; the test of
// read errors uses that.
void öppna(Importera &d, FalskPlattform &p, const QString &sökväg) {
    p.väljFil(sökväg);
    QTest::mouseClick(d.Öppna, Qt::LeftButton);
}

// The row counts in the sorted list, not in the file: with the main fixture, row 1 is file
// position 0. The index is set directly, without mouse or key events.
void välj(Importera &d, int rad) { d.Lista->setCurrentIndex(d.Lista->model()->index(rad, 0)); }

} // namespace

class TestImportera : public QObject {
    Q_OBJECT

private slots:
    void utseende() {
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        QCOMPARE(d.windowTitle(), QStringLiteral("Importera post"));
        QCOMPARE(d.size(), QSize(328, 215));
        QCOMPARE(d.Lista->geometry(), QRect(0, 0, 225, 188));
        QCOMPARE(d.Lista->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(d.Lista->font().pointSizeF(), 8.25);
        // In the order from top to bottom, since the loop below pairs each button with the top
        // edge at the same position in toppar.
        const QList<QPair<QPushButton *, QString>> knappar = {
            {d.Öppna, QStringLiteral("&Öppna...")},
            {d.ImportEn, QStringLiteral("&Importera post")},
            {d.ImportAlla, QStringLiteral("I&mportera alla")},
            {d.Visa, QStringLiteral("&Visa uppgifter...")},
            {d.Avbryt, QStringLiteral("&Avbryt")},
        };
        // The first four buttons stand 32 apart, which is the height of 25 and a gap of 7. The
        // last has a wider gap above it: 104 + 25 = 129, and it begins at 144.
        const QList<int> toppar = {8, 40, 72, 104, 144};
        for (int i = 0; i < knappar.size(); ++i) {
            QCOMPARE(knappar[i].first->text(), knappar[i].second);
            QCOMPARE(knappar[i].first->geometry(), QRect(232, toppar[i], 89, 25));
            // A QPushButton in a dialog is autoDefault unless told otherwise, and Enter would then
            // press it. Both properties must be off for Enter on a list line to show the details,
            // as visa_uppgifter expects.
            QVERIFY(!knappar[i].first->isDefault());
            QVERIFY(!knappar[i].first->autoDefault());
        }
        // The bar spans the full width and ends at the bottom edge: 190 + 25 = 215, the height
        // checked above.
        QCOMPARE(d.Status->geometry(), QRect(0, 190, 328, 25));
        QCOMPARE(d.Panel1->text(), QString());
        QCOMPARE(d.Panel2->text(), QString());
        // Without these two hints the title bar asks for no close button and no system menu, which
        // fits the rule in bara_avbryt_stanger that closing goes through the dialog's own button.
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));
        // Each widget's object name must equal its member name, as it is looked up by it. fromUtf8
        // is needed because "Öppna" is not ASCII, and passing namn as the message tells which
        // widget was missing.
        for (const char *namn : {"Lista", "Öppna", "ImportEn", "ImportAlla", "Visa", "Avbryt", "Status"})
            QVERIFY2(d.findChild<QWidget *>(QString::fromUtf8(namn)), namn);
    }

    void oppna_listar_sorterat() {
        Miljö m;
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        Importera d(m.p, m.v, &m.huvud);
        öppna(d, m.p, tre);
        // One click asks for a file exactly once. The fake platform keeps each question, so the
        // later ones are found at the following positions.
        QCOMPARE(m.p.filfrågor.size(), 1);
        // The filter is a row of pairs, label and patterns, with a bar between all parts. The
        // order of the pairs matters beyond the looks: kontakter_fran_arkiv finds the label of
        // pair n at part 2n.
        QCOMPARE(m.p.filfrågor[0].filter,
                 QStringLiteral("Registerfiler  (*.rgr)|*.rgr|vCard (*.vcf *.vcard)|*.vcf;*.vcard|"
                                "Kommaseparerad text (*.csv)|*.csv|"
                                "Alla kontaktfiler (*.rgr *.vcf *.vcard *.csv)|*.rgr;*.vcf;*.vcard;*.csv"));
        QCOMPARE(m.p.filfrågor[0].titel, QString());
        QCOMPARE(m.p.filfrågor[0].typ, Plattform::Filtyp::Öppna);
        // The surname is filled out with blanks to 15 characters before the first name: "Berg"
        // gets 11 blanks, "Bergman" 8. The columns line up because the list has a fixed-width
        // font.
        QCOMPARE(rader(d.Lista),
                 (QStringList{QStringLiteral("Berg           Zoe"), QStringLiteral("Bergman        Anna"),
                              QStringLiteral("Åberg          Ola")}));
        // The role leads from a list row back to the record's position in ImportPoster. Row 0
        // shows Berg, who is number 1 in the file, so a row number must not be used directly as an
        // index into the records.
        QCOMPARE(d.Lista->model()->index(0, 0).data(HitListModel::IndexRoll).toInt(), 1);
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: tre.rgr"));
        QCOMPARE(d.Panel1->toolTip(), QStringLiteral("tre.rgr"));
        QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 3"));
        QCOMPARE(d.ImportPoster.size(), size_t(3));
        // Sorting concerns the list alone; the records themselves stay in file order.
        QCOMPARE(d.ImportPoster[0], treposter()[0]);
        // Opening touches nothing of the open register.
        QCOMPARE(m.v.AntalPoster(), 0);
        // The path of an imported file must not become the register's own, or a later save could
        // go to the file that was merely read from.
        QCOMPARE(m.v.AktuellFil, QString());
        QCOMPARE(m.antalpanel(), QStringLiteral("Poster: 0"));

        // Cancel in the file dialog keeps everything; the dialog offers the last file.
        m.p.avbrytFil();
        // The second click meets the cancel set up just before, and its question is recorded as
        // number 1. Everything checked after it must equal the state before the click.
        QTest::mouseClick(d.Öppna, Qt::LeftButton);
        // The earlier choice is offered with its full path, not just the file name that the panel
        // shows.
        QCOMPARE(m.p.filfrågor[1].startnamn, tre);
        QCOMPARE(d.Lista->model()->rowCount(), 3);
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: tre.rgr"));
        QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 3"));
        QCOMPARE(d.ImportPoster.size(), size_t(3));
        QCOMPARE(m.p.meddelanden.size(), 0);
    }

    void lasfel_och_ersattning() {
        Miljö m;
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        const QString tom = m.fil(QStringLiteral("tom.rgr"), {});
        // left(0) leaves nothing of the three records, so the file holds just the two "Hel"
        // records and the broken part added after them.
        QByteArray halv = filAv(treposter()).left(0);
        halv += filAv(
            {post(QStringLiteral("Hel"), QStringLiteral("Ett")), post(QStringLiteral("Hel"), QStringLiteral("Två"))});
        // Six lines are too few for a record, so the reader meets the end of the file inside the
        // third one, after two that are whole.
        for (int i = 0; i < 6; ++i)
            halv += "del\r\n";
        const QString ofullständig = m.fil(QStringLiteral("halv.rgr"), halv);
        const QString andra =
            m.fil(QStringLiteral("andra.rgr"), filAv({post(QStringLiteral("Ny"), QStringLiteral("Fil"))}));

        Importera d(m.p, m.v, &m.huvud);
        öppna(d, m.p, tom);
        // An empty file is a valid register file with no records. Its count is therefore shown as
        // 0, unlike the failed readings further down, which leave the count panel alone.
        QCOMPARE(d.Lista->model()->rowCount(), 0);
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: tom.rgr"));
        QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 0"));

        öppna(d, m.p, tre);
        QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 3"));
        // The last record is incomplete: the whole ones are listed, silently,
        // and the count panel keeps its earlier text.
        öppna(d, m.p, ofullständig);
        QCOMPARE(rader(d.Lista),
                 (QStringList{QStringLiteral("Hel            Ett"), QStringLiteral("Hel            Två")}));
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: halv.rgr"));
        QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 3"));
        // A file that cannot be read at all leaves an empty list.
        öppna(d, m.p, m.mapp.filePath(QStringLiteral("finns-inte.rgr")));
        QCOMPARE(d.Lista->model()->rowCount(), 0);
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: finns-inte.rgr"));
        QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 3"));
        QCOMPARE(m.p.meddelanden.size(), 0);

        // A second file replaces the first: only its record can be imported.
        öppna(d, m.p, tre);
        // Nothing is imported between the two openings, so whatever the import below brings in
        // comes from the list as the second file left it.
        öppna(d, m.p, andra);
        QCOMPARE(rader(d.Lista), QStringList{QStringLiteral("Ny             Fil")});
        QCOMPARE(d.ImportPoster.size(), size_t(1));
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        // Had the second file been added to the first, four records would have come in.
        QCOMPARE(m.v.AntalPoster(), 1);
        QCOMPARE(m.v.PostLista.post(0).Efternamn, QStringLiteral("Ny"));
    }

    void importera_en_tva_ganger() {
        Miljö m;
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        Importera d(m.p, m.v, &m.huvud);
        öppna(d, m.p, tre);
        välj(d, 1); // Bergman Anna, the first record of the file
        // The same line is imported twice on purpose: importing one record makes no check for
        // duplicates, and the selection remains after the first click, so the second one finds it
        // again.
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 2);
        Post väntad = treposter()[0];
        // The records in the register carry -1 here, so the expected one must be given the same
        // value before whole records are compared.
        väntad.Aktiv = -1;
        QCOMPARE(m.v.PostLista.post(0), väntad);
        QCOMPARE(m.v.PostLista.post(1), väntad);
        QCOMPARE(m.antalpanel(), QStringLiteral("Poster: 2"));
        // The main window's list must have followed the imports by itself; no call to refresh it
        // is made here.
        QCOMPARE(Testhjalp::lista(m.huvud)->model()->rowCount(), 2);
        // The dialog stays open with its lines; nothing is saved or renamed.
        QCOMPARE(d.Lista->model()->rowCount(), 3);
        QCOMPARE(m.v.AktuellFil, QString());
        // The title still shows an unnamed register after the imports, so neither the register's
        // name nor the title has taken over anything from "tre.rgr".
        QCOMPARE(m.huvud.windowTitle(), QStringLiteral("Vikanto7 - Namnlös"));
        // The copies are independent of the dialog's records.
        d.ImportPoster[0].Förnamn = QStringLiteral("Ändrad");
        QCOMPARE(m.v.PostLista.post(0).Förnamn, QStringLiteral("Anna"));
    }

    void utan_val_och_tom_lista() {
        Miljö m;
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        Importera d(m.p, m.v, &m.huvud);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // With no file opened the button is still enabled and answers with a message. The empty
        // list is what is reported, not the missing selection.
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        QCOMPARE(m.p.meddelandetexter(), QStringList{QStringLiteral("Inga poster i listan")});
        öppna(d, m.p, tre);
        // Opening a file selects no line, so both buttons find nothing to work on although three
        // records are listed.
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        QTest::mouseClick(d.Visa, Qt::LeftButton);
        // The fake platform gathers the messages in order, so the first one, from the empty list,
        // is still at the front.
        QCOMPARE(m.p.meddelandetexter(),
                 (QStringList{QStringLiteral("Inga poster i listan"), QStringLiteral("Ingen post vald"),
                              QStringLiteral("Ingen post vald")}));
        for (const auto &med : m.p.meddelanden) {
            QCOMPARE(med.titel, QStringLiteral("Vikanto7"));
            QCOMPARE(med.ikon, Plattform::Ikon::Information);
            QCOMPARE(med.knappar, Plattform::Knappar::Ok);
        }
        // A double-click with nothing selected does nothing.
        QVERIFY(!iDialog<Uppgifter>([&] { d.Lista_DblClick(); }, [](Uppgifter &) {}));
        // Still three: unlike the "Visa" button, a double-click without a selection gives no
        // message either.
        QCOMPARE(m.p.meddelanden.size(), 3);
        QCOMPARE(m.v.AntalPoster(), 0);
    }

    void visa_uppgifter() {
        Miljö m;
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        Importera d(m.p, m.v, &m.huvud);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        öppna(d, m.p, tre);
        välj(d, 0); // Berg Zoe
        // Filled in by the handlers and compared outside them. QCOMPARE leaves only the function
        // it stands in, so a failure inside a lambda would not end the test.
        QString titel, hemsida;
        // The first function makes the dialog appear and the second gets it while it is open. The
        // result tells whether a dialog of that type came up at all, which is why the test without
        // a selection can expect false.
        QVERIFY(iDialog<Uppgifter>([&] { QTest::mouseClick(d.Visa, Qt::LeftButton); },
                                   [&](Uppgifter &u) {
                                       titel = u.windowTitle();
                                       hemsida = u.ruta(&Post::Hemsida)->text();
                                   }));
        QCOMPARE(titel, QStringLiteral("Uppgifter för Zoe Berg"));
        QCOMPARE(hemsida, QStringLiteral("www.berg.se"));

        // visualRect answers in the viewport's coordinates, so the double-click must go to the
        // viewport and not to the list itself. The row is another than the selected one, so the
        // details must follow the click.
        const QRect rad = d.Lista->visualRect(d.Lista->model()->index(2, 0));
        QVERIFY(iDialog<Uppgifter>([&] { dubbelklicka(d.Lista->viewport(), rad.center()); },
                                   [&](Uppgifter &u) { titel = u.windowTitle(); }));
        QCOMPARE(titel, QStringLiteral("Uppgifter för Ola Åberg"));
        // Enter and Return on a line do what the double-click does; the
        // dialog's buttons are not pressed by them.
        d.Lista->setFocus();
        // Qt gives the main key and the one on the number pad different codes, so handling one
        // does not cover the other.
        for (const auto tangent : {Qt::Key_Return, Qt::Key_Enter}) {
            // Otherwise the title from the first round would satisfy the second even if its dialog
            // showed nothing.
            titel.clear();
            // Home and then Down lands on row 1 wherever the current row was. Both rounds thus
            // begin alike and end on Anna Bergman.
            QTest::keyClick(d.Lista, Qt::Key_Home);
            QTest::keyClick(d.Lista, Qt::Key_Down);
            QVERIFY(iDialog<Uppgifter>([&] { QTest::keyClick(d.Lista, tangent); },
                                       [&](Uppgifter &u) { titel = u.windowTitle(); }));
            QCOMPARE(titel, QStringLiteral("Uppgifter för Anna Bergman"));
        }
        QCOMPARE(m.v.AntalPoster(), 0);
        QVERIFY(d.isVisible());
        // Looking imports nothing and opens nothing.
        QCOMPARE(m.v.AntalPoster(), 0);
        QVERIFY(m.p.öppnadeUrl.isEmpty());
    }

    void importera_alla_lagsta_lediga_forst() {
        Miljö m;
        // Reading four records into the empty register puts them in slots 0 to 3.
        m.v.PostLista.läsIn(
            {post(QStringLiteral("Ett"), QStringLiteral("A")), post(QStringLiteral("Två"), QStringLiteral("B")),
             post(QStringLiteral("Tre"), QStringLiteral("C")), post(QStringLiteral("Fyra"), QStringLiteral("D"))});
        // Slots do not move when one is emptied, so 1 and 2 name "Två" and "Tre" although the
        // first is gone by the second call. Slots 0 and 3 stay taken, with a gap of two between
        // them.
        m.v.PostLista.taBort(1);
        m.v.PostLista.taBort(2);
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        Importera d(m.p, m.v, &m.huvud);
        öppna(d, m.p, tre);
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        // List order: Berg, Bergman, Åberg into slots 1, 2 and a new 4.
        QCOMPARE(m.v.PostLista.post(1).Efternamn, QStringLiteral("Berg"));
        QCOMPARE(m.v.PostLista.post(2).Efternamn, QStringLiteral("Bergman"));
        QCOMPARE(m.v.PostLista.post(4).Efternamn, QStringLiteral("Åberg"));
        QCOMPARE(m.v.PostLista.post(4).Email, QStringLiteral("ola@åberg.se"));
        // Four slots from the start and one new: the two free ones were used before the table
        // grew. With 2 records left and 3 imported, all 5 slots are filled.
        QCOMPARE(m.v.PostLista.antalPlatser(), 5);
        QCOMPARE(m.v.AntalPoster(), 5);
        QCOMPARE(m.antalpanel(), QStringLiteral("Poster: 5"));
        QCOMPARE(Testhjalp::lista(m.huvud)->model()->rowCount(), 5);
        // Slot numbers in the order of the main list: Berg in 1, Bergman in 2, Ett in 0, Fyra in 3
        // and Åberg in 4. The list is sorted by name, whatever slot a record got.
        QCOMPARE(m.huvud.platserIListordning(), (std::vector<int>{1, 2, 0, 3, 4}));
        QCOMPARE(m.p.meddelanden.size(), 0);
    }

    // "Importera alla" leaves out what the register holds alike in every
    // field and names, once, the records that look like ones already there.
    // "Importera post" still adds what it is given.
    void importera_alla_dubbletter() {
        Miljö m;
        const std::vector<Post> tre = treposter();
        Post liknande = tre[1]; // Berg Zoe with her number written another way, and an address
        // The same number as "08-123 456": the country code stands in place of the leading zero.
        // As text the fields differ, so the record is no exact copy and is imported, but it counts
        // as similar.
        liknande.Telhem = QStringLiteral("+46 8 123 456");
        liknande.Email = QStringLiteral("zoe@berg.se");
        // The same name alone does not make a record similar; it is imported without being
        // mentioned in the message.
        Post namne = post(QStringLiteral("Bergman"), QStringLiteral("Anna")); // shares nothing with the Anna there
        // The register begins with two of the five records in the file. They are left out and the
        // other three added, which gives 2 + 3 = 5.
        m.v.PostLista.läsIn({tre[0], tre[1]});
        const QString fil = m.fil(QStringLiteral("igen.rgr"), filAv({tre[0], tre[1], tre[2], liknande, namne}));
        Importera d(m.p, m.v, &m.huvud);
        öppna(d, m.p, fil);
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 5);
        // Both findings come in one message: two exact copies, and one similar record, which is
        // liknande. The blank line parts what was left out from what was imported but deserves a
        // look.
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{QStringLiteral("2 poster fanns redan och importerades inte.\n\n"
                                            "1 importerad post liknar en post som redan fanns. "
                                            "Välj Register > Hitta dubbletter... för att slå ihop dem.")});
        // The same file again: everything is there now.
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        // The first round added liknande and namne just as they stand in the file, so now they too
        // have an exact copy in the register.
        QCOMPARE(m.v.AntalPoster(), 5);
        QCOMPARE(m.p.meddelandetexter().last(),
                 QStringLiteral("Alla 5 posterna fanns redan i registret och importerades inte."));
        välj(d, 0);
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 6);
        // Importing the single record added a copy without a message, so the two from "Importera
        // alla" are still the only ones.
        QCOMPARE(m.p.meddelanden.size(), 2);
    }

    void importera_alla_nastan_fullt() {
        Miljö m;
        // With 32768 slots in all, 32766 are filled, numbers 0 to 32765, and two are free. The
        // filling is alike throughout, so one record tells what the register holds.
        std::vector<Post> många(size_t(RecordTable::MaxPlatser - 2),
                                post(QStringLiteral("Fyllnad"), QStringLiteral("X")));
        m.v.PostLista.läsIn(std::move(många));
        Importera d(m.p, m.v, &m.huvud);
        // A file of more records than there are free slots, all of them
        // there already: they are all counted as there, none as left out.
        öppna(d, m.p,
              m.fil(QStringLiteral("igen.rgr"),
                    filAv(std::vector<Post>(5, post(QStringLiteral("Fyllnad"), QStringLiteral("X"))))));
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        // Records that are already there must be sorted out before free slots are counted.
        // Otherwise three of the five would be reported as not fitting in the two that are left.
        QCOMPARE(m.v.AntalPoster(), RecordTable::MaxPlatser - 2);
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{QStringLiteral("Alla 5 posterna fanns redan i registret och importerades inte.")});
        // Emptied so that the next comparison sees just what the second import says.
        m.p.meddelanden.clear();
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        öppna(d, m.p, tre);
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        // The two that fit go in, in list order; the message comes once.
        QCOMPARE(m.v.AntalPoster(), RecordTable::MaxPlatser);
        // The last two slots of the table. Berg and Bergman come first in the list and take them,
        // which leaves Åberg without a place.
        QCOMPARE(m.v.PostLista.post(32766).Efternamn, QStringLiteral("Berg"));
        QCOMPARE(m.v.PostLista.post(32767).Efternamn, QStringLiteral("Bergman"));
        QCOMPARE(Testhjalp::lista(m.huvud)->model()->rowCount(), RecordTable::MaxPlatser);
        QCOMPARE(m.antalpanel(), QStringLiteral("Poster: 32768"));
        // The fixed text about a full register is followed by how many were left out: three in the
        // list minus two that fitted makes one.
        const QString fullt = Texter::RegistretFullt +
                              QStringLiteral(" 1 av de 3 posterna i listan fick inte plats och importerades inte.");
        QCOMPARE(m.p.meddelandetexter(), QStringList{fullt});
        // A full register takes no single record either, and says so.
        välj(d, 2);
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), RecordTable::MaxPlatser);
        // For a single record the fixed text stands alone, without the count that "Importera alla"
        // adds.
        QCOMPARE(m.p.meddelandetexter(), (QStringList{fullt, Texter::RegistretFullt}));
    }

    void text_exakt_som_last() {
        Miljö m;
        // The name looks like markup and the first name like a shell command. Both must pass
        // through the reading, the list and the import as ordinary characters.
        Post konstig = post(QStringLiteral("<b>Fet</b>"), QStringLiteral("$(rm -rf ~)"));
        konstig.Hemsida = QStringLiteral("file:///etc/passwd");
        konstig.Email = QStringLiteral("mailto:a@b.se?body=x");
        konstig.Smeknamn = QStringLiteral("  två  blanka  ");
        // The tags are opened but not closed, because a closing tag needs a slash, which cannot be
        // part of a file name.
        const QString namn = QStringLiteral("<b>fet & <i>kursiv.rgr");
        const QString sökväg = m.fil(namn, filAv({konstig}));
        Importera d(m.p, m.v, &m.huvud);
        öppna(d, m.p, sökväg);
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: ") + namn);
        // A QLabel guesses the format of its text by default and would show this name in bold. As
        // plain text the tags remain visible.
        QCOMPARE(d.Panel1->textFormat(), Qt::PlainText);
        // A tooltip has no setting for plain text and is shown as rich text if it looks like it,
        // so the name must be escaped there. Turned back into plain text it has to give the exact
        // name.
        QCOMPARE(QTextDocumentFragment::fromHtml(d.Panel1->toolTip()).toPlainText(), namn);
        QCOMPARE(rader(d.Lista), QStringList{QStringLiteral("<b>Fet</b>     $(rm -rf ~)")});
        välj(d, 0);
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        konstig.Aktiv = -1;
        QCOMPARE(m.v.PostLista.post(0), konstig);
        // Reading and importing an address must not open it; nor may the text that looks like a
        // command start a program.
        QVERIFY(m.p.öppnadeUrl.isEmpty());
        QVERIFY(m.p.startadeProgram.isEmpty());
    }

    // Only "&Avbryt" closes the dialog and drops what it read; Esc and the
    // window manager's close leave it open with its list.
    void bara_avbryt_stanger() {
        Miljö m;
        const QString tre = m.fil(QStringLiteral("tre.rgr"), filAv(treposter()));
        {
            Importera d(m.p, m.v, &m.huvud);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            öppna(d, m.p, tre);
            QTest::mouseClick(d.Avbryt, Qt::LeftButton);
            QVERIFY(!d.isVisible());
            // The records are dropped by the button itself, while the dialog object still exists.
            QVERIFY(d.ImportPoster.empty());
        }
        {
            Importera d(m.p, m.v, &m.huvud);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            öppna(d, m.p, tre);
            // A button has no use for Esc, so the key goes on up to the dialog, where QDialog
            // would by default reject and hide.
            QTest::keyClick(d.Öppna, Qt::Key_Escape);
            QVERIFY(d.isVisible());
            // Closing the QWindow sends the dialog a close event, as a window manager does. The
            // handle exists because the dialog has been shown.
            d.windowHandle()->close();
            QVERIFY(d.isVisible());
            QCOMPARE(rader(d.Lista).size(), 3);
            QCOMPARE(d.ImportPoster.size(), size_t(3));
        }
        // Each showing from the menu starts empty.
        int rader = -1;
        // This and the count above start with values that an empty dialog does not give, so a
        // handler that never ran would be noticed. From here on the name rader means the local
        // number and hides the helper function.
        QString panel = QStringLiteral("?");
        QVERIFY(iDialog<Importera>([&] { Testhjalp::åtgärd(m.huvud, "MnuImportera")->trigger(); },
                                   [&](Importera &d) {
                                       rader = d.Lista->model()->rowCount();
                                       panel = d.Panel1->text();
                                   }));
        QCOMPARE(rader, 0);
        QCOMPARE(panel, QString());
    }

    // "Importera kontakter..." in Arkiv opens the same dialog, whose file
    // dialog shows every contact file first; "Importera post..." keeps the
    // register files first. A vCard opened from it lists its contacts.
    void kontakter_fran_arkiv_data() {
        // The menu item is found by its object name, and the label is the filter expected to be
        // chosen when the file dialog opens. Both items lead to the same import dialog.
        QTest::addColumn<QByteArray>("punkt");
        QTest::addColumn<QString>("förstaFilter");
        QTest::newRow("Importera kontakter...")
            << QByteArray("MnuImporteraKontakter") << QStringLiteral("Alla kontaktfiler (*.rgr *.vcf *.vcard *.csv)");
        QTest::newRow("Importera post...") << QByteArray("MnuImportera") << QStringLiteral("Registerfiler  (*.rgr)");
    }
    void kontakter_fran_arkiv() {
        QFETCH(QByteArray, punkt);
        QFETCH(QString, förstaFilter);
        Miljö m;
        // A minimal card. In the N line the surname stands before the first name, separated by
        // semicolons, so the list line can be checked for both and for their order.
        const QString kort =
            m.fil(QStringLiteral("kort.vcf"), QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Zoe;;;\r\n"
                                                         "FN:Zoe Berg\r\nEND:VCARD\r\n"));
        QStringList listan;
        QVERIFY(iDialog<Importera>([&] { Testhjalp::åtgärd(m.huvud, punkt.constData())->trigger(); },
                                   [&](Importera &d) {
                                       m.p.väljFil(kort);
                                       QTest::mouseClick(d.Öppna, Qt::LeftButton);
                                       // Must be read before the next click, since "Avbryt"
                                       // empties the dialog. That click is also what ends the
                                       // dialog, so that the menu action can return.
                                       listan = rader(d.Lista);
                                       QTest::mouseClick(d.Avbryt, Qt::LeftButton);
                                   }));
        QCOMPARE(m.p.filfrågor.size(), 1);
        const Plattform::FilFråga &f = m.p.filfrågor[0];
        QCOMPARE(f.filter, Importeratexter::Filter);
        // startfilter counts pairs from 0, and the label of pair n is part 2n after the split.
        // "Alla kontaktfiler" is pair 3 and thus part 6; the register files are pair 0 and part 0.
        // value gives an empty text for a number out of range, so a wrong one fails the comparison
        // instead of stopping the program.
        QCOMPARE(f.filter.split(QLatin1Char('|')).value(2 * f.startfilter), förstaFilter);
        QCOMPARE(listan, QStringList{QStringLiteral("Berg           Zoe")});
        QCOMPARE(m.p.oväntade, 0);
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc file is
// included after it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestImportera)
#include "test_importera.moc"
