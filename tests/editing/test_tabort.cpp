// Deleting the selected record.
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "testhjalp.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

namespace {

using Testhjalp::post;

} // namespace

// Runs the delete command in a real main window over a fake platform, then checks the question,
// the register, the list, the count label and the detail pane. A test typically selects rows,
// gives p the answer, triggers the command, and reads what p recorded and what is left in v. The
// same four records are loaded before each test, so the expected rows and slots follow from that
// one list. A record's row depends on the sort while its slot does not, so the two numbers must be
// kept apart.
class TestTabort : public QObject {
    Q_OBJECT

    std::unique_ptr<Variabler> v;
    // The window is built on *v and *p, and the tests read its effects from these same objects, so
    // both must outlive huvud.
    std::unique_ptr<FalskPlattform> p;
    std::unique_ptr<Interface> huvud;

    // Selects the row at this position of the list as a click would.
    void väljRad(int rad) {
        const QModelIndex i = Testhjalp::lista(*huvud)->model()->index(rad, 0);
        Testhjalp::lista(*huvud)->setCurrentIndex(i);
        // The Rows flag widens the one index to its whole row, and ClearAndSelect drops any
        // earlier selection, so exactly one record is selected.
        Testhjalp::lista(*huvud)->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
        // Changing the selection from code does not emit clicked.
        emit Testhjalp::lista(*huvud)->clicked(i); // as the user's click does, which shows the record in the pane
    }

private slots:
    // Qt Test calls this before each test function and each data row, so a deletion in one row
    // never shows in the next.
    void init() {
        v = std::make_unique<Variabler>();
        p = std::make_unique<FalskPlattform>();
        huvud = std::make_unique<Interface>(*v, *p, QStringLiteral("vikanto7"));
        // Slot order differs from both sort orders.
        v->PostLista.läsIn({post(QStringLiteral("Berg"), QStringLiteral("Cia")),
                            post(QStringLiteral("Ahl"), QStringLiteral("Öjvind")),
                            post(QStringLiteral("Östlund"), QStringLiteral("Ada")),
                            post(QStringLiteral("Dahl"), QStringLiteral("Bo"))});
    }
    void cleanup() {
        // Destroys the window before the platform and register it was given. It also runs after a
        // failed check has left a test early.
        huvud.reset();
        p.reset();
        v.reset();
    }

