// The help window: its texts, one text per tab, closing with Esc.
#include "falskplattform.h"
#include "help/hjalpform.h"
#include "mainwindow/interface.h"
#include "register/variabler.h"
#include "testhjalp.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

// Checks the help texts at three levels: as strings, in a dialog built directly, and in the modal
// dialog opened by a menu command of the main window. Qt Test runs a slot once for each row of the
// slot with the same name and "_data" added, and QFETCH reads the row by column name, so names and
// types must match on both sides. The tests share no state: each one that needs a dialog or main
// window builds its own. Those that look at visibility, layout or clicks first show the dialog and
// wait until it is exposed.
class TestHjalpform : public QObject {
    Q_OBJECT

    static QList<bool> synliga(const Hjälpform &h) {
        // One flag per text box, in index order. isVisible is true only when the box and all its
        // parents are shown, so a dialog not yet shown gives false for all of them.
        QList<bool> ut;
        for (auto *t : h.Hjälptext)
            ut << t->isVisible();
        return ut;
    }

private slots:
    void texterna_data() {
        QTest::addColumn<int>("index");
        // The comparison is byte for byte. A hex escape in a literal goes on as long as hex digits
        // follow, so a letter a to f or a digit right after an escaped character must start a new
        // literal.
        QTest::addColumn<QByteArray>("väntat"); // UTF-8
        QTest::newRow("Vikanto7")
            << 0
            << QByteArray(
                   "Vikanto7\r\n"
                   "Vikanto7-projektet\r\n"
                   "Box 1\r\n"
                   "100 00 Exempelstad\r\n"
                   "E-mail: info@example.org\r\n"
                   "Har du fr\xC3\xA5gor, problem, hittat n\xC3\xA5n bugg eller ett f\xC3\xB6rslag p\xC3\xA5 hur "
                   "programmet skulle kunna f\xC3\xB6rb\xC3\xA4ttras, H\xC3\xB6r g\xC3\xA4rna av dig!\r\n");
        // The spaces before the line breaks here are part of the expected text; trimming them
        // makes the row fail.
        QTest::newRow("Importera poster")
            << 1
            << QByteArray("Genom att v\xC3\xA4lja \"Importera post...\" kan du \r\n"
                          "importera poster fr\xC3\xA5n andra register skapade med \r\n"
                          "Vikanto7. Bara \xC3\xB6ppna det register du vill \r\n"
                          "importera fr\xC3\xA5n s\xC3\xA5 dyker alla tillg\xC3\xA4ngliga poster upp \r\n"
                          "i listan. Sedan kan du v\xC3\xA4lja vilka poster som du vill \r\n"
                          "l\xC3\xA4gga till i ditt register genom att antingen \r\n"
                          "dubbelklicka p\xC3\xA5 \xC3\xB6nskad post, eller markera en post \r\n"
                          "och sen trycka p\xC3\xA5 \"Importera\" knappen bredvid \r\n"
                          "listan. M\xC3\xB6jligheten finns ocks\xC3\xA5 att importera hela \r\n"
                          "registret, bara tryck p\xC3\xA5 knappen \"Importera alla\".\r\n");
        // The sixth line, from "Du behöver bara" on, is one long line without a break. The
        // wrapping test below finds it by those first words, so a new wording has to be changed
        // there too.
        QTest::newRow("Skapa HTMLdokument")
            << 2
            << QByteArray(
                   "Genom att v\xC3\xA4lja alternativet \"Skapa \r\n"
                   "HTMLdokument...\" kan Vikanto7 skapa en registerfil \r\n"
                   "i HTMLformat som du kan \xC3\xB6ppna och titta p\xC3\xA5 n\xC3\xA4r som \r\n"
                   "helst, utan att beh\xC3\xB6va ha Vikanto7 installerat p\xC3\xA5 \r\n"
                   "datorn du anv\xC3\xA4nder.\r\n"
                   "Du beh\xC3\xB6ver bara v\xC3\xA4lja var filen ska sparas, titel p\xC3\xA5 dokumentet, "
                   "textstorlek och f\xC3\xA4rger, sen sk\xC3\xB6ter Vikanto7 resten. \xC3\x84r du duktig p\xC3\xA5 "
                   "HTMLkodning kan du sj\xC3\xA4lv redigera dokumentet senare.\r\n");
    }

