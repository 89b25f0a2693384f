// The shared feel of the text boxes: the whole text selected on focus, and the
// first character typed into an empty or fully selected box as a capital.
#include "platform/procedurer.h"
#include "tangenter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// The window holds three controls, of which only ruta is wired. The tests either send real key and
// mouse events to ruta or call StorForstaBokstav and MarkeraAllText directly. Both procedures work
// on whatever has the focus, so each test has to settle where the focus is before it checks
// anything.
class TestProcedurer : public QObject {
    Q_OBJECT

    QWidget *fönster = nullptr;
    // Tab from here leads to ruta, which is how most tests enter it.
    QLineEdit *före = nullptr; // a plain box the focus starts in
    QLineEdit *ruta = nullptr; // wired with KopplaTextruta
    // Never wired. It gives MarkeraAllText a control that is not a QLineEdit and has more than one
    // line.
    QPlainTextEdit *textyta = nullptr;

private slots:
    void init() {
        fönster = new QWidget;
        auto *l = new QVBoxLayout(fönster);
        före = new QLineEdit;
        ruta = new QLineEdit;
        textyta = new QPlainTextEdit;
        l->addWidget(före);
        l->addWidget(ruta);
        l->addWidget(textyta);
        // The one box that gets the shared behaviour. The others stay plain, so a change in them
        // can come only from calling a procedure directly.
        KopplaTextruta(ruta, true, true);
        fönster->show();
        // Without an active window there is no focus widget, and the tested procedures would have
        // nothing to work on.
        QApplication::setActiveWindow(fönster);
        QVERIFY(QTest::qWaitForWindowActive(fönster));
        // Every test starts outside ruta, so that entering it is a real change of focus.
        före->setFocus();
        QCOMPARE(QApplication::focusWidget(), före);
    }
    void cleanup() {
        // The layout made the three controls children of this window, so they are deleted with it.
        // Their pointers must not be used until init has set them again.
        delete fönster;
        fönster = nullptr;
    }

