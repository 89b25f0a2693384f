// The four print jobs to PDF through their dialogs, read back as a PDF reader
// reads them: text, pages, page size and where the words stand.
#include "pdfstod.h"
#include "testhjalp.h"
#include "utskrift/core/utskriftslayout.h"
#include "utskrift/utskriftsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Utskriftslayout;

namespace {

// The list as a test sets it up: its order, what a filter shows, what is selected.
struct Testlista : Listval {
    // All three hold places in the register, counted from 0, and not record numbers or keys. Their
    // order matters: a job prints the records in the order these lists give.
    std::vector<int> ordning, synliga, markerade;
    bool filter = false;
    std::optional<QString> valdNyckel() const override { return std::nullopt; }
    std::vector<int> platserIListordning() const override { return ordning; }
    void väljPlats(int) override {}
    // Without a filter the whole list counts as shown, so a test that fills synliga must also set
    // filter, or its values have no effect.
    std::vector<int> synligaPlatser() const override { return filter ? synliga : ordning; }
    std::vector<int> markeradePlatser() const override { return markerade; }
    bool filtrerad() const override { return filter; }
};

// Builds a record whose fields all carry its number, so a word read back from a PDF tells which
// record it belongs to. The surname has the number padded to three digits and the first name has
// it bare, which is why the tests read them back in different ways.
Post person(int i, bool medAdress = true) {
    Post p = Testhjalp::post(QStringLiteral("Efternamn%1").arg(i, 3, 10, QLatin1Char('0')),
                             QStringLiteral("Förnamn%1").arg(i));
    p.Telhem = QStringLiteral("031-%1").arg(i);
    p.Mobil = QStringLiteral("070-%1").arg(i);
    if (medAdress) {
        p.PostAdress = QStringLiteral("Gatan %1").arg(i);
        // Always five digits: 0 gives 41000 and 500 gives 41500. The modulo keeps it so for the
        // numbers above 999 in the long job.
        p.Postnummer = QStringLiteral("41%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        p.Ort = QStringLiteral("Göteborg");
    }
    return p;
}

// Holds what a print dialog is built from: the platform with its prepared answers, the register
// and settings, and the list. The tests declare it before the dialog, so it is destroyed after it.
struct Miljö {
    FalskPlattform p;
    Variabler v;
    Testlista lista;
    explicit Miljö(std::vector<Post> poster) {
        // The list prints the last part of this path, "adresser.rgr", at the top of its pages.
        v.AktuellFil = QStringLiteral("/hem/adresser.rgr");
        v.ListaTypsnitt.namn = QStringLiteral("Liberation Sans");
        // Counted before läsIn gets the vector, so the order covers as many places as were handed
        // in.
        const int n = int(poster.size());
        v.PostLista.läsIn(poster);
        for (int i = 0; i < n; ++i)
            lista.ordning.push_back(i);
    }
};

// Numbering starts at 0, so a record's number is also its place in the register. Several tests
// lean on that when they use a number from the PDF as an index.
std::vector<Post> personer(int antal) {
    std::vector<Post> ut;
    for (int i = 0; i < antal; ++i)
        ut.push_back(person(i));
    return ut;
}

} // namespace

// All tests write to one temporary folder, which is removed with the object. Each test therefore
// uses file names of its own; rows of the same test write over each other's file.
class TestUtskrift : public QObject {
    Q_OBJECT

    QTemporaryDir mapp;
    QString pdf(const QString &namn) { return mapp.filePath(namn); }

    // Saves the dialog's pages as a PDF through "Spara som PDF...".
    template <typename D> QString sparaPdf(Miljö &m, D &d, const QString &namn) {
        // The answer must be waiting before the click, since the click itself asks for the file
        // name and goes on with what it gets.
        m.p.väljFil(pdf(namn));
        d.SparaPdf_Click();
        // This is the name as it was asked for. When it has no extension the dialog adds ".pdf",
        // and the caller must add it too before looking for the file.
        return pdf(namn);
    }

private slots:
    // A skip in initTestCase leaves out every test of the class, including those that do not read
    // a PDF.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is missing (poppler-utils).");
    }

    void theCommandsStandBesideTheOthers() {
        Testhjalp::Huvudmiljö h;
        QStringList arkiv, registret;
        // Name and text are joined into one string, so a single comparison covers both and the
        // order in the menu as well.
        for (QAction *a : Testhjalp::meny(h.huvud, "MnuArkiv")->actions())
            arkiv << a->objectName() + QLatin1Char('=') + a->text();
        for (QAction *a : Testhjalp::meny(h.huvud, "MnuRegister")->actions())
            registret << a->objectName();
        const qsizetype lista = arkiv.indexOf(QStringLiteral("MnuSkrivUtLista=Skriv ut &lista..."));
        QVERIFY(lista > 0);
        // Taking three entries in a row shows that the commands stand directly after each other
        // with no separator or other command between them.
        QCOMPARE(arkiv.mid(lista, 3), (QStringList{QStringLiteral("MnuSkrivUtLista=Skriv ut &lista..."),
                                                   QStringLiteral("MnuSkrivUtEtiketter=Skriv ut &etiketter..."),
                                                   QStringLiteral("MnuSkrivUtKuvert=Skriv ut &kuvert...")}));
        QCOMPARE(registret[registret.indexOf(QStringLiteral("MnuBrevmall")) + 1], QStringLiteral("MnuBrevTillFlera"));
        QCOMPARE(Testhjalp::åtgärd(h.huvud, "MnuBrevTillFlera")->text(), QStringLiteral("Brev till f&lera..."));

        // Each opens its window by its title.
        const std::pair<const char *, QString> fönster[] = {
            {"MnuSkrivUtLista", QStringLiteral("Skriv ut lista")},
            {"MnuSkrivUtEtiketter", QStringLiteral("Skriv ut etiketter")},
            {"MnuSkrivUtKuvert", QStringLiteral("Skriv ut kuvert")},
            {"MnuBrevTillFlera", QStringLiteral("Brev till flera")},
        };
        for (const auto &[namn, titel] : fönster) {
            // The title is copied out and compared afterwards, because a failing QCOMPARE returns
            // just from the function it stands in, here the lambda. An empty string left here
            // would also show that no dialog was seen.
            QString sedd;
            QVERIFY(Testhjalp::iDialog<Utskriftsdialog>([&] { Testhjalp::kommando(h.huvud, namn); },
                                                        [&](Utskriftsdialog &d) { sedd = d.windowTitle(); }));
            QCOMPARE(sedd, titel);
        }
    }