    // Each tab's own text comes first, whole; what was added follows it
    // after a blank line.
    void texterna() {
        QFETCH(int, index);
        QFETCH(QByteArray, väntat);
        QCOMPARE(Grundtexten(index).toUtf8(), väntat);
        const QString tillägg = Tillägget(index);
        // The tab's own text already ends with a line break, so a leading one here makes the blank
        // line between the two parts.
        QVERIFY(tillägg.startsWith(QStringLiteral("\r\n")));
        QVERIFY(tillägg.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(Hjälptexten(index), QString::fromUtf8(väntat) + tillägg);
        Hjälpform h{QIcon()};
        const auto *ruta = h.Hjälptext[size_t(index)];
        // The text box hands its lines back with a plain \n, so the expected text is converted
        // first. replace changes the string it is called on, hence the QString made around the
        // result.
        QCOMPARE(ruta->toPlainText(),
                 QString(Hjälptexten(index)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(ruta->isReadOnly());
        QCOMPARE(ruta->objectName(), QStringLiteral("Hjälptext(%1)").arg(index));
    }

    // The added sections name the menu items the user looks for, as the
    // menus themselves write them.
    void tillaggen_namnger_menyerna_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("rubrik");
        QTest::addColumn<QStringList>("punkter");
        QTest::newRow("synkronisering") << 0 << QStringLiteral("Synkronisering")
                                        << QStringList{QStringLiteral("MnuSynkronisera"),
                                                       QStringLiteral("MnuSynkInstallning")};
        // Same tab and heading as the row above, since only the first heading of the addition is
        // compared. The menu items themselves may be named anywhere in the added text.
        QTest::newRow("programmets övriga delar")
            << 0 << QStringLiteral("Synkronisering")
            << QStringList{QStringLiteral("MnuÅngra"),         QStringLiteral("MnuGörOm"),
                           QStringLiteral("MnuSkrivUtLista"),  QStringLiteral("MnuSkrivUtEtiketter"),
                           QStringLiteral("MnuSkrivUtKuvert"), QStringLiteral("MnuBrevTillFlera"),
                           QStringLiteral("MnuDubbletter"),    QStringLiteral("MnuFödelsedagar"),
                           QStringLiteral("MnuRingUpp")};
        QTest::newRow("vCard och CSV") << 1 << QStringLiteral("Kontakter från andra program")
                                       << QStringList{QStringLiteral("MnuImporteraKontakter")};
        QTest::newRow("export") << 2 << QStringLiteral("Exportera kontakter")
                                << QStringList{QStringLiteral("MnuExportera")};
    }
    void tillaggen_namnger_menyerna() {
        QFETCH(int, index);
        QFETCH(QString, rubrik);
        QFETCH(QStringList, punkter);
        // The addition starts with a line break, so part 0 is empty and part 1 is the heading:
        // "\r\nSynkronisering\r\n" splits into "", "Synkronisering", "". With too few parts,
        // value(1) gives an empty string instead of reading out of range.
        QCOMPARE(Tillägget(index).split(QStringLiteral("\r\n")).value(1), rubrik);
        FalskPlattform p;
        Variabler v;
        Interface huvud(v, p, QStringLiteral("vikanto7"));
        for (const QString &punkt : punkter) {
            QAction *a = Testhjalp::åtgärd(huvud, punkt.toUtf8().constData());
            // An item that isn't found ends the test here, before the pointer is used.
            QVERIFY2(a, qPrintable(punkt));
            // The & marks the access key in a menu text and isn't written in the help.
            const QString text = a->text().remove(QLatin1Char('&'));
            // The quotes on both sides demand the whole menu text, so a longer name that merely
            // contains it doesn't count. The form with the menu's name in front is accepted too.
            QVERIFY2(Tillägget(index).contains(QLatin1Char('"') + text + QLatin1Char('"')) ||
                         Tillägget(index).contains(QStringLiteral("\"Arkiv > ") + text + QLatin1Char('"')),
                     qPrintable(text));
            // An item with a shortcut must also stand without the menu's name, directly followed
            // by the keys in parentheses, as in "Text" (Ctrl+X). toString gives the portable key
            // names, which don't follow the system's language.
            if (!a->shortcut().isEmpty())
                QVERIFY2(Tillägget(index).contains(QLatin1Char('"') + text + QStringLiteral("\" (") +
                                                   a->shortcut().toString() + QLatin1Char(')')),
                         qPrintable(text));
        }
    }

    void fonster_och_flikar() {
        Hjälpform h{QIcon()};
        QCOMPARE(h.windowTitle(), QStringLiteral("Hjälp"));
        QCOMPARE(h.size(), QSize(289, 240));
        QCOMPARE(h.Tabstrip->count(), 3);
        QCOMPARE(h.Tabstrip->tabText(0), QStringLiteral("Vikanto7"));
        QCOMPARE(h.Tabstrip->tabText(1), QStringLiteral("Importera poster"));
        QCOMPARE(h.Tabstrip->tabText(2), QStringLiteral("Skapa HTMLdokument"));
        QCOMPARE(h.Stäng->text(), QStringLiteral("&Stäng"));
        QVERIFY(h.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(h.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void en_text_per_flik() {
        Hjälpform h{QIcon()};
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QCOMPARE(synliga(h), (QList<bool>{true, false, false}));
        QTabBar *flikar = h.Tabstrip->tabBar();
        // Real clicks in the middle of each tab, so the path from tab bar to text box is tested.
        // The order 2, 1, 0 makes every click a change of tab.
        QTest::mouseClick(flikar, Qt::LeftButton, {}, flikar->tabRect(2).center());
        QCOMPARE(synliga(h), (QList<bool>{false, false, true}));
        QTest::mouseClick(flikar, Qt::LeftButton, {}, flikar->tabRect(1).center());
        QCOMPARE(synliga(h), (QList<bool>{false, true, false}));
        QTest::mouseClick(flikar, Qt::LeftButton, {}, flikar->tabRect(0).center());
        QCOMPARE(synliga(h), (QList<bool>{true, false, false}));
    }

    void lang_text_rullar_och_radbryts() {
        // The HTML text is taller than its box and its sixth line wider: the
        // box scrolls vertically and wraps, with no sideways scrolling.
        Hjälpform h{QIcon()};
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        h.Tabstrip->setCurrentIndex(2);
        QPlainTextEdit *ruta = h.Hjälptext[2];
        QVERIFY(ruta->isVisible());
        QVERIFY(ruta->verticalScrollBar()->maximum() > 0);
        QCOMPARE(ruta->horizontalScrollBar()->maximum(), 0);
        QTextBlock sista = ruta->document()->begin();
        // If no line starts with these words, the loop ends on an invalid block, which the next
        // check catches.
        while (sista.isValid() && !sista.text().startsWith(QStringLiteral("Du behöver bara")))
            sista = sista.next();
        QVERIFY(sista.isValid());
        ruta->document()->documentLayout()->blockBoundingRect(sista); // lays the block out
        QVERIFY(sista.layout()->lineCount() > 1);
        // Each wrapped line must fit the visible width, so nothing is cut off at the side.
        for (int i = 0; i < sista.layout()->lineCount(); ++i)
            QVERIFY(sista.layout()->lineAt(i).naturalTextWidth() <= ruta->viewport()->width());
    }

    void alla_flikar_ryms() {
        Hjälpform h{QIcon()};
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QTabBar *flikar = h.Tabstrip->tabBar();
        for (int i = 0; i < 3; ++i) {
            const QRect r = flikar->tabRect(i);
            QVERIFY2(flikar->rect().contains(r), qPrintable(QStringLiteral("flik %1").arg(i)));
            // The caption with the style's margin on both sides.
            QVERIFY(r.width() >= flikar->fontMetrics().horizontalAdvance(flikar->tabText(i)) +
                                     flikar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, flikar));
        }
        // right() is the last pixel inside the tab, so the largest value that fits is the width
        // minus one.
        QVERIFY(flikar->tabRect(2).right() < h.Tabstrip->width());
    }

    void esc_stanger_fran_varje_flik_data() {
        QTest::addColumn<int>("flik");
        // The row names count from one, the index from zero.
        QTest::newRow("1") << 0;
        QTest::newRow("2") << 1;
        QTest::newRow("3") << 2;
    }

    void esc_stanger_fran_varje_flik() {
        QFETCH(int, flik);
        FalskPlattform p;
        Variabler v;
        Interface huvud(v, p, QStringLiteral("vikanto7"));
        bool sågs = false;
        QList<bool> synligaVidStart;
        // Queued before the menu command because that call blocks while the dialog is open; the
        // timer then fires inside the dialog's own event loop. The captured locals outlive it for
        // the same reason.
        QTimer::singleShot(0, [&] {
            auto *h = dynamic_cast<Hjälpform *>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda, not the test function. The flag set next
            // tells the test that the dialog was really found.
            QVERIFY(h);
            sågs = true;
            // Read before the tab is changed, so each row also checks that the window opens on its
            // first tab.
            synligaVidStart = synliga(*h);
            h->Tabstrip->setCurrentIndex(flik);
            auto *ruta = h->Hjälptext[size_t(flik)];
            ruta->setFocus();
            // The key goes to the text box, not the dialog, as it does for a user who has clicked
            // in the text. It must pass through the box for the window to close.
            QTest::keyClick(ruta, Qt::Key_Escape);
        });
        Testhjalp::kommando(huvud, "MnuHjälpavsnitt"); // returns once the window closed
        QVERIFY(sågs);
        QCOMPARE(synligaVidStart, (QList<bool>{true, false, false}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void stang_knappen_stanger() {
        Hjälpform h{QIcon()};
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QTest::mouseClick(h.Stäng, Qt::LeftButton);
        QVERIFY(!h.isVisible());
        // The button gives the same result as QDialog's own handling of Esc.
        QCOMPARE(h.result(), int(QDialog::Rejected));
    }
};

// Creates the QApplication that the widgets need, then runs the slots. The moc file is included
// after it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestHjalpform)
#include "test_hjalpform.moc"
