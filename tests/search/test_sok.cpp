// The search dialog as the user meets it: typing a word, pressing "Sök", the
// hit list and its count, Esc, and a double-click that edits the hit.
#include "editing/laggtill.h"
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "search/core/traffmodell.h"
#include "search/sok.h"
#include "testhjalp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

namespace {

using Testhjalp::dubbelklicka;
using Testhjalp::iDialog;
using Testhjalp::post;
using Testhjalp::rader;

// A main window whose register has four records in slots 0 to 3. "lund" stands in a different
// field in each of the first three: town, surname and first name. "berg" is in the surnames of
// slots 1 and 3.
struct Miljö : Testhjalp::Huvudmiljö {
    Miljö() {
        Post a = post(QStringLiteral("Andersson"), QStringLiteral("Anna"));
        a.Ort = QStringLiteral("Lund");
        Post b = post(QStringLiteral("Lundberg"), QStringLiteral("Bo"));
        Post c = post(QStringLiteral("Ek"), QStringLiteral("Lunda"));
        Post d = post(QStringLiteral("Östberg"), QStringLiteral("Örjan"));
        v.PostLista.läsIn({a, b, c, d});
    }
};

// Searches as a user would, through the field and the button. It does not wait afterwards: callers
// read the list at once, so the click itself must have carried out the search.
void sök(Sök &d, const QString &ord) {
    d.Sökord->setFocus();
    // With the old word selected, both typing and insert replace it, so calls can follow one
    // another on the same dialog.
    d.Sökord->selectAll();
    // Typing an empty word would send no key and leave the old one standing; Delete removes the
    // selected text.
    if (ord.isEmpty())
        QTest::keyClick(d.Sökord, Qt::Key_Delete);
    else if (std::all_of(ord.cbegin(), ord.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        QTest::keyClicks(d.Sökord, ord);
    else // QTest types ASCII keys only
        d.Sökord->insert(ord);
    QTest::mouseClick(d.KnappSök, Qt::LeftButton);
}

} // namespace

// Each test builds its own Miljö, so an edit in one does not reach the next.
class TestSok : public QObject {
    Q_OBJECT

private slots:
    void utseende() {
        Miljö m;
        // Declared after m and therefore destroyed before it. The main window is the dialog's
        // parent and would otherwise delete an object that lives on the stack.
        Sök d(m.p, m.v, &m.huvud);
        QCOMPARE(d.windowTitle(), QStringLiteral("Sök..."));
        QCOMPARE(d.size(), QSize(336, 136));
        QCOMPARE(d.Träffar->text(), QStringLiteral("Träffar: 0"));
        QCOMPARE(d.Resultat->model()->rowCount(), 0);
        QCOMPARE(d.Sökord->text(), QString());
        QCOMPARE(d.Etikett->text(), QStringLiteral("&Sökord"));
        QCOMPARE(d.Etikett->buddy(), d.Sökord);
        QCOMPARE(d.KnappSök->text(), QStringLiteral("&Sök"));
        QCOMPARE(d.Avbryt->text(), QStringLiteral("&Avbryt"));
        QCOMPARE(d.Resultat->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(d.Resultat->font().pointSizeF(), 8.25);
        QCOMPARE(d.Resultat->geometry(), QRect(8, 32, 233, 88));
        // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter in the word
        // field would then press one. enter_soker_inte_och_esc_stanger relies on both being off.
        for (QPushButton *k : {d.KnappSök, d.Avbryt}) {
            QVERIFY(!k->isDefault());
            QVERIFY(!k->autoDefault());
        }
        // The widgets are also looked up by object name, which contains Swedish letters and so is
        // read as UTF-8. The name is the message if one is missing.
        for (const char *namn : {"Sökord", "Sök", "Avbryt", "Resultat", "Träffar"})
            QVERIFY2(d.findChild<QWidget *>(QString::fromUtf8(namn)), namn);
        QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    }

    void sokning_med_knappen() {
        Miljö m;
        Sök d(m.p, m.v, &m.huvud);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        sök(d, QStringLiteral("LUND"));
        // Sorted lines, each with its slot; one line per record.
        QCOMPARE(rader(d.Resultat),
                 (QStringList{QStringLiteral("Andersson      Anna"), QStringLiteral("Ek             Lunda"),
                              QStringLiteral("Lundberg       Bo")}));
        QCOMPARE(d.Resultat->model()->index(0, 0).data(HitListModel::IndexRoll).toInt(), 0);
        // Row 1 carries slot 2 because "Ek" sorts before "Lundberg", which was read in earlier.
        // The row number cannot stand in for the slot.
        QCOMPARE(d.Resultat->model()->index(1, 0).data(HitListModel::IndexRoll).toInt(), 2);
        QCOMPARE(d.Resultat->model()->index(2, 0).data(HitListModel::IndexRoll).toInt(), 1);
        QCOMPARE(d.Träffar->text(), QStringLiteral("Träffar: 3"));

        // Blanks only: nothing happens, the list and count stay.
        sök(d, QStringLiteral("   "));
        QCOMPARE(d.Resultat->model()->rowCount(), 3);
        QCOMPARE(d.Träffar->text(), QStringLiteral("Träffar: 3"));

        // Not ASCII, so it is put in with insert. The small ö finds the capital in "Östberg" but
        // no plain o, as in "Andersson" or "Bo".
        sök(d, QStringLiteral("ö"));
        QCOMPARE(rader(d.Resultat), QStringList{QStringLiteral("Östberg        Örjan")});
        QCOMPARE(d.Träffar->text(), QStringLiteral("Träffar: 1"));

        sök(d, QStringLiteral("qwerty"));
        // A search that is made and finds nothing empties the list and sets the count to 0, unlike
        // the word of blanks above, which leaves both.
        QCOMPARE(d.Resultat->model()->rowCount(), 0);
        QCOMPARE(d.Träffar->text(), QStringLiteral("Träffar: 0"));
    }

    void enter_soker_inte_och_esc_stanger() {
        Miljö m;
        Sök d(m.p, m.v, &m.huvud);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.Sökord->setFocus();
        QTest::keyClicks(d.Sökord, QStringLiteral("lund"));
        // "lund" would give three hits, so the list staying empty shows that Return started no
        // search.
        QTest::keyClick(d.Sökord, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(d.Resultat->model()->rowCount(), 0);
        QCOMPARE(d.Träffar->text(), QStringLiteral("Träffar: 0"));
        // Esc is sent to the word field, yet it is the dialog that closes: QDialog answers the key
        // with reject.
        QTest::keyClick(d.Sökord, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void kommandot_oppnar_dialogen_pa_nytt() {
        Miljö m;
        QString titel;
        // The first lambda opens the dialog, the second works in it while it is open, and the
        // result tells whether it appeared. A failed QCOMPARE in the second returns from that
        // lambda only, not from the test.
        QVERIFY(iDialog<Sök>([&] { Testhjalp::kommando(m.huvud, "MnuSök"); },
                             [&](Sök &d) {
                                 titel = d.windowTitle();
                                 sök(d, QStringLiteral("lund"));
                                 QCOMPARE(d.Resultat->model()->rowCount(), 3);
                             }));
        QCOMPARE(titel, QStringLiteral("Sök..."));
        // A second showing starts empty.
        QVERIFY(iDialog<Sök>([&] { Testhjalp::åtgärd(m.huvud, "MnuSök")->trigger(); },
                             [&](Sök &d) {
                                 // The word and the three hits from the first showing must not
                                 // carry over.
                                 QCOMPARE(d.Sökord->text(), QString());
                                 QCOMPARE(d.Resultat->model()->rowCount(), 0);
                                 QCOMPARE(d.Träffar->text(), QStringLiteral("Träffar: 0"));
                             }));
    }

    void dubbelklick_redigerar_traffens_post() {
        Miljö m;
        // The main list's selection points elsewhere: the hit decides.
        m.huvud.väljPlats(0);
        Sök d(m.p, m.v, &m.huvud);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        sök(d, QStringLiteral("berg"));
        QCOMPARE(rader(d.Resultat),
                 (QStringList{QStringLiteral("Lundberg       Bo"), QStringLiteral("Östberg        Örjan")}));
        // visualRect gives viewport coordinates, so the double-click below goes to the viewport
        // and not to the list view itself. Row 1 is "Östberg", slot 3.
        const QRect rad = d.Resultat->visualRect(d.Resultat->model()->index(1, 0));
        QVERIFY(rad.isValid());

        QStringList rutor;
        const bool öppnad = iDialog<Läggtill>([&] { dubbelklicka(d.Resultat->viewport(), rad.center()); },
                                              [&](Läggtill &l) {
                                                  // The texts are copied out while the edit dialog is
                                                  // open and checked after it has closed.
                                                  rutor = l.rutor();
                                                  QCOMPARE(l.parentWidget(), &d);
                                                  l.Info[0]->setText(QStringLiteral("Jan"));
                                                  l.KnappOk_Click();
                                              });
        QVERIFY(öppnad);
        QVERIFY(rutor.contains(QStringLiteral("Östberg")));
        QVERIFY(rutor.contains(QStringLiteral("Örjan")));
        // The change must land in slot 3, which the hit carries. Slot 0, selected in the main
        // list, keeps "Anna".
        QCOMPARE(m.v.PostLista.post(3).Förnamn, QStringLiteral("Jan"));
        QCOMPARE(m.v.PostLista.post(0).Förnamn, QStringLiteral("Anna"));
        // The search dialog stays, with the names as they were found.
        QVERIFY(d.isVisible());
        QCOMPARE(rader(d.Resultat).at(1), QStringLiteral("Östberg        Örjan"));
        // The lines are those made by the last search, so the new first name shows only after
        // another one.
        sök(d, QStringLiteral("berg"));
        QCOMPARE(rader(d.Resultat).at(1), QStringLiteral("Östberg        Jan"));
    }

    void enter_pa_en_traff_redigerar_den() {
        // Enter and Return on a line of the hit list do what a double-click does.
        Miljö m;
        Sök d(m.p, m.v, &m.huvud);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        sök(d, QStringLiteral("berg"));
        d.Resultat->setFocus();
        for (const auto tangent : {Qt::Key_Return, Qt::Key_Enter}) {
            // End moves to the last line, "Östberg"; the key that follows acts on the line the
            // list has as current.
            QTest::keyClick(d.Resultat, Qt::Key_End);
            QStringList rutor;
            QVERIFY(iDialog<Läggtill>([&] { QTest::keyClick(d.Resultat, tangent); },
                                      [&](Läggtill &l) { rutor = l.rutor(); }));
            QVERIFY(rutor.contains(QStringLiteral("Östberg")));
        }
        // Without a line under the focus, the keys do nothing.
        Sök tom(m.p, m.v, &m.huvud);
        tom.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tom));
        tom.Resultat->setFocus();
        // No search has been made in this dialog, so its list has no lines to open. Return must
        // not close the dialog either.
        QVERIFY(!iDialog<Läggtill>([&] { QTest::keyClick(tom.Resultat, Qt::Key_Return); }, [](Läggtill &) {}));
        QVERIFY(tom.isVisible());
    }

    void dubbelklick_utan_val_gor_inget() {
        Miljö m;
        Sök d(m.p, m.v, &m.huvud);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        sök(d, QStringLiteral("berg"));
        d.Resultat->clearSelection();
        // The handler is called directly because a real double-click would first select the line
        // under the pointer.
        QVERIFY(!iDialog<Läggtill>([&] { d.Resultat_DblClick(); }, [](Läggtill &) {}));
        // Redigerar is still 0: the call without a selection has not marked an edit as begun.
        QCOMPARE(m.v.Redigerar, qint16(0));
    }
};

// Widgets need a QApplication, which this macro creates; the guiless one would not do here.
QTEST_MAIN(TestSok)
#include "test_sok.moc"