    // Tab runs down the settings, then along the buttons, and back to the top.
    void tabRunsDownTheSettingsThenTheButtons() {
        Miljö m(personer(1));
        SkrivUtEtiketterDialog d(m.p, m.v, m.lista, nullptr);
        // The last choice is the sheet with own measures. It enables the fields for the measures,
        // which could not take the focus with a standard sheet and would be missing from the
        // order.
        d.Ark->setCurrentIndex(d.Ark->count() - 1);
        QStringList ordning;
        QWidget *w = d.Urval;
        do {
            // The focus chain holds labels and the line edits inside the spin boxes as well. The
            // policy removes the former, and the proxy check the latter, which hand their focus to
            // the spin box; otherwise a spin box would count twice.
            if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && !w->focusProxy())
                ordning << w->objectName();
            // The chain is circular, so the walk ends when it is back at its start. The limit of
            // 40 is for a chain that does not lead back there.
            w = w->nextInFocusChain();
        } while (w != d.Urval && ordning.size() < 40);
        // Object names are compared, and some differ from the members in spelling: d.Höjd is
        // called "Hojd" and d.Vänster "Vanster".
        QCOMPARE(ordning,
                 (QStringList{u"Urval"_qs, u"Ark"_qs, u"Kolumnantal"_qs, u"Radantal"_qs, u"Bredd"_qs, u"Hojd"_qs,
                              u"Vanster"_qs, u"Topp"_qs, u"MellanrumX"_qs, u"MellanrumY"_qs, u"Start"_qs,
                              u"Förhandsgranska"_qs, u"Skrivut"_qs, u"SparaPdf"_qs, u"Stang"_qs}));
    }

    void theChoiceTakesShownOrSelectedRecordsInListOrder() {
        Miljö m(personer(5));
        // Shuffled on purpose, so a dialog that walked the register from place 0 would give
        // another result than one that follows the list. With places in rising order the two could
        // not be told apart.
        m.lista.ordning = {4, 2, 0, 1, 3};
        m.lista.filter = true;
        m.lista.synliga = {4, 0, 3};
        m.lista.markerade = {2, 1};
        SkrivUtListaDialog d(m.p, m.v, m.lista, nullptr);
        QStringList texter;
        for (int i = 0; i < d.Urval->count(); ++i)
            texter << d.Urval->itemText(i);
        QCOMPARE(texter, (QStringList{QStringLiteral("Markerade poster (2)"), QStringLiteral("Visade poster (3)"),
                                      QStringLiteral("Alla poster")}));
        // One expected list for each choice, in the order of the combo box: selected, shown, all.
        const QList<QList<int>> väntat = {{2, 1}, {4, 0, 3}, {4, 2, 0, 1, 3}};
        for (int i = 0; i < 3; ++i) {
            d.Urval->setCurrentIndex(i);
            QList<int> nummer;
            for (const Post &p : d.valdaPoster())
                nummer << p.Efternamn.right(3).toInt();
            QCOMPARE(nummer, väntat[i]);
        }
    }

    // 120 records on A4: the register's name and the date on every page,
    // "Sida n av N" at the foot, every row whole on one page.
    void theListPrintsTheTickedColumnsOnWholeRows() {
        Miljö m(personer(120));
        // One record with an address long enough to take several lines.
        Post lång = person(500);
        lång.PostAdress = QStringLiteral("Mycket långa vägen %1").arg(QStringLiteral("och så vidare ").repeated(12));
        // The list's order was made when Miljö was built and does not follow the register. The new
        // record takes the first place after 0 to 119, so 120 has to be added by hand, and being
        // last it is also printed last.
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), lång);
        m.lista.ordning.push_back(120);
        SkrivUtListaDialog d(m.p, m.v, m.lista, nullptr);
        // The address is not among the columns ticked from the start, and without it the long
        // address would take no room.
        d.Kolumner[5]->setChecked(true); // Adress
        const QString fil = sparaPdf(m, d, QStringLiteral("lista.pdf"));
        QCOMPARE(m.p.meddelanden.size(), 0);
        const int n = Pdf::sidor(fil);
        QVERIFY2(n >= 3, qPrintable(QString::number(n)));
        QVERIFY(Pdf::typsnittInbäddade(fil));
        const QSizeF a4 = Pdf::sidstorlek(fil);
        // A PDF gives its size in points, so the millimetres come back slightly rounded; half a
        // millimetre still tells A4 from Letter.
        QVERIFY(qAbs(a4.width() - 210) < 0.5 && qAbs(a4.height() - 297) < 0.5);

        // For each of the sampled records, the page where its name was found and the page where
        // its mobile number was. A row split between two pages would make the maps differ.
        QMap<QString, int> sidaFörNamn, sidaFörTelefon;
        for (int s = 1; s <= n; ++s) {
            const QString t = Pdf::text(fil, s);
            QVERIFY(t.contains(QStringLiteral("adresser.rgr")));
            QVERIFY(t.contains(QStringLiteral("2026-12-22")));
            QVERIFY2(t.contains(QStringLiteral("Sida %1 av %2").arg(s).arg(n)), qPrintable(t));
            QVERIFY(t.contains(QStringLiteral("Tel hem")) && t.contains(QStringLiteral("Mobil")) &&
                    t.contains(QStringLiteral("Adress")));
            QVERIFY(!t.contains(QStringLiteral("Tel arb")) && !t.contains(QStringLiteral("E-mail")));
            // The first, a middle and the last of the ordinary records, and the long one. The
            // search is by part of the text, so the numbers must not begin one another: "070-1"
            // would be found in "070-10" as well.
            for (int i : {0, 59, 119, 500}) {
                if (t.contains(QStringLiteral("Efternamn%1, Förnamn%2").arg(i, 3, 10, QLatin1Char('0')).arg(i)))
                    sidaFörNamn[QString::number(i)] = s;
                if (t.contains(QStringLiteral("070-%1").arg(i)))
                    sidaFörTelefon[QString::number(i)] = s;
            }
            // The long address begins with "Mycket" and ends with the postcode and town. Finding
            // both on one page shows that its lines were kept together; the postcode may stand
            // with or without its space.
            if (t.contains(QStringLiteral("Mycket")))
                QVERIFY2(t.contains(QStringLiteral("41500 Göteborg")) || t.contains(QStringLiteral("415 00")),
                         "the long address is split from its end");
        }
        // Checked before the maps are compared, since two maps that both lack a record would be
        // equal.
        QCOMPARE(sidaFörNamn.size(), 4);
        QCOMPARE(sidaFörNamn, sidaFörTelefon);
        QCOMPARE(sidaFörNamn.value(QStringLiteral("500")), n);

        // Letter paper, and no column at all is refused with a reason.
        d.Papper->setCurrentIndex(1);
        const QSizeF letter = Pdf::sidstorlek(sparaPdf(m, d, QStringLiteral("letter.pdf")));
        QVERIFY(qAbs(letter.width() - 215.9) < 0.5 && qAbs(letter.height() - 279.4) < 0.5);
        for (QCheckBox *k : d.Kolumner)
            k->setChecked(false);
        d.SparaPdf_Click();
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, QStringLiteral("Välj minst en kolumn."));
        // Two questions for a file name belong to the two files saved above. The count has not
        // grown, so the missing column was found before the user was asked for a name.
        QCOMPARE(m.p.filfrågor.size(), 2);
    }

    // Every column as wide as its content needs: numbers and e-mail addresses
    // whole on one line, a long address wrapped at its blanks, and no column
    // running into the next; read back as a PDF reader places the words.
    void theListsColumnsFitTheirContent_data() {
        QTest::addColumn<QString>("typsnitt");
        QTest::newRow("proportional") << QStringLiteral("Liberation Sans");
        // Courier New, the list's font at first: too wide for all six columns
        // at 9 points, so the table's font gets smaller instead.
        QTest::newRow("fixed width") << QStringLiteral("Courier New");
    }
    // Prints all six columns and finds out from the words' positions which column each stands in.
    // The headings give the left edges, and everything after that is measured against them.
    void theListsColumnsFitTheirContent() {
        QFETCH(QString, typsnitt);
        std::vector<Post> poster;
        for (int i = 0; i < 6; ++i) {
            Post p = person(i);
            // The numbers hold blanks where a line could break, and the last group differs between
            // the rows and between the columns: 20 to 25, 60 to 65 and 70 to 75. That group later
            // finds the number's line.
            p.Telhem = QStringLiteral("070-100 10 2%1").arg(i);
            p.Telarbete = QStringLiteral("+46 31 123 45 6%1").arg(i);
            p.Mobil = QStringLiteral("073-555 66 7%1").arg(i);
            p.Email = QStringLiteral("anna.andersson%1@exempelforetaget.se").arg(i);
            poster.push_back(p);
        }
        poster[2].PostAdress = QStringLiteral("Mellersta Långgatan 14 uppgång B fjärde våningen till vänster");
        Miljö m(poster);
        // Set before the dialog is made, and replaces the font that Miljö chose.
        m.v.ListaTypsnitt.namn = typsnitt;
        SkrivUtListaDialog d(m.p, m.v, m.lista, nullptr);
        for (QCheckBox *k : d.Kolumner)
            k->setChecked(true);
        const QList<Pdf::Ord> ord = Pdf::ord(sparaPdf(m, d, QStringLiteral("bredder.pdf")));
        QCOMPARE(m.p.meddelanden.size(), 0);

        // The headers' first words mark where the columns begin.
        QList<double> kolumnstart;
        for (const QString &rubrik : {u"Namn"_qs, u"Tel"_qs, u"Tel"_qs, u"Mobil"_qs, u"E-mail"_qs, u"Adress"_qs})
            for (const Pdf::Ord &o : ord)
                if (o.text == rubrik && (kolumnstart.isEmpty() || o.x0 > kolumnstart.last() + 1)) {
                    // The next heading must begin more than 1 mm to the right of the one before.
                    // That is how the second "Tel" finds the next column instead of the same word
                    // again.
                    kolumnstart << o.x0;
                    break;
                }
        QCOMPARE(kolumnstart.size(), 6);
        // Gives the index of the last column that begins at or before the word, with half a
        // millimetre to spare. A word to the left of all headings counts as column 0.
        auto kolumnFör = [&](const Pdf::Ord &o) {
            int k = 0;
            while (k + 1 < kolumnstart.size() && o.x0 >= kolumnstart[k + 1] - 0.5)
                ++k;
            return k;
        };
        // A word lies wholly in one column.
        for (const Pdf::Ord &o : ord)
            if (const int k = kolumnFör(o); k + 1 < kolumnstart.size() && o.y0 > 30)
                QVERIFY2(o.x1 < kolumnstart[k + 1] - 0.5, qPrintable(o.text));

        // Each number's words on one line, in its own column; each address whole.
        for (int i = 0; i < 6; ++i) {
            const QStringList nummer = {QStringLiteral("070-100 10 2%1").arg(i),
                                        QStringLiteral("+46 31 123 45 6%1").arg(i),
                                        QStringLiteral("073-555 66 7%1").arg(i)};
            for (int n = 0; n < 3; ++n) {
                // The number's last word is its row's own; the line it stands on holds the rest.
                const QString sista = nummer[n].section(QLatin1Char(' '), -1);
                // Column 0 is the name, so the three numbers stand in columns 1 to 3, hence n + 1.
                // Asking for the column too keeps a matching word in another one from being taken.
                const auto slut = std::find_if(ord.begin(), ord.end(), [&](const Pdf::Ord &o) {
                    return o.text == sista && kolumnFör(o) == n + 1;
                });
                QVERIFY2(slut != ord.end(), qPrintable(nummer[n]));
                QStringList raden;
                // Collects what stands on the same line of the same page in this column. Had the
                // number been wrapped, some of its groups would be on another line and the joined
                // text would be too short.
                for (const Pdf::Ord &o : ord)
                    if (kolumnFör(o) == n + 1 && o.sida == slut->sida && qAbs(o.y0 - slut->y0) < 0.1)
                        raden << o.text;
                QCOMPARE(raden.join(QLatin1Char(' ')), nummer[n]);
            }
            const QString adress = QStringLiteral("anna.andersson%1@exempelforetaget.se").arg(i);
            // An unbroken address is read back as a single word; one that was split would come
            // back as two that both differ from it.
            QVERIFY2(std::any_of(ord.begin(), ord.end(), [&](const Pdf::Ord &o) { return o.text == adress; }),
                     qPrintable(adress + QStringLiteral(" is broken")));
        }
        // The long address takes several lines, broken only at its blanks.
        QSet<int> rader;
        // The expected words come from the same cell text that is printed, cut at its blanks. Each
        // must be found whole in the last column, so a break inside a word fails here.
        for (const QString &w : cell(poster[2], Kolumn::Adress).split(QLatin1Char(' '))) {
            const auto it = std::find_if(ord.begin(), ord.end(),
                                         [&](const Pdf::Ord &o) { return o.text == w && kolumnFör(o) == 5; });
            QVERIFY2(it != ord.end(), qPrintable(w));
            // The height in tenths of a millimetre stands for the line, so the set ends up with
            // one entry for each line the address takes.
            rader.insert(int(it->y0 * 10));
        }
        QVERIFY2(rader.size() >= 2, "the long address stands on one line");
    }

    // The list never ends on a page with one row alone: with one row more than
    // the first page holds, the last page gets two.
    void theLastPageHoldsMoreThanOneRow() {
        // Prints that many records and returns the page on which each stands. "Efternamn" has nine
        // letters, so the three digits begin at position 9; the comma after them is not read.
        auto sidaFörRad = [&](int antal) {
            Miljö m(personer(antal));
            SkrivUtListaDialog d(m.p, m.v, m.lista, nullptr);
            QMap<int, int> sida;
            for (const Pdf::Ord &o : Pdf::ord(sparaPdf(m, d, QStringLiteral("sidor%1.pdf").arg(antal))))
                if (o.text.startsWith(QStringLiteral("Efternamn")))
                    sida[o.text.mid(9, 3).toInt()] = o.sida;
            return sida;
        };
        const QMap<int, int> full = sidaFörRad(100);
        QCOMPARE(full.size(), 100);
        const int förstaSidan = int(std::count(full.begin(), full.end(), 1));
        // The count is used as the page's capacity below, which is right just when the hundred
        // records go on to a second page.
        QVERIFY(förstaSidan > 10 && förstaSidan < 100);

        const QMap<int, int> enMer = sidaFörRad(förstaSidan + 1);
        QCOMPARE(enMer.size(), förstaSidan + 1);
        // If the first page holds 40, this list has 41 records. Filling pages in turn would leave
        // number 40 alone, so number 39 moves along with it, and number 38 becomes the last on the
        // first page.
        QCOMPARE(int(std::count(enMer.begin(), enMer.end(), 2)), 2);
        QCOMPARE(enMer.value(förstaSidan - 1), 2);
        QCOMPARE(enMer.value(förstaSidan - 2), 1);
    }

    // "Spara som PDF..." says in the main window's status bar where the file
    // went, while the dialog is open and after it closes.
    void savingAPdfSaysWhereInTheStatusBar() {
        Testhjalp::Huvudmiljö h;
        h.v.PostLista.läsIn(personer(3));
        // Wide enough for the whole path to fit in the status bar; in a narrow window the text is
        // shortened and would not equal the expected one.
        h.huvud.resize(1600, 600);
        h.huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.huvud));
        const QString fil = pdf(QStringLiteral("sagd"));
        QString underTiden;
        QVERIFY(Testhjalp::iDialog<Utskriftsdialog>([&] { Testhjalp::kommando(h.huvud, "MnuSkrivUtLista"); },
                                                    [&](Utskriftsdialog &d) {
                                                        h.p.väljFil(fil);
                                                        d.SparaPdf_Click();
                                                        // Read while the dialog is still open. Reading after
                                                        // iDialog returns would not show whether the message
                                                        // came at once or on closing.
                                                        underTiden = h.huvud.statusBar()->currentMessage();
                                                    }));
        const QString väntat =
            QStringLiteral("PDF-filen sparades som ") + QDir::toNativeSeparators(fil + QStringLiteral(".pdf"));
        QCOMPARE(underTiden, väntat);
        QCOMPARE(h.huvud.statusBar()->currentMessage(), väntat);
        QVERIFY(QFileInfo::exists(fil + QStringLiteral(".pdf")));

        // In a narrow window a long path loses its middle, and the file's name stays.
        h.huvud.resize(400, 300);
        // Lets the new size reach the status bar before the next message is fitted to its width.
        QCoreApplication::processEvents();
        const QString lång = pdf(QStringLiteral("en/mycket/lång/väg/").repeated(6).chopped(1));
        // The folders must exist for the save to succeed. chopped(1) took off the last slash, so
        // the file name can be added with its own.
        QVERIFY(QDir().mkpath(lång));
        QVERIFY(Testhjalp::iDialog<Utskriftsdialog>([&] { Testhjalp::kommando(h.huvud, "MnuSkrivUtLista"); },
                                                    [&](Utskriftsdialog &d) {
                                                        h.p.väljFil(lång + QStringLiteral("/smal.pdf"));
                                                        d.SparaPdf_Click();
                                                    }));
        const QString smal = h.huvud.statusBar()->currentMessage();
        // U+2026 is the single ellipsis character, which takes the place of the part that was cut
        // out.
        QVERIFY2(smal.startsWith(QStringLiteral("PDF-filen sparades som ")) &&
                     smal.endsWith(QStringLiteral("smal.pdf")) && smal.contains(QChar(0x2026)),
                 qPrintable(smal));
        QVERIFY(h.huvud.statusBar()->fontMetrics().horizontalAdvance(smal) <
                h.huvud.statusBar()->contentsRect().width());

        // A save that fails says nothing there.
        h.huvud.statusBar()->clearMessage();
        QVERIFY(Testhjalp::iDialog<Utskriftsdialog>([&] { Testhjalp::kommando(h.huvud, "MnuSkrivUtLista"); },
                                                    [&](Utskriftsdialog &d) {
                                                        // The folder "saknas" is not created, so the file
                                                        // cannot be opened for writing.
                                                        h.p.väljFil(pdf(QStringLiteral("saknas/lista.pdf")));
                                                        d.SparaPdf_Click();
                                                    }));
        QCOMPARE(h.huvud.statusBar()->currentMessage(), QString());
    }

    // The pages are the skipped labels plus the 100 records, divided by the labels of a sheet and
    // rounded up. From label 21 on a sheet of 21 that is 20 + 100 = 120, which needs 6; 100 on
    // sheets of 14 need 8.
    void labelSheetsHoldTheirCount_data() {
        QTest::addColumn<int>("ark");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("sidor");
        QTest::newRow("3 × 7") << 0 << 1 << 5;
        QTest::newRow("3 × 7 from label 5") << 0 << 5 << 5; // 104 labels
        QTest::newRow("3 × 7 from label 21") << 0 << 21 << 6;
        QTest::newRow("3 × 8") << 1 << 1 << 5;
        QTest::newRow("2 × 7") << 2 << 1 << 8;
        QTest::newRow("3 × 5") << 3 << 1 << 7;
    }
    // 100 records on each sheet, and every label's first word where the
    // sheet's measures put that label.
    void labelSheetsHoldTheirCount() {
        QFETCH(int, ark);
        QFETCH(int, start);
        QFETCH(int, sidor);
        Miljö m(personer(100));
        SkrivUtEtiketterDialog d(m.p, m.v, m.lista, nullptr);
        d.Ark->setCurrentIndex(ark);
        d.Start->setValue(start);
        const QString fil = sparaPdf(m, d, QStringLiteral("etiketter.pdf"));
        QCOMPARE(Pdf::sidor(fil), sidor);
        QVERIFY(Pdf::typsnittInbäddade(fil));

        const Etikettark a = standardark()[size_t(ark)];
        // The same layout function that the core tests check gives the expected places, so this
        // test covers the way from those places to the paper. Start and count must match what the
        // dialog was given.
        const auto platser = placeraEtiketter(a, start, 100);
        int kollade = 0;
        for (const Pdf::Ord &o : Pdf::ord(fil)) {
            if (!o.text.startsWith(QStringLiteral("Förnamn")))
                continue;
            // "Förnamn" has seven letters and the rest is the record's number, which is also its
            // index among the places.
            const int i = o.text.mid(7).toInt();
            const Etikettplats &p = platser[size_t(i)];
            QCOMPARE(o.sida, p.sida + 1);
            // The text begins 4 mm inside the label's left edge. The first name opens the first
            // line, so its position shows where the whole label landed.
            QVERIFY2(qAbs(o.x0 - (p.ruta.left() + 4)) < 1.0, qPrintable(QStringLiteral("%1: x %2").arg(i).arg(o.x0)));
            QVERIFY(o.y0 > p.ruta.top() && o.y1 < p.ruta.bottom());
            ++kollade;
        }
        // Without the count, a PDF with no such words would pass, since the loop would then check
        // nothing.
        QCOMPARE(kollade, 100);
        // The postcode as the post wants it.
        QVERIFY(Pdf::text(fil, 1).contains(QStringLiteral("410 00 Göteborg")));
    }

    // The label is 70 mm wide with 4 mm kept free on either side, so the street has 62 mm and does
    // not fit at the normal size.
    void longLabelTextShrinksAndStaysOnItsLabel() {
        Post p = person(1);
        p.PostAdress = QStringLiteral("Konungens Allé Långväga Förbindelsestråket 1234");
        // A country abroad adds a fifth line and also leaves the postcode unspaced, so the
        // expected text has "41001" and not "410 01".
        p.Land = QStringLiteral("Norge");
        Miljö m({p});
        SkrivUtEtiketterDialog d(m.p, m.v, m.lista, nullptr);
        d.Ark->setCurrentIndex(1); // 70 × 37
        const QString fil = sparaPdf(m, d, QStringLiteral("lång.pdf"));
        const Etikettark a = standardark()[1];
        const QList<Pdf::Ord> ord = Pdf::ord(fil);
        QStringList texter;
        for (const Pdf::Ord &o : ord) {
            texter << o.text;
            QVERIFY2(o.x1 <= a.vänster + a.bredd - 4 + 0.3, qPrintable(o.text));
            QVERIFY(o.y0 >= a.topp && o.y1 <= a.topp + a.höjd);
        }
        // All the words in their order: the text has been made smaller, with nothing cut off or
        // moved to another label.
        QCOMPARE(texter.join(QLatin1Char(' ')),
                 QStringLiteral("Förnamn1 Efternamn001 Konungens Allé Långväga Förbindelsestråket 1234 41001 Göteborg "
                                "NORGE"));
    }

    void ownMeasuresAndAWrongStart() {
        Miljö m(personer(3));
        SkrivUtEtiketterDialog d(m.p, m.v, m.lista, nullptr);
        d.Ark->setCurrentIndex(d.Ark->count() - 1);
        QCOMPARE(d.Ark->currentText(), QStringLiteral("Egna mått"));
        QVERIFY(d.Bredd->isEnabled());
        d.Kolumnantal->setValue(2);
        d.Radantal->setValue(2);
        d.Bredd->setValue(80);
        d.Höjd->setValue(50);
        d.Vänster->setValue(20);
        d.Topp->setValue(30);
        d.MellanrumX->setValue(10);
        d.MellanrumY->setValue(5);
        // The sheet has 2 × 2 = 4 labels. placeraEtiketter would hold a start of 5 to the last
        // label, but the dialog stops before that and tells the user the range.
        d.Start->setValue(5);
        d.SparaPdf_Click();
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, QStringLiteral("Arket har bara 4 etiketter; välj ett nummer från 1 till 4."));
        d.Start->setValue(2);
        const QString fil = sparaPdf(m, d, QStringLiteral("egna.pdf"));
        QCOMPARE(Pdf::sidor(fil), 1);
        QList<QPointF> hörn;
        for (const Pdf::Ord &o : Pdf::ord(fil))
            if (o.text.startsWith(QStringLiteral("Förnamn")))
                hörn << QPointF(o.x0, o.y0);
        QCOMPARE(hörn.size(), 3);
        // 20 for the margin, 80 for the first label, 10 for the gap and 4 inside the label: 114
        // mm.
        QVERIFY(qAbs(hörn[0].x() - (20 + 80 + 10 + 4)) < 1.0); // label 2: the second column
        // Label 3 opens the second row, so it is back at the left margin and below 30 + 50 + 5 =
        // 85 mm.
        QVERIFY(qAbs(hörn[1].x() - (20 + 4)) < 1.0 && hörn[1].y() > 30 + 50 + 5);
    }

    // A sheet with a gap between its rows, as none of the common ones has:
    // every row of two sheets where the measures put it, counted from the
    // paper's edge, and the last row on the paper.
    void aSheetWithAGapBetweenRowsPlacesEveryRow() {
        Miljö m(personer(42));
        SkrivUtEtiketterDialog d(m.p, m.v, m.lista, nullptr);
        d.Ark->setCurrentIndex(d.Ark->count() - 1);
        // Three columns take 7.2 + 3 × 63.5 + 2 × 2.5 = 202.7 mm and seven rows 9 + 7 × 38.1 + 6 ×
        // 2 = 287.7 mm, so the sheet fits on A4 and the dialog accepts it. The 42 records fill two
        // such sheets exactly.
        d.Kolumnantal->setValue(3);
        d.Radantal->setValue(7);
        d.Bredd->setValue(63.5);
        d.Höjd->setValue(38.1);
        d.Vänster->setValue(7.2);
        d.Topp->setValue(9);
        d.MellanrumX->setValue(2.5);
        d.MellanrumY->setValue(2);
        const QString fil = sparaPdf(m, d, QStringLiteral("mellanrum.pdf"));
        QCOMPARE(m.p.meddelanden.size(), 0);
        QCOMPARE(Pdf::sidor(fil), 2);
        // The labels as the measures give them, counted from the paper's edge.
        auto etikett = [](int i) {
            // Worked out here from the measures and not by placeraEtiketter, so an error there
            // cannot hide itself. Record 25 is the fifth on its sheet: row 1, column 1, thus 73.2
            // mm from the left and 49.1 from the top. The plain i % 3 holds on the second sheet
            // too because 21 is a multiple of 3.
            const int rad = (i % 21) / 3, kolumn = i % 3;
            return QRectF(7.2 + kolumn * (63.5 + 2.5), 9 + rad * (38.1 + 2), 63.5, 38.1);
        };
        QMap<int, QRectF> block; // each label's words
        for (const Pdf::Ord &o : Pdf::ord(fil)) {
            const QRectF ruta(QPointF(o.x0, o.y0), QPointF(o.x1, o.y1));
            int på = -1;
            // Searches just the 21 labels of the word's own page. They do not overlap, so at most
            // one can hold the word, and -1 means that it stands across an edge or in a gap.
            for (int i = (o.sida - 1) * 21; i < o.sida * 21 && på < 0; ++i)
                if (etikett(i).contains(ruta))
                    på = i;
            QVERIFY2(på >= 0,
                     qPrintable(QStringLiteral("%1 at %2, %3 is on no label").arg(o.text).arg(o.x0).arg(o.y0)));
            if (o.text.startsWith(QStringLiteral("Förnamn"))) {
                // The first name carries the record's number, so this shows that the label holds
                // the right record and not merely some text.
                QCOMPARE(o.text.mid(7).toInt(), på);
                QVERIFY2(qAbs(o.x0 - (etikett(på).left() + 4)) < 1.0, qPrintable(o.text));
            }
            // A new entry in the map is a null rectangle, and uniting it with a word gives the
            // word's own. The block thus grows to the bounds of all the label's words.
            block[på] |= ruta;
        }
        QCOMPARE(block.size(), 42);
        // Each block in the middle of its label's height: a row put where the
        // gap is not counted lands off its label's middle.
        QSet<QPair<int, int>> rader; // (sheet, row)
        for (auto it = block.cbegin(); it != block.cend(); ++it) {
            // Six gaps of 2 mm lie above the last row, so a gap left out would put it 12 mm too
            // high, far beyond the 1 mm allowed.
            QVERIFY2(qAbs(it.value().center().y() - etikett(it.key()).center().y()) < 1.0,
                     qPrintable(QStringLiteral("label %1: %2 against %3")
                                    .arg(it.key())
                                    .arg(it.value().center().y())
                                    .arg(etikett(it.key()).center().y())));
            rader.insert({it.key() / 21, (it.key() % 21) / 3});
        }
        // Two sheets with seven rows each.
        QCOMPARE(rader.size(), 14);
    }

    void envelopesPutTheRecipientInTheAddressField_data() {
        QTest::addColumn<int>("format");
        for (int i = 0; i < int(kuvertformat().size()); ++i)
            QTest::newRow(qPrintable(kuvertformat()[size_t(i)].namn)) << i;
    }
    // The record in the middle has no address. It must be left out without leaving an empty page,
    // so three records give two pages and one message.
    void envelopesPutTheRecipientInTheAddressField() {
        QFETCH(int, format);
        const Kuvertformat &k = kuvertformat()[size_t(format)];
        Miljö m({person(1), person(2, false), person(3)});
        SkrivUtKuvertDialog d(m.p, m.v, m.lista, nullptr);
        d.Format->setCurrentIndex(format);
        // The boxes go first name, surname, street, town, postcode; note that the town comes
        // before the postcode, the reverse of the printed line.
        d.Avsändarrutor[0]->setText(QStringLiteral("Bo"));
        d.Avsändarrutor[1]->setText(QStringLiteral("Avsändarsson"));
        d.Avsändarrutor[2]->setText(QStringLiteral("Hemvägen 3"));
        d.Avsändarrutor[3]->setText(QStringLiteral("Lund"));
        d.Avsändarrutor[4]->setText(QStringLiteral("22100"));
        const QString fil = sparaPdf(m, d, QStringLiteral("kuvert.pdf"));
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text,
                 QStringLiteral("1 post saknar adress och togs inte med: Förnamn2 Efternamn002"));
        QCOMPARE(Pdf::sidor(fil), 2);
        const QSizeF sida = Pdf::sidstorlek(fil);
        QVERIFY2(qAbs(sida.width() - k.bredd) < 0.5 && qAbs(sida.height() - k.höjd) < 0.5,
                 qPrintable(QStringLiteral("%1 × %2").arg(sida.width()).arg(sida.height())));
        const QRectF fält = adressfält(k), avs = avsändarfält(k);
        QStringList mottagare;
        QMap<int, QRectF> block; // the recipient's words on each page
        for (const Pdf::Ord &o : Pdf::ord(fil)) {
            if (o.text.startsWith(QStringLiteral("Förnamn"))) {
                mottagare << o.text;
                QVERIFY2(qAbs(o.x0 - fält.left()) < 1.0, qPrintable(QStringLiteral("%1, %2").arg(o.x0).arg(o.y0)));
            }
            // The sender stands to the left of the address field, so a word from the field's left
            // edge onwards belongs to the recipient. Half a millimetre is allowed for letters that
            // begin slightly outside.
            if (o.x0 > fält.left() - 0.5)
                block[o.sida] |= QRectF(QPointF(o.x0, o.y0), QPointF(o.x1, o.y1));
            if (o.text == QStringLiteral("Bo"))
                QVERIFY(qAbs(o.x0 - avs.left()) < 1.0 && qAbs(o.y0 - avs.top()) < 1.0);
            QVERIFY2(o.x1 <= k.bredd - 15 + 0.3, qPrintable(o.text));
        }
        QCOMPARE(mottagare, (QStringList{QStringLiteral("Förnamn1"), QStringLiteral("Förnamn3")}));
        // Clear of the stamp and of the sorting code, in the middle of the room between them.
        for (const QRectF &b : block) {
            QVERIFY2(!b.intersects(frankeringszon(k)) && !b.intersects(kodzon(k)),
                     qPrintable(QStringLiteral("%1 to %2").arg(b.top()).arg(b.bottom())));
            QVERIFY(b.top() >= fält.top() && b.bottom() <= fält.bottom());
            // Compares the room above the block with the room below. The words' own boxes are
            // measured and not the full height of the lines, so up to 2 mm is accepted.
            QVERIFY2(qAbs((b.top() - fält.top()) - (fält.bottom() - b.bottom())) < 2.0,
                     qPrintable(QStringLiteral("%1 to %2").arg(b.top()).arg(b.bottom())));
        }
        QVERIFY(Pdf::text(fil, 1).contains(QStringLiteral("221 00 Lund")));

        // The sender is kept for the next time.
        SkrivUtKuvertDialog nästa(m.p, m.v, m.lista, nullptr);
        QCOMPARE(nästa.Avsändarrutor[1]->text(), QStringLiteral("Avsändarsson"));
        // Kept as it was typed, although the envelope has it as "221 00"; the space is added for
        // print alone.
        QCOMPARE(nästa.Avsändarrutor[4]->text(), QStringLiteral("22100"));
    }

    // One letter per record with an address, each on a page of its own in one
    // PDF, the template filled as for one record; the rest named once.
    void aSerialLetterFillsTheTemplateForEachRecord() {
        std::vector<Post> poster = {person(1), person(2, false), person(3), person(4, false)};
        poster[3].Box = QStringLiteral("12"); // a box without town or postcode is no address either
        Miljö m(poster);
        BrevTillFleraDialog d(m.p, m.v, m.lista, nullptr);
        d.Avsändarrutor[0]->setText(QStringLiteral("Bo"));
        d.Avsändarrutor[3]->setText(QStringLiteral("Lund"));
        d.Brevtext->setPlainText(QStringLiteral("Välkommen på julfest den 24 december.\nOsa senast i morgon."));
        // The name has no extension, so fil is not the file that gets written; the checks below
        // add ".pdf" to it.
        const QString fil = sparaPdf(m, d, QStringLiteral("brev"));
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, QStringLiteral("2 poster saknar adress och togs inte med: "
                                                         "Förnamn2 Efternamn002, Förnamn4 Efternamn004"));
        QCOMPARE(m.p.filfrågor.last().filter, QStringLiteral("PDF-fil (*.pdf)|*.pdf"));
        // A name typed without extension gets ".pdf".
        QVERIFY(QFileInfo::exists(fil + QStringLiteral(".pdf")));
        QCOMPARE(Pdf::sidor(fil + QStringLiteral(".pdf")), 2);
        QVERIFY(Pdf::typsnittInbäddade(fil + QStringLiteral(".pdf")));
        for (int s : {1, 2}) {
            // Records 2 and 4 are left out, so the second page belongs to record 3.
            const int i = s == 1 ? 1 : 3;
            QStringList rader;
            for (const QString &r : Pdf::text(fil + QStringLiteral(".pdf"), s).split(QLatin1Char('\n')))
                if (!r.trimmed().isEmpty() && r.trimmed() != QStringLiteral("\f"))
                    rader << r.trimmed();
            // Blank lines were dropped above, so the order of the lines is checked and not their
            // spacing. The postcode stays as in the record, "41001", where labels and envelopes
            // would space it. The sender has no surname, street or postcode, and those leave no
            // trace.
            QCOMPARE(rader, (QStringList{QStringLiteral("Förnamn%1 Efternamn00%1").arg(i),
                                         QStringLiteral("Gatan %1").arg(i), QStringLiteral("4100%1 Göteborg").arg(i),
                                         QStringLiteral("Lund 2026-12-22"), QStringLiteral("Hej Förnamn%1!").arg(i),
                                         QStringLiteral("Välkommen på julfest den 24 december."),
                                         QStringLiteral("Osa senast i morgon."), QStringLiteral("Med vänlig hälsning"),
                                         QStringLiteral("Bo"), QStringLiteral("Lund")}));
        }
    }

    void nothingToPrintAndAFailedWrite() {
        Miljö m({person(1, false)});
        BrevTillFleraDialog d(m.p, m.v, m.lista, nullptr);
        d.SparaPdf_Click();
        // The first message names the record that was left out, the second says that nothing
        // remains. The question for a file name must not come after that.
        QCOMPARE(m.p.meddelanden.size(), 2);
        QCOMPARE(m.p.meddelanden[1].text, QStringLiteral("Det finns inga poster att skriva ut."));
        QCOMPARE(m.p.filfrågor.size(), 0);

        Miljö n(personer(2));
        SkrivUtListaDialog lista(n.p, n.v, n.lista, nullptr);
        n.p.väljFil(mapp.filePath(QStringLiteral("saknas/lista.pdf")));
        lista.SparaPdf_Click();
        QCOMPARE(n.p.meddelanden.size(), 1);
        // Only the beginning is compared, since the reason that follows depends on what went
        // wrong.
        QVERIFY2(n.p.meddelanden[0].text.startsWith(QStringLiteral("PDF-filen kunde inte sparas:\r\n")),
                 qPrintable(n.p.meddelanden[0].text));
        // Cancel in the save dialog and in the print dialog does nothing.
        n.p.avbrytFil();
        lista.SparaPdf_Click();
        // An empty printer name is the answer of a user who cancels the print dialog.
        n.p.skrivarsvar.push_back(QString());
        lista.Skrivut_Click();
        // The one message is still that of the failed save, so neither cancel added one.
        QCOMPARE(n.p.meddelanden.size(), 1);
        QCOMPARE(n.p.skrivardialoger, 1);
        QCOMPARE(n.p.oväntade, 0);
    }

    // A long job shows its progress, and "Avbryt" there writes nothing at all.
    void aLongJobCanBeStoppedAndLeavesNoFile() {
        // So many letters take long enough for the progress window to appear. Fewer could be done
        // before it is shown, and there would be nothing to cancel.
        Miljö m(personer(32768));
        BrevTillFleraDialog d(m.p, m.v, m.lista, nullptr);
        bool sett = false;
        QTimer vakt;
        vakt.setInterval(5);
        // The save does not return until the job is over, so the cancel has to come from a timer
        // that fires while it runs. It looks for the progress window every 5 ms and does nothing
        // until that is visible.
        QObject::connect(&vakt, &QTimer::timeout, [&] {
            auto *framsteg = d.findChild<QProgressDialog *>(QStringLiteral("Framsteg"));
            if (!framsteg || !framsteg->isVisible())
                return;
            // Noted before the rest, and the timer is stopped so that the window is cancelled
            // once.
            sett = true;
            vakt.stop();
            QCOMPARE(framsteg->labelText(), QStringLiteral("Skapar PDF-filen..."));
            framsteg->cancel();
        });
        vakt.start();
        const QString fil = sparaPdf(m, d, QStringLiteral("stoppad.pdf"));
        vakt.stop();
        // A fast machine may finish before the window shows. Then there was no cancel to test, and
        // the file rightly exists.
        if (!sett)
            QSKIP("The job ended before its progress window showed.");
        // No other test uses this file name, so a file found here would come from the stopped job.
        QVERIFY(!QFileInfo::exists(fil));
        QCOMPARE(m.p.meddelanden.size(), 0);
    }

    void thePreviewShowsTheSamePages() {
        Miljö m(personer(30));
        SkrivUtEtiketterDialog d(m.p, m.v, m.lista, nullptr);
        // Tells the platform where to put the previewed pages as a PDF, so that they can be read
        // back. It must be set before the click.
        m.p.förhandsgranskningsPdf = pdf(QStringLiteral("granskning.pdf"));
        d.Förhandsgranska_Click();
        QCOMPARE(m.p.förhandsgranskningar, 1);
        QCOMPARE(Pdf::sidor(m.p.förhandsgranskningsPdf), 2);
        // The thirty labels need a second sheet, and number 29 is the last of them, so finding it
        // there shows that the preview runs to the end.
        QVERIFY(Pdf::text(m.p.förhandsgranskningsPdf, 2).contains(QStringLiteral("Förnamn29")));
    }
};

// Sets up a full application, which the dialogs and their fonts need, unlike the layout tests that
// run without one.
QTEST_MAIN(TestUtskrift)
#include "test_utskrift.moc"