    // Typed sequences: the text set by code first, how the box gets the
    // focus, the keys typed ('\b' is Backspace), and the text and selection
    // after it.
    void skrivning_data() {
        QTest::addColumn<QString>("förifylld");
        QTest::addColumn<QString>("fokus"); // "tab", "klick" or "ingen"
        QTest::addColumn<QString>("tangenter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markerat");
        // The cursor position after the last key, counted in characters from the start.
        QTest::addColumn<int>("markör");

        QTest::newRow("a into an empty box") << ""
                                             << "tab"
                                             << "a"
                                             << "A"
                                             << "" << 1;
        // Only the first letter is raised: after it the box holds more than one character, so
        // "nna" goes in as typed.
        QTest::newRow("a word keeps the rest lower case") << ""
                                                          << "tab"
                                                          << "anna"
                                                          << "Anna"
                                                          << "" << 4;
        QTest::newRow("national letters") << ""
                                          << "tab"
                                          << "åsa"
                                          << "Åsa"
                                          << "" << 3;
        QTest::newRow("ä") << ""
                           << "tab"
                           << "ä"
                           << "Ä"
                           << "" << 1;
        QTest::newRow("ö") << ""
                           << "tab"
                           << "ö"
                           << "Ö"
                           << "" << 1;
        QTest::newRow("a digit stays") << ""
                                       << "tab"
                                       << "1"
                                       << "1"
                                       << "" << 1;
        QTest::newRow("a capital stays") << ""
                                         << "tab"
                                         << "B"
                                         << "B"
                                         << "" << 1;
        // The capital comes whatever the text is about, so a box for e-mail addresses must not be
        // wired to capitalise.
        QTest::newRow("an address in a box that capitalises") << ""
                                                              << "tab"
                                                              << "info@x.se"
                                                              << "Info@x.se"
                                                              << "" << 9;
        QTest::newRow("tab selects nine letters") << "Johansson"
                                                  << "tab"
                                                  << ""
                                                  << "Johansson"
                                                  << "Johansson" << 9;
        // The b replaces the selected name and is then alone in the box, which makes it count as a
        // first letter.
        QTest::newRow("typing over the selection") << "Johansson"
                                                   << "tab"
                                                   << "berg"
                                                   << "Berg"
                                                   << "" << 4;
        QTest::newRow("a click selects too") << "Johansson"
                                             << "klick"
                                             << ""
                                             << "Johansson"
                                             << "Johansson" << 9;
        QTest::newRow("the marker is selected") << "-"
                                                << "tab"
                                                << ""
                                                << "-"
                                                << "-" << 1;
        QTest::newRow("typing over the marker") << "-"
                                                << "tab"
                                                << "k"
                                                << "K"
                                                << "" << 1;
        // Setting a text from code is not typing: with the focus elsewhere a single lower-case
        // letter stays as it was given.
        QTest::newRow("filled by code, no focus") << "a"
                                                  << "ingen"
                                                  << ""
                                                  << "a"
                                                  << "" << 1;
        // Getting the focus selects the letter but does not raise it either, so a stored text is
        // not altered by passing through.
        QTest::newRow("filled by code, then focused") << "a"
                                                      << "tab"
                                                      << ""
                                                      << "a"
                                                      << "a" << 1;
        // The box goes A, Ab, A. The text is down to one character again, but it is already a
        // capital, so nothing more happens.
        QTest::newRow("back to one character") << ""
                                               << "tab"
                                               << "ab\b"
                                               << "A"
                                               << "" << 1;
        // The box goes X, Xy, X, empty, Z: once emptied, it treats the next letter as a first
        // letter again.
        QTest::newRow("emptied, then typed again") << ""
                                                   << "tab"
                                                   << "xy\b\bz"
                                                   << "Z"
                                                   << "" << 1;
        // One character for one: these capitals are two characters (SS) or
        // cannot be stored in the register file (Greek capital mu).
        QTest::newRow("sharp s stays") << ""
                                       << "tab"
                                       << "ß"
                                       << "ß"
                                       << "" << 1;
        QTest::newRow("micro sign stays") << ""
                                          << "tab"
                                          << "µ"
                                          << "µ"
                                          << "" << 1;
        // Here the capital is a single character, so it is used, in contrast to the two rows
        // before.
        QTest::newRow("y with diaeresis") << ""
                                          << "tab"
                                          << "ÿ"
                                          << "Ÿ"
                                          << "" << 1;
    }
    void skrivning() {
        QFETCH(QString, förifylld);
        QFETCH(QString, fokus);
        QFETCH(QString, tangenter);
        QFETCH(QString, text);
        QFETCH(QString, markerat);
        QFETCH(int, markör);

        // Done while före has the focus, so the wiring does not take the prepared text for typing.
        ruta->setText(förifylld);
        if (fokus == QLatin1String("tab")) {
            QTest::keyClick(före, Qt::Key_Tab);
        } else if (fokus == QLatin1String("klick")) {
            // Hits the box near its left edge. A plain click would leave the cursor there, so the
            // expected cursor at 9 shows that the whole text was selected.
            QTest::mouseClick(ruta, Qt::LeftButton, {}, QPoint(3, ruta->height() / 2));
        }
        // Rows with "ingen" leave the focus in före and type nothing. They check only that the
        // prepared text is untouched.
        if (fokus != QLatin1String("ingen")) {
            QCOMPARE(QApplication::focusWidget(), ruta);
            if (!tangenter.isEmpty())
                skriv(ruta, tangenter);
        }
        QCOMPARE(ruta->text(), text);
        QCOMPARE(ruta->selectedText(), markerat);
        QCOMPARE(ruta->cursorPosition(), markör);
    }

