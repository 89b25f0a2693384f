// The keys a desktop user reaches for in the main list, beside the menus' own:
// Delete deletes the selected record after the same question, Enter and a
// double-click edit it, Ctrl+P prints it, and Tab and Shift+Tab move between
// the list and the detail pane.
#include "falskplattform.h"
#include "testhjalp.h"

#include "editing/laggtill.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Testhjalp;

class TestListtangenter : public QObject {
    Q_OBJECT

    struct Miljö : Huvudmiljö {
        Miljö() {
            v.PostLista.läsIn({post(QStringLiteral("Berg"), QStringLiteral("Cia")),
                               post(QStringLiteral("Ahl"), QStringLiteral("Ada"))});
            huvud.show();
            QVERIFY(QTest::qWaitForWindowActive(&huvud));
            lista(huvud)->setFocus();
            lista(huvud)->selectionModel()->setCurrentIndex(
                lista(huvud)->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    };

private slots:
    void delete_fragar_och_tar_bort_data() {
        QTest::addColumn<int>("svar");
        QTest::addColumn<QStringList>("kvar");
        QTest::newRow("Ja") << int(Plattform::Svar::Ja) << QStringList{QStringLiteral("Ahl")};
        QTest::newRow("Nej") << int(Plattform::Svar::Nej) << QStringList{QStringLiteral("Ahl"), QStringLiteral("Berg")};
    }
    void delete_fragar_och_tar_bort() {
        QFETCH(int, svar);
        QFETCH(QStringList, kvar);
        Miljö m;
        m.p.svara(Plattform::Svar(svar));
        QTest::keyClick(lista(m.huvud), Qt::Key_Delete);
        QCOMPARE(m.p.meddelandetexter(), QStringList{QStringLiteral("Vill du ta bort Berg Cia?")});
        QCOMPARE(rader(lista(m.huvud)), kvar);
        QCOMPARE(m.p.oväntade, 0);
    }

    // Enter, Return on the keypad's side and a double-click open the selected
    // record in "Ändra post...".
    void enter_och_dubbelklick_redigerar_data() {
        QTest::addColumn<QString>("hur");
        QTest::newRow("Return") << "Return";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("dubbelklick") << "dubbelklick";
    }
    void enter_och_dubbelklick_redigerar() {
        QFETCH(QString, hur);
        Miljö m;
        QTreeView *l = lista(m.huvud);
        QString titel, namn;
        const bool öppnad = iDialog<Läggtill>(
            [&] {
                if (hur == u"Return")
                    QTest::keyClick(l, Qt::Key_Return);
                else if (hur == u"Enter")
                    QTest::keyClick(l, Qt::Key_Enter, Qt::KeypadModifier);
                else
                    dubbelklicka(l->viewport(), l->visualRect(l->model()->index(0, 0)).center());
            },
            [&](Läggtill &d) {
                titel = d.windowTitle();
                namn = d.Info[1]->text();
            });
        QVERIFY(öppnad);
        QCOMPARE(titel, QStringLiteral("Ändra post..."));
        // The double-click lands on the first row, the keys on the selected second.
        QCOMPARE(namn, hur == u"dubbelklick" ? QStringLiteral("Ahl") : QStringLiteral("Berg"));
    }

    void tab_mellan_listan_och_rutan() {
        Miljö m;
        QTest::keyClick(lista(m.huvud), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), detaljer(m.huvud));
        QTest::keyClick(detaljer(m.huvud), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), lista(m.huvud));
        // The filter box above the list comes before it.
        QTest::keyClick(lista(m.huvud), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), m.huvud.findChild<QWidget *>(QStringLiteral("Filter")));
    }

    // Ctrl+P beside the menu's own Ctrl+F2, which the menu shows.
    void ctrl_p_skriver_ut() {
        Miljö m;
        QAction *skrivUt = åtgärd(m.huvud, "MnuSkrivut");
        QCOMPARE(skrivUt->shortcut(), QKeySequence(QStringLiteral("Ctrl+F2")));
        QCOMPARE(skrivUt->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+F2")),
                                                            QKeySequence(QStringLiteral("Ctrl+P"))}));
        QSignalSpy körd(skrivUt, &QAction::triggered);
        QTest::keyClick(lista(m.huvud), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(körd.count(), 1);
    }
};

QTEST_MAIN(TestListtangenter)
#include "test_listtangenter.moc"
