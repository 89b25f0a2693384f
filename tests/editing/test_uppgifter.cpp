// The details window: a record shown read-only, printed as shown.
#include "dialogstod.h"
#include "editing/core/utskrift.h"
#include "editing/redigering.h"
#include "editing/uppgifter.h"
#include "falskplattform.h"
#include "tangenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Numbers the texts f0, f1 and so on along FilOrdning, so that a field shown in the wrong box is
// noticed. The names are then replaced by readable ones for the title and the name line, and the
// nickname by the marker. Each call builds an equal record, which lets a test call it again for
// the expected value.
Post post() {
    Post p;
    int n = 0;
    for (Fält f : FilOrdning)
        p.*f = QStringLiteral("f%1").arg(n++);
    p.Förnamn = QStringLiteral("Anna");
    p.Efternamn = QStringLiteral("Svensson");
    p.Smeknamn = Tomt();
    return p;
}

} // namespace

// Tests that need the window open go through medDialog: the first function opens it with
// VisaUppgifter, the second gets the Uppgifter to work on. The tests of the title with markers and
// of the layout build an Uppgifter directly. A failed check inside a function given to medDialog
// returns from that function only, but QtTest still records the failure.
class TestUppgifter : public QObject {
    Q_OBJECT

private slots:
    void showsEveryFieldInTheBoxOfItsName() {
        FalskPlattform p;
        const Post visad = post();
        QVERIFY(medDialog<Uppgifter>([&] { VisaUppgifter(p, nullptr, visad); },
                                     [&](Uppgifter &u) {
                                         QCOMPARE(u.windowTitle(), QStringLiteral("Uppgifter för Anna Svensson"));
                                         // Must follow FilOrdning entry for entry and hold
                                         // AntalFält names, because the loop pairs box name i with
                                         // field i and would otherwise compare the wrong texts or
                                         // read past the end.
                                         const char16_t *namn[] = {
                                             u"Efternamn",  u"Förnamn",    u"Smeknamn", u"Telhem",  u"Telarbete",
                                             u"Mobil",      u"Fax",        u"Email",    u"Hemsida", u"Personnummer",
                                             u"PostAdress", u"Postnummer", u"Ort",      u"Land",    u"Box",
                                             u"Notering1",  u"Notering2"};
                                         for (int i = 0; i < AntalFält; ++i) {
                                             auto *ruta = u.findChild<QLineEdit *>(QString::fromUtf16(namn[i]));
                                             // Stops here if no box has the name, before the
                                             // pointer is used.
                                             QVERIFY(ruta);
                                             QCOMPARE(ruta->text(), visad.*FilOrdning[size_t(i)]);
                                             QVERIFY(ruta->isReadOnly());
                                         }
                                         QCOMPARE(u.post().Notering2, visad.Notering2);
                                     }));
    }

    void lockedBoxesSelectOnTabAndIgnoreTyping() {
        FalskPlattform p;
        QVERIFY(medDialog<Uppgifter>([&] { VisaUppgifter(p, nullptr, post()); },
                                     [&](Uppgifter &u) {
                                         QCOMPARE(QApplication::focusWidget(), u.ruta(&Post::Förnamn));
                                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                                         QLineEdit *efternamn = u.ruta(&Post::Efternamn);
                                         QCOMPARE(QApplication::focusWidget(), efternamn);
                                         // Tab has selected the whole text, ready to be copied.
                                         QCOMPARE(efternamn->selectedText(), QStringLiteral("Svensson"));
                                         // The text ends with a backspace. As everything in the
                                         // box is selected, a single accepted key would replace or
                                         // delete the surname, so the unchanged text shows that
                                         // letters and backspace are both ignored.
                                         skriv(efternamn, QStringLiteral("xyz\b"));
                                         QCOMPARE(efternamn->text(), QStringLiteral("Svensson"));
                                     }));
    }