    // Whatever the sort, the slot freed is the one the selected item's key names.
    void deletesTheSelectedItemsSlot_data() {
        // Sort column, row in the sorted list, and the slot expected to be freed. Sorted by first
        // name the list is Ada, Bo, Cia, Öjvind, which is slots 2, 3, 0, 1, so row 1 there means
        // slot 3.
        QTest::addColumn<int>("kolumn");
        QTest::addColumn<int>("rad");
        QTest::addColumn<int>("plats");
        QTest::addColumn<QString>("fråga");
        QTest::newRow("by surname, first row") << 0 << 0 << 1 << QStringLiteral("Vill du ta bort Ahl Öjvind?");
        // Swedish order puts Ö after Z, so Östlund comes last, not beside O.
        QTest::newRow("by surname, last row") << 0 << 3 << 2 << QStringLiteral("Vill du ta bort Östlund Ada?");
        QTest::newRow("by first name, first row") << 1 << 0 << 2 << QStringLiteral("Vill du ta bort Östlund Ada?");
        QTest::newRow("by first name, second row") << 1 << 1 << 3 << QStringLiteral("Vill du ta bort Dahl Bo?");
        QTest::newRow("by first name, last row") << 1 << 3 << 1 << QStringLiteral("Vill du ta bort Ahl Öjvind?");
    }
    void deletesTheSelectedItemsSlot() {
        QFETCH(int, kolumn);
        QFETCH(int, rad);
        QFETCH(int, plats);
        QFETCH(QString, fråga);
        Testhjalp::sortera(*huvud, kolumn);
        väljRad(rad);
        const QString detaljer = Testhjalp::detaljer(*huvud)->toPlainText();
        // An empty pane would make the later comparison with this text pass without proving
        // anything.
        QVERIFY(!detaljer.isEmpty());
        // The answer must be in place before the command, because the question is asked while the
        // command runs.
        p->svara(Plattform::Svar::Ja);
        Testhjalp::kommando(*huvud, "MnuTabort");

        QCOMPARE(p->meddelanden.size(), 1);
        QCOMPARE(p->meddelanden[0].text, fråga);
        QCOMPARE(p->meddelanden[0].titel, QStringLiteral("Ta bort post?"));
        QCOMPARE(p->meddelanden[0].ikon, Plattform::Ikon::Fråga);
        QCOMPARE(p->meddelanden[0].knappar, Plattform::Knappar::JaNej);

        // The slot is blanked rather than removed: 4 slots remain with 3 records in them, so the
        // other records keep their slot numbers.
        QCOMPARE(v->PostLista.post(plats), Post{});
        QCOMPARE(v->PostLista.antalPlatser(), 4);
        QCOMPARE(v->AntalPoster(), 3);
        QCOMPARE(Testhjalp::lista(*huvud)->model()->rowCount(), 3);
        // Item keys are "A" followed by the slot number, so freeing slot 1 means no row may still
        // carry "A1".
        for (int r = 0; r < 3; ++r)
            QVERIFY(Testhjalp::lista(*huvud)->model()->index(r, 0).data(RecordTable::NyckelRoll).toString() !=
                    QStringLiteral("A%1").arg(plats));
        QCOMPARE(huvud->findChild<QLabel *>(QStringLiteral("Antal"))->text(), QStringLiteral("Poster: 3"));
        // The pane keeps the deleted record's text, while the item that took
        // the deleted one's place in the list is selected.
        QCoreApplication::processEvents();
        // Compared after pending events have run, so a late update of the pane would be caught
        // too.
        QCOMPARE(Testhjalp::detaljer(*huvud)->toPlainText(), detaljer);
        // The next record moves up into the deleted row, so the row number stays the same.
        // Deleting the last row, 3, leaves rows 0 to 2, and min(3, 2) picks the new last one.
        const QString granne =
            Testhjalp::lista(*huvud)->model()->index(std::min(rad, 2), 0).data(RecordTable::NyckelRoll).toString();
        QCOMPARE(huvud->valdNyckel().value_or(QString()), granne);
        QCOMPARE(p->oväntade, 0);
    }

