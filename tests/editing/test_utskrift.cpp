// The printed page: its 15 lines and their places, and the print commands
// through the scripted desktop.
#include "editing/core/utskrift.h"
#include "editing/redigering.h"
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "testhjalp.h"

#include <QTest>
#include <QTreeView>

namespace {

// Gives each field a text of its own, so that a line with the wrong field or the wrong label
// cannot pass.
Post märkt() {
    Post p;
    p.Efternamn = QStringLiteral("Svensson");
    p.Förnamn = QStringLiteral("Anna");
    p.Smeknamn = QStringLiteral("Nisse");
    p.Telhem = QStringLiteral("031-11");
    p.Telarbete = QStringLiteral("031-22");
    p.Mobil = QStringLiteral("070-33");
    p.Fax = QStringLiteral("031-44");
    p.Email = QStringLiteral("anna@example.se");
    p.Hemsida = QStringLiteral("www.example.se");
    p.Personnummer = QStringLiteral("19700101-1234");
    p.PostAdress = QStringLiteral("Storgatan 1");
    p.Postnummer = QStringLiteral("123 45");
    p.Ort = QStringLiteral("Göteborg");
    p.Land = QStringLiteral("Sverige");
    p.Box = QStringLiteral("12");
    p.Notering1 = QStringLiteral("Första");
    p.Notering2 = QStringLiteral("Andra");
    return p;
}

using Testhjalp::allaTomma;
using Testhjalp::UtskriftFel;

} // namespace

// Follows a record on its way to paper: Utskrift::Rader makes the lines, Utskrift::Sida gives them
// places, SkrivUtPost prints and reports a failure, and MnuSkrivut starts it all from the selected
// row. The command tests compare the page with Rader itself, so the wording of the lines is pinned
// only by lines(). FalskPlattform stands in for the desktop and keeps the pages and messages it
// was handed.
class TestUtskrift : public QObject {
    Q_OBJECT

private slots:
    void lines_data() {
        QTest::addColumn<Post>("post");
        QTest::addColumn<QStringList>("rader");

        // The 17 fields make 15 lines because first name, nickname and surname share the first
        // one.
        QTest::newRow("every field") << märkt()
                                     << QStringList{QStringLiteral("Anna Nisse Svensson"),
                                                    QStringLiteral("Tel hem: 031-11"),
                                                    QStringLiteral("Tel arb: 031-22"),
                                                    QStringLiteral("Mobil: 070-33"),
                                                    QStringLiteral("Fax: 031-44"),
                                                    QStringLiteral("E-mail: anna@example.se"),
                                                    QStringLiteral("Hemsida: www.example.se"),
                                                    QStringLiteral("Personnr: 19700101-1234"),
                                                    QStringLiteral("Postadress: Storgatan 1"),
                                                    QStringLiteral("Postnummer: 123 45"),
                                                    QStringLiteral("Ort: Göteborg"),
                                                    QStringLiteral("Land: Sverige"),
                                                    QStringLiteral("Box: 12"),
                                                    QStringLiteral("Not1: Första"),
                                                    QStringLiteral("Not2: Andra")};

        Post utanSmeknamn = märkt();
        // The same marker is treated in two ways: as nickname it disappears together with its
        // space, as fax number it is printed, "Fax: -".
        utanSmeknamn.Smeknamn = Tomt();
        utanSmeknamn.Fax = Tomt();
        QTest::newRow("nickname marker left out, fax marker printed")
            << utanSmeknamn
            << QStringList{QStringLiteral("Anna Svensson"),
                           QStringLiteral("Tel hem: 031-11"),
                           QStringLiteral("Tel arb: 031-22"),
                           QStringLiteral("Mobil: 070-33"),
                           QStringLiteral("Fax: -"),
                           QStringLiteral("E-mail: anna@example.se"),
                           QStringLiteral("Hemsida: www.example.se"),
                           QStringLiteral("Personnr: 19700101-1234"),
                           QStringLiteral("Postadress: Storgatan 1"),
                           QStringLiteral("Postnummer: 123 45"),
                           QStringLiteral("Ort: Göteborg"),
                           QStringLiteral("Land: Sverige"),
                           QStringLiteral("Box: 12"),
                           QStringLiteral("Not1: Första"),
                           QStringLiteral("Not2: Andra")};

        // An empty nickname is not the marker, so it stays as a word without letters. The spaces
        // on both sides of it remain, which gives two spaces between Anna and Svensson.
        Post tomtSmeknamn = märkt();
        tomtSmeknamn.Smeknamn.clear();
        QTest::newRow("empty nickname is an empty word")
            << tomtSmeknamn << QStringList{QStringLiteral("Anna  Svensson")};

        Post nästan = märkt();
        // The leading space makes this differ from the marker, so it is printed: "Anna", a space,
        // " -", a space and "Svensson". Trimming before the comparison would break this row.
        nästan.Smeknamn = QStringLiteral(" -");
        QTest::newRow("only exactly the marker counts") << nästan << QStringList{QStringLiteral("Anna  - Svensson")};

        // Only the nickname is left out, so the name line is "- -" and not "- - -".
        QTest::newRow("all markers") << allaTomma()
                                     << QStringList{QStringLiteral("- -"),           QStringLiteral("Tel hem: -"),
                                                    QStringLiteral("Tel arb: -"),    QStringLiteral("Mobil: -"),
                                                    QStringLiteral("Fax: -"),        QStringLiteral("E-mail: -"),
                                                    QStringLiteral("Hemsida: -"),    QStringLiteral("Personnr: -"),
                                                    QStringLiteral("Postadress: -"), QStringLiteral("Postnummer: -"),
                                                    QStringLiteral("Ort: -"),        QStringLiteral("Land: -"),
                                                    QStringLiteral("Box: -"),        QStringLiteral("Not1: -"),
                                                    QStringLiteral("Not2: -")};

        // Here the fields are empty and hold no marker. The name line is then three empty words
        // with two spaces between them, and the other lines keep the space after the colon.
        QTest::newRow("untouched add dialog")
            << Post{}
            << QStringList{QStringLiteral("  "),           QStringLiteral("Tel hem: "),  QStringLiteral("Tel arb: "),
                           QStringLiteral("Mobil: "),      QStringLiteral("Fax: "),      QStringLiteral("E-mail: "),
                           QStringLiteral("Hemsida: "),    QStringLiteral("Personnr: "), QStringLiteral("Postadress: "),
                           QStringLiteral("Postnummer: "), QStringLiteral("Ort: "),      QStringLiteral("Land: "),
                           QStringLiteral("Box: "),        QStringLiteral("Not1: "),     QStringLiteral("Not2: ")};
    }
    void lines() {
        QFETCH(Post, post);
        QFETCH(QStringList, rader);
        const QStringList ut = Utskrift::Rader(post);
        // Checked for all rows, so those that list only the name line still prove that 15 lines
        // come out.
        QCOMPARE(ut.size(), 15);
        // Rows that give only the name line check that line alone.
        if (rader.size() == 1)
            QCOMPARE(ut.first(), rader.first());
        else
            QCOMPARE(ut, rader);
    }