    void enterAndEscClose_data() {
        QTest::addColumn<int>("tangent");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter in a box") << int(Qt::Key_Return);
    }
    void enterAndEscClose() {
        FalskPlattform p;
        QFETCH(int, tangent);
        // Carries the result out of the function below. It starts as false, so the test also fails
        // if that function never gets as far as the key.
        bool stängd = false;
        QVERIFY(medDialog<Uppgifter>([&] { VisaUppgifter(p, nullptr, post()); },
                                     [&](Uppgifter &u) {
                                         // The key goes to a box and not to the window, so it has
                                         // to pass through the line edit before it can close
                                         // anything.
                                         QTest::keyClick(u.ruta(&Post::Ort), Qt::Key(tangent));
                                         stängd = !u.isVisible();
                                     }));
        QVERIFY(stängd);
        // Enter must close the window without setting off the print button.
        QCOMPARE(p.utskrifter.size(), 0);
    }

    void printButtonPrintsWhatIsShownAndStaysOpen() {
        FalskPlattform p;
        QVERIFY(medDialog<Uppgifter>([&] { VisaUppgifter(p, nullptr, post()); },
                                     [&](Uppgifter &u) {
                                         u.Skrivut->click();
                                         QVERIFY(u.isVisible());
                                         // Enter on the focused print button prints again rather than closing.
                                         u.Skrivut->setFocus();
                                         // The default button is Ok, so Return would close the
                                         // window if the focused button did not take the key
                                         // first.
                                         QTest::keyClick(u.Skrivut, Qt::Key_Return);
                                         QVERIFY(u.isVisible());
                                         u.Ok->click();
                                         QVERIFY(!u.isVisible());
                                     }));
        // One page from the click and one from Return.
        QCOMPARE(p.utskrifter.size(), 2);
        // The nickname is the marker and is left out of the name line, which leaves two words.
        QCOMPARE(p.utskrifter[0].first(), QStringLiteral("Anna Svensson"));
        Post väntad = post();
        QCOMPARE(p.utskrifter[0], Utskrift::Rader(väntad));
        // A print that succeeds shows no message.
        QCOMPARE(p.meddelanden.size(), 0);
    }

    // The title joins first name and surname with a space and does not leave markers out, unlike
    // the nickname on the printed page.
    void markersInBothNamesMakeTheTitle() {
        FalskPlattform p;
        Uppgifter u(p, nullptr);
        Post m;
        m.Förnamn = Tomt();
        m.Efternamn = Tomt();
        u.visa(m);
        QCOMPARE(u.windowTitle(), QStringLiteral("Uppgifter för - -"));
    }

    void geometryCaptionsAndButtons() {
        FalskPlattform p;
        Uppgifter u(p, nullptr);
        QCOMPARE(u.size(), QSize(342, 302));
        QCOMPARE(u.ruta(&Post::Land)->geometry(), QRect(216, 88, 121, 19));
        // Ruttext has an order of its own: Land is caption 8 here but entry 13 in the list of box
        // names above, so its index cannot be used with FilOrdning.
        QCOMPARE(u.Ruttext[8]->text(), QStringLiteral("&Land"));
        QCOMPARE(u.Ruttext[8]->objectName(), QStringLiteral("Ruttext(8)"));
        // The buddy is what makes the caption's & work: Alt+L moves the focus to the Land box.
        QCOMPARE(u.Ruttext[8]->buddy(), u.ruta(&Post::Land));
        QCOMPARE(u.Ruttext[16]->text(), QStringLiteral("No&t2"));
        QCOMPARE(u.Skrivut->text(), QStringLiteral("&Skriv ut post"));
        QCOMPARE(u.Ok->text(), QStringLiteral("&Stäng"));
        QCOMPARE(u.Ok->objectName(), QStringLiteral("Ok"));
        // As the default button, Ok is the one that Return in a box presses.
        QVERIFY(u.Ok->isDefault());
        QCOMPARE(u.Ok->geometry(), QRect(256, 272, 73, 25));
        QVERIFY(!(u.windowFlags() & Qt::WindowCloseButtonHint));
    }
};

QTEST_MAIN(TestUppgifter)
#include "test_uppgifter.moc"