    // Several selected: the question names the first three in the list's
    // order and counts the rest, under a title of its own.
    void severalAreNamedAndCounted_data() {
        QTest::addColumn<int>("antal");
        QTest::addColumn<QString>("fråga");
        QTest::newRow("två") << 2 << QStringLiteral("Vill du ta bort Ahl Öjvind och Berg Cia?");
        QTest::newRow("tre") << 3 << QStringLiteral("Vill du ta bort Ahl Öjvind, Berg Cia och Dahl Bo?");
        // Three names are spelled out and 4 - 3 = 1 remains, which takes the singular "post"; six
        // selected leave 3 and the plural "poster".
        QTest::newRow("fyra") << 4 << QStringLiteral("Vill du ta bort Ahl Öjvind, Berg Cia, Dahl Bo och 1 post till?");
        QTest::newRow("sex") << 6 << QStringLiteral("Vill du ta bort Ahl Öjvind, Berg Cia, Dahl Bo och 3 poster till?");
    }
    void severalAreNamedAndCounted() {
        QFETCH(int, antal);
        QFETCH(QString, fråga);
        // Brings the register to six records. By surname they are Ahl, Berg, Dahl, Öhman,
        // Önnerfors, Östlund, so the first three names are the same in every data row.
        v->PostLista.läggTillAlla({post(QStringLiteral("Öhman"), QStringLiteral("Per")),
                                   post(QStringLiteral("Önnerfors"), QStringLiteral("Ulla"))});
        Testhjalp::sortera(*huvud, 0);
        QTreeView *lista = Testhjalp::lista(*huvud);
        lista->selectionModel()->select(
            QItemSelection(lista->model()->index(0, 0), lista->model()->index(antal - 1, 1)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Declining keeps all six records, which the count at the end confirms for a multiple
        // selection.
        p->svara(Plattform::Svar::Nej);
        Testhjalp::kommando(*huvud, "MnuTabort");
        QCOMPARE(p->meddelandetexter(), QStringList{fråga});
        QCOMPARE(p->meddelanden[0].titel, QStringLiteral("Ta bort poster?"));
        QCOMPARE(v->AntalPoster(), 6);
    }

    void noChangesNothing() {
        väljRad(2);
        const QString detaljer = Testhjalp::detaljer(*huvud)->toPlainText();
        // Copies taken slot by slot before the command, so the check afterwards covers the
        // contents and not just the count.
        std::vector<Post> före;
        for (int i = 0; i < 4; ++i)
            före.push_back(v->PostLista.post(i));
        p->svara(Plattform::Svar::Nej);
        Testhjalp::kommando(*huvud, "MnuTabort");
        QCOMPARE(p->meddelanden.size(), 1);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(v->PostLista.post(i), före[size_t(i)]);
        QCOMPARE(v->AntalPoster(), 4);
        QCOMPARE(Testhjalp::detaljer(*huvud)->toPlainText(), detaljer);
    }

    void nothingSelectedAsksNothing() {
        v->PostLista.återställ();
        Testhjalp::kommando(*huvud, "MnuTabort");
        // Comparing the whole list of texts also shows that no yes/no question followed the
        // notice.
        QCOMPARE(p->meddelandetexter(), QStringList{QStringLiteral("Du måste markera en post först")});
        QCOMPARE(p->meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(p->meddelanden[0].ikon, Plattform::Ikon::Information);
    }

    void markersAreNamedAsTwoHyphens() {
        // Both name fields hold the marker, so the question shows one hyphen for each with the
        // usual blank between them.
        v->PostLista.läsIn({post(Tomt(), Tomt())});
        väljRad(0);
        p->svara(Plattform::Svar::Nej);
        Testhjalp::kommando(*huvud, "MnuTabort");
        QCOMPARE(p->meddelandetexter(), QStringList{QStringLiteral("Vill du ta bort - -?")});
    }

    void twoDeletesFreeExactlyThoseSlotsAndAddsReuseTheLowest() {
        Testhjalp::sortera(*huvud, 0);
        väljRad(3); // Östlund, slot 2
        p->svara(Plattform::Svar::Ja);
        Testhjalp::kommando(*huvud, "MnuTabort");
        // With Östlund gone the list is Ahl, Berg, Dahl, so row 0 is Ahl. Each command gets its
        // own answer first.
        väljRad(0); // Ahl, slot 1
        p->svara(Plattform::Svar::Ja);
        Testhjalp::kommando(*huvud, "MnuTabort");
        // QCOMPARE wants both sides of the same type, hence the qint16 around 0.
        QCOMPARE(v->PostLista.post(1).Aktiv, qint16(0));
        QCOMPARE(v->PostLista.post(2).Aktiv, qint16(0));
        QCOMPARE(v->PostLista.post(0).Efternamn, QStringLiteral("Berg"));
        QCOMPARE(v->PostLista.post(3).Efternamn, QStringLiteral("Dahl"));
        // Slots 1 and 2 are both free, and the lower one is offered although slot 2 was freed
        // first.
        QCOMPARE(v->PostLista.LedigPlats(), 1);
        // Deleting the rest leaves every slot free and the count at 0.
        for (int n = 0; n < 2; ++n) {
            // Berg in slot 0 and Dahl in slot 3 are left; row 0 is valid both times because the
            // list closes up after each deletion.
            väljRad(0);
            p->svara(Plattform::Svar::Ja);
            Testhjalp::kommando(*huvud, "MnuTabort");
        }
        QCOMPARE(v->AntalPoster(), 0);
        QCOMPARE(v->PostLista.antalPlatser(), 4);
        QCOMPARE(huvud->findChild<QLabel *>(QStringLiteral("Antal"))->text(), QStringLiteral("Poster: 0"));
        QCOMPARE(p->oväntade, 0);
    }
};

// The tests create widgets, so they need the full application object that this macro sets up.
QTEST_MAIN(TestTabort)
#include "test_tabort.moc"