    // The second argument of Sida is the line height. Line i starts at 25 + height * i, so with
    // 4.5 the last line, i = 14, starts at 88. With 4.2 it starts at 83.8 and ends at 88, far
    // above the page height of 297.
    void positions() {
        const std::vector<Utskrift::Sidrad> sida = Utskrift::Sida(allaTomma(), 4.5);
        QCOMPARE(sida.size(), size_t(15));
        for (size_t i = 0; i < sida.size(); ++i) {
            // QCOMPARE compares doubles with a small tolerance, so rounding in the multiplication
            // does not fail the test.
            QCOMPARE(sida[i].x, 25.0);
            QCOMPARE(sida[i].y, 25.0 + 4.5 * double(i));
        }
        QCOMPARE(sida[0].text, QStringLiteral("- -"));
        QCOMPARE(sida[14].text, QStringLiteral("Not2: -"));
        QCOMPARE(Utskrift::SidBredd, 221.0);
        QCOMPARE(Utskrift::SidHöjd, 297.0);
        // 15 lines of a 10-point font (about 4.2 units) stay well on the page.
        QVERIFY(Utskrift::Sida(märkt(), 4.2).back().y + 4.2 < Utskrift::SidHöjd);
    }

    void aFailedPrintShowsTheMessageAndChangesNothing() {
        FalskPlattform p;
        p.utskriftLyckas = false;
        const Post post = märkt();
        SkrivUtPost(p, nullptr, post);
        // The page is recorded although printing is set to fail: this counts attempts, not
        // successes.
        QCOMPARE(p.utskrifter.size(), 1);
        QCOMPARE(p.meddelanden.size(), 1);
        QCOMPARE(p.meddelanden[0].text, UtskriftFel);
        QCOMPARE(p.meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(p.meddelanden[0].ikon, Plattform::Ikon::Information);
        QCOMPARE(p.meddelanden[0].knappar, Plattform::Knappar::Ok);
        QCOMPARE(post, märkt());
        p.utskriftLyckas = true;
        SkrivUtPost(p, nullptr, post);
        // Still the one message from the failure, since a successful print adds none, while the
        // number of pages goes up to 2.
        QCOMPARE(p.meddelanden.size(), 1);
        QCOMPARE(p.utskrifter.size(), 2);
    }

    void printCommandPrintsTheSelectedRecord() {
        // The window is declared last and so destroyed first, before the data and the platform it
        // was built from.
        Variabler v;
        FalskPlattform p;
        Interface huvud(v, p, QStringLiteral("vikanto7"));
        // Nothing is selected yet, so the command must stop at the notice and print no page.
        Testhjalp::kommando(huvud, "MnuSkrivut");
        QCOMPARE(p.meddelandetexter(), QStringList{QStringLiteral("Du måste markera en post först")});
        QCOMPARE(p.utskrifter.size(), 0);

        const Post a = Testhjalp::post(QStringLiteral("Ahl"), QStringLiteral("Örjan"));
        const Post b = Testhjalp::post(QStringLiteral("Berg"), QStringLiteral("Ada"));
        v.PostLista.läsIn({a, b});
        // By first name Ada (slot 1) comes first.
        Testhjalp::sortera(huvud, 1);
        const QModelIndex första = Testhjalp::lista(huvud)->model()->index(0, 0);
        // Selects through the selection model alone, without a clicked signal, so the command has
        // to find the record from the selection and not from a click.
        Testhjalp::lista(huvud)->selectionModel()->select(första, QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
        Testhjalp::kommando(huvud, "MnuSkrivut");
        QCOMPARE(p.utskrifter.size(), 1);
        QCOMPARE(p.utskrifter[0].first(), QStringLiteral("Ada Berg"));
        // Row 0 holds the record of slot 1. Taking the row number for a slot would print a, with
        // "Örjan Ahl" as its first line.
        QCOMPARE(p.utskrifter[0], Utskrift::Rader(b));
        // The one message is the notice from the first command; the print itself adds none.
        QCOMPARE(p.meddelanden.size(), 1);
    }
};

QTEST_MAIN(TestUtskrift)
#include "test_utskrift.moc"