    void theCapitalDoesNotLoop() {
        // Counts each change of the text, so a capital that kept triggering itself would show up
        // as extra signals.
        QSignalSpy ändringar(ruta, &QLineEdit::textChanged);
        QTest::keyClick(före, Qt::Key_Tab);
        QTest::keyClicks(ruta, QStringLiteral("a"));
        // "a" as typed and "A" once (raised from inside the first change);
        // the second run leaves the capital alone.
        QCOMPARE(ändringar.size(), 2);
        // The change to "A" happens while "a" is still being reported, so the spy may record the
        // two in either order. The checks therefore ask only that both are there.
        const QStringList texter = {ändringar.at(0).at(0).toString(), ändringar.at(1).at(0).toString()};
        QVERIFY(texter.contains(QStringLiteral("a")));
        QVERIFY(texter.contains(QStringLiteral("A")));
        QCOMPARE(ruta->text(), QStringLiteral("A"));
    }

    void pastingOneLetterCapitalisesIt() {
        QApplication::clipboard()->setText(QStringLiteral("q"));
        QTest::keyClick(före, Qt::Key_Tab);
        // The letter arrives through the clipboard and not as a key of its own, so the rule has to
        // follow the change of text and not the key pressed.
        QTest::keyClick(ruta, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ruta->text(), QStringLiteral("Q"));
    }

    void aClickThatDragsKeepsItsOwnSelection() {
        ruta->setText(QStringLiteral("Johansson"));
        const int y = ruta->height() / 2;
        QTest::mousePress(ruta, Qt::LeftButton, {}, QPoint(4, y));
        // Built by hand so that the event says the left button is held. QLineEdit extends a
        // selection on a move only when it is.
        QMouseEvent drag(QEvent::MouseMove, QPointF(30, y), ruta->mapToGlobal(QPointF(30, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ruta, &drag);
        QTest::mouseRelease(ruta, Qt::LeftButton, {}, QPoint(30, y));
        // Some of the text is selected but not all of it: selecting everything on a click must not
        // replace what the user dragged over.
        QVERIFY(ruta->hasSelectedText());
        QVERIFY(ruta->selectedText() != QStringLiteral("Johansson"));
    }

    void actsOnTheFocusedBoxOnly() {
        // före is not wired: typing leaves it alone, but the procedure itself
        // takes whatever box has the focus, never the one that changed.
        ruta->setText(QStringLiteral("y"));
        QTest::keyClicks(före, QStringLiteral("x"));
        QCOMPARE(före->text(), QStringLiteral("x"));
        // Called directly while före has the focus. före gets its capital although it is not
        // wired, and the y in ruta is left alone.
        StorForstaBokstav();
        QCOMPARE(före->text(), QStringLiteral("X"));
        QCOMPARE(ruta->text(), QStringLiteral("y"));
    }

    void markeraAllTextSelectsTheFocusedControl() {
        textyta->setPlainText(QStringLiteral("två\nrader"));
        textyta->setFocus();
        MarkeraAllText();
        // Three letters, one line break and five letters make 9, so the selection runs across both
        // lines.
        QCOMPARE(textyta->textCursor().selectedText().size(), 9);
        // With the focus elsewhere the text area is not touched.
        textyta->moveCursor(QTextCursor::End);
        före->setText(QStringLiteral("abc"));
        före->setFocus();
        // Clears any selection made when the focus arrived, so the one checked below comes from
        // MarkeraAllText.
        före->deselect();
        MarkeraAllText();
        QCOMPARE(före->selectedText(), QStringLiteral("abc"));
        QVERIFY(!textyta->textCursor().hasSelection());
    }

    void nothingHappensWithoutAnActiveWindow() {
        ruta->setText(QStringLiteral("z"));
        ruta->setFocus();
        // Starts without a selection, so one found at the end would have been made by the call to
        // MarkeraAllText.
        ruta->deselect();
        fönster->hide();
        // With the window hidden and none active there is no focus widget. Both procedures must
        // then return without touching any control.
        QApplication::setActiveWindow(nullptr);
        StorForstaBokstav();
        MarkeraAllText();
        QCOMPARE(ruta->text(), QStringLiteral("z"));
        QVERIFY(!ruta->hasSelectedText());
    }
};

QTEST_MAIN(TestProcedurer)
#include "test_procedurer.moc"
