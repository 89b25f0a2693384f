// The add and edit dialog through the main window's commands, with a scripted desktop.
#include "dialogstod.h"
#include "editing/core/infotabell.h"
#include "editing/laggtill.h"
#include "editing/redigering.h"
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/visning.h"
#include "tangenter.h"
#include "testhjalp.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QTreeView>

namespace {

using Testhjalp::post;

// A stored record with the empty marker in all 17 fields.
Post alltTomt() {
    Post p = Testhjalp::allaTomma();
    // Ok leaves -1 in Aktiv of the stored record, so the expected record needs it too when whole
    // records are compared.
    p.Aktiv = -1;
    return p;
}

} // namespace

// Each test starts from an empty register and a new main window, and reaches the dialog mostly
// through the menu commands. The dialog is modal: the checks inside a lambda run while the command
// is still waiting for it, and the checks on the register run after the command has returned. A
// check that fails inside a lambda leaves just that lambda; medDialog then closes the dialog and
// the test goes on, already marked as failed.
class TestLaggtill : public QObject {
    Q_OBJECT

    std::unique_ptr<Variabler> v;
    // Stands in for the desktop: messages and printed pages are collected in it instead of being
    // shown, so a test can read them afterwards, and utskriftLyckas decides how a printout ends.
    std::unique_ptr<FalskPlattform> p;
    std::unique_ptr<Interface> huvud;

    // Chooses the add command in the main window's menu and runs gör on the dialog it opens. False
    // means that no Läggtill came up, and then gör has not run. A dialog that gör leaves open is
    // rejected, so a test that wants its record stored must click KnappOk itself.
    bool läggTill(const std::function<void(Läggtill &)> &gör) {
        return medDialog<Läggtill>([this] { Testhjalp::kommando(*huvud, "MnuAdd"); }, gör);
    }
    // As läggTill, for the edit command. That command works on the selected row, so call väljPlats
    // first; with nothing selected no dialog opens and the result is false.
    bool ändra(const std::function<void(Läggtill &)> &gör) {
        return medDialog<Läggtill>([this] { Testhjalp::kommando(*huvud, "MnuÄndra"); }, gör);
    }

private slots:
    // The main window is given the register and the desktop by reference, so both are made before
    // it. It must be exposed before a test goes on, since the focus checks need real, active
    // windows.
    void init() {
        v = std::make_unique<Variabler>();
        p = std::make_unique<FalskPlattform>();
        huvud = std::make_unique<Interface>(*v, *p, QStringLiteral("vikanto7"));
        huvud->show();
        QVERIFY(QTest::qWaitForWindowExposed(huvud.get()));
    }
    // The window goes first, while the desktop and the register it was built on still exist.
    void cleanup() {
        huvud.reset();
        p.reset();
        v.reset();
    }

    void untouchedOkAddsSeventeenMarkers() {
        // Starts from the value an edit leaves behind, so that the 0 checked below must have been
        // set by the add command.
        v->Redigerar = -1;
        const bool öppnad = läggTill([](Läggtill &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Lägg till..."));
            for (QLineEdit *r : d.Info)
                QCOMPARE(r->text(), QString());
            // The boxes are still empty here; the markers come with Ok. That is why the register
            // has 17 of them although no box was ever visited.
            d.KnappOk->click();
        });
        QVERIFY(öppnad);
        QCOMPARE(v->Redigerar, qint16(0));
        QCOMPARE(v->AntalPoster(), 1);
        QCOMPARE(v->PostLista.post(0), alltTomt());
        // Column 0 shows the surname and column 1 the first name, the opposite of boxes 0 and 1 in
        // the dialog.
        const QModelIndex rad = Testhjalp::lista(*huvud)->model()->index(0, 0);
        QCOMPARE(rad.data().toString(), QStringLiteral("-"));
        QCOMPARE(rad.siblingAtColumn(1).data().toString(), QStringLiteral("-"));
        QCOMPARE(p->meddelanden.size(), 0);
    }

    void typedContactGoesToItsFields() {
        // skriv sends each key to whatever has the focus, so the 16 tabs in one string carry the
        // typing through all 17 boxes. A box missing from the tab order, or out of place in it,
        // would shift every later value into the wrong field.
        QVERIFY(läggTill([](Läggtill &d) {
            QCOMPARE(QApplication::focusWidget(), d.Info[0]);
            // In reading order: first name, surname, nickname, identity number,
            // address, box, postcode, town, country, the telephones, e-mail,
            // home page and the two notes.
            skriv(d.Info[0], QStringLiteral("anna\tsvensson\tnisse\t19700101-1234\tstorgatan 1\t12\t"
                                            "123 45\tgöteborg\tsverige\t031-11\t031-22\t070-33\t031-44\t"
                                            "anna@example.se\twww.example.se\tförsta\tandra"));
            d.KnappOk->click();
        }));
        Post väntad;
        // Typed as "anna": the box makes the first letter a capital. The names, the address, the
        // town, the country and the notes get this, while the e-mail and home page below keep
        // their small letters.
        väntad.Förnamn = QStringLiteral("Anna");
        väntad.Efternamn = QStringLiteral("Svensson");
        väntad.Smeknamn = QStringLiteral("Nisse");
        väntad.Personnummer = QStringLiteral("19700101-1234");
        väntad.PostAdress = QStringLiteral("Storgatan 1");
        väntad.Box = QStringLiteral("12");
        väntad.Postnummer = QStringLiteral("123 45");
        väntad.Ort = QStringLiteral("Göteborg");
        väntad.Land = QStringLiteral("Sverige");
        väntad.Telhem = QStringLiteral("031-11");
        väntad.Telarbete = QStringLiteral("031-22");
        väntad.Mobil = QStringLiteral("070-33");
        väntad.Fax = QStringLiteral("031-44");
        väntad.Email = QStringLiteral("anna@example.se");
        väntad.Hemsida = QStringLiteral("www.example.se");
        väntad.Notering1 = QStringLiteral("Första");
        väntad.Notering2 = QStringLiteral("Andra");
        // Field by field, because väntad has no Aktiv set; that one is checked by itself
        // afterwards.
        for (Fält f : FilOrdning)
            QCOMPARE(v->PostLista.post(0).*f, väntad.*f);
        QCOMPARE(v->PostLista.post(0).Aktiv, qint16(-1));
    }

    void tabbingThroughAnEmptyBoxLeavesTheMarker() {
        QVERIFY(läggTill([](Läggtill &d) {
            // Leaving the empty box writes "-" into it, while the box that gets the focus stays
            // empty. Going back selects the marker, so the typing that follows replaces it: "eva"
            // gives "Eva" and not "-eva".
            QTest::keyClick(d.Info[0], Qt::Key_Tab);
            QCOMPARE(d.Info[0]->text(), QStringLiteral("-"));
            QCOMPARE(QApplication::focusWidget(), d.Info[1]);
            QCOMPARE(d.Info[1]->text(), QString());
            QTest::keyClick(d.Info[1], Qt::Key_Backtab);
            QCOMPARE(d.Info[0]->selectedText(), QStringLiteral("-"));
            skriv(d.Info[0], QStringLiteral("eva"));
            QCOMPARE(d.Info[0]->text(), QStringLiteral("Eva"));
            // Untouched boxes stay empty until "&Ok".
            QCOMPARE(d.Info[5]->text(), QString());
            d.KnappAvbryt->click();
        }));
        QCOMPARE(v->AntalPoster(), 0);
    }

    // The marker put into the box being left must not capitalise the box the
    // focus goes to, whose one-letter text came from the record.
    void leavingAnEmptyBoxLeavesTheNextBoxAlone() {
        // post takes the surname first: "x" ends up in box 1 and "Bo" in box 0.
        Post p = post(QStringLiteral("x"), QStringLiteral("Bo"));
        p.Smeknamn = QStringLiteral("b");
        v->PostLista.läsIn({p});
        huvud->väljPlats(0);
        QVERIFY(ändra([](Läggtill &d) {
            QCOMPARE(QApplication::focusWidget(), d.Info[0]);
            // One Backspace is enough to empty "Bo" because the text is selected when the dialog
            // opens. The Tab then leaves an empty box, which gets the marker.
            skriv(d.Info[0], QStringLiteral("\b\t"));
            QCOMPARE(d.Info[0]->text(), QStringLiteral("-"));
            QCOMPARE(QApplication::focusWidget(), d.Info[1]);
            QCOMPARE(d.Info[1]->text(), QStringLiteral("x"));
            // Tab has selected the text of the new box, which is what lets the single Backspace
            // below empty it.
            QCOMPARE(d.Info[1]->selectedText(), QStringLiteral("x"));
            // Clicking away from an emptied box does the same.
            skriv(d.Info[1], QStringLiteral("\b"));
            // The click moves the focus without a Tab key, so the marker has to come from losing
            // the focus and not from the key.
            QTest::mouseClick(d.Info[2], Qt::LeftButton, {}, QPoint(3, d.Info[2]->height() / 2));
            QCOMPARE(QApplication::focusWidget(), d.Info[2]);
            QCOMPARE(d.Info[1]->text(), QStringLiteral("-"));
            QCOMPARE(d.Info[2]->text(), QStringLiteral("b"));
            d.KnappOk->click();
        }));
        QCOMPARE(v->PostLista.post(0).Efternamn, QStringLiteral("-"));
        QCOMPARE(v->PostLista.post(0).Förnamn, QStringLiteral("-"));
        QCOMPARE(v->PostLista.post(0).Smeknamn, QStringLiteral("b"));
    }

    void escAndCancelChangeNothing() {
        v->PostLista.läsIn({post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        const Post före = v->PostLista.post(0);
        QVERIFY(läggTill([](Läggtill &d) {
            skriv(d.Info[0], QStringLiteral("ny"));
            QTest::keyClick(d.Info[0], Qt::Key_Escape);
            // Checked in here because medDialog rejects a dialog that is still open; afterwards
            // nobody could tell whether Esc had closed it.
            QVERIFY(!d.isVisible());
        }));
        huvud->väljPlats(0);
        QVERIFY(ändra([](Läggtill &d) {
            d.Info[1]->setText(QStringLiteral("Annat"));
            d.KnappAvbryt->click();
        }));
        QCOMPARE(v->AntalPoster(), 1);
        // The number of slots as well as the number of records: a cancelled add must not leave an
        // empty slot behind.
        QCOMPARE(v->PostLista.antalPlatser(), 1);
        QCOMPARE(v->PostLista.post(0), före);
        QCOMPARE(Testhjalp::lista(*huvud)->model()->index(0, 0).data().toString(), QStringLiteral("Berg"));
    }

    void enterPressesNothing() {
        QVERIFY(läggTill([](Läggtill &d) {
            skriv(d.Info[0], QStringLiteral("x"));
            QTest::keyClick(d.Info[0], Qt::Key_Return);
            QVERIFY(d.isVisible());
            // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter in a
            // box would then click one of them. Both properties must be off on all three buttons,
            // or Enter in the middle of typing could store the record.
            for (QPushButton *b : {d.Skrivut, d.KnappOk, d.KnappAvbryt})
                QVERIFY(!b->isDefault() && !b->autoDefault());
            d.KnappOk->setFocus();
            // Even with the focus on Ok, Return does nothing, since a QPushButton answers Return
            // when it is default or autoDefault. Space and the mouse still press it.
            QTest::keyClick(d.KnappOk, Qt::Key_Return);
            QVERIFY(d.isVisible());
        }));
        QCOMPARE(v->AntalPoster(), 0);
    }

    void editKeepsSlotKeyAndCount() {
        v->PostLista.läsIn({post(QStringLiteral("Ahl"), QStringLiteral("Ada")),
                            post(QStringLiteral("Berg"), QStringLiteral("b")),
                            post(QStringLiteral("Cedergren"), QStringLiteral("Cia"))});
        huvud->väljPlats(1);
        QVERIFY(ändra([](Läggtill &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Ändra post..."));
            // A stored single lower-case letter is shown as it is.
            QCOMPARE(d.Info[0]->text(), QStringLiteral("b"));
            QCOMPARE(d.Info[1]->text(), QStringLiteral("Berg"));
            d.Info[1]->setText(QStringLiteral("Öberg"));
            d.Info[0]->setText(QStringLiteral("Bengt"));
            d.KnappOk->click();
        }));
        // The two variables tell what the dialog was opened for: -1 for an edit, with the slot in
        // RedigeraIndex, and 0 for an add.
        QCOMPARE(v->Redigerar, qint16(-1));
        QCOMPARE(v->RedigeraIndex, 1);
        QCOMPARE(v->AntalPoster(), 3);
        QCOMPARE(v->PostLista.antalPlatser(), 3);
        QCOMPARE(v->PostLista.post(1).Efternamn, QStringLiteral("Öberg"));
        QCOMPARE(v->PostLista.post(1).Förnamn, QStringLiteral("Bengt"));
        QCOMPARE(v->PostLista.post(0).Efternamn, QStringLiteral("Ahl"));
        QCOMPARE(v->PostLista.post(2).Efternamn, QStringLiteral("Cedergren"));
        // The row of A1 shows the new names and sorts after Z; the others are as they were.
        QAbstractItemModel *m = Testhjalp::lista(*huvud)->model();
        // The key is "A" and the slot number. The record stays in slot 1 and keeps A1, though its
        // row moves from 1 to 2: Ahl, Cedergren, Öberg.
        QCOMPARE(m->index(2, 0).data(RecordTable::NyckelRoll).toString(), QStringLiteral("A1"));
        QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("Öberg"));
        QCOMPARE(m->index(2, 1).data().toString(), QStringLiteral("Bengt"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Ahl"));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Cedergren"));
    }

    // A box never shortens what it was given: an untouched Ok stores every
    // field exactly as it was read, however long, line breaks and all.
    void untouchedOkKeepsEveryLoadedText_data() {
        // ruta is the index of a box. redigerbar tells whether the box can be typed in, or is
        // read-only because it cannot show the text whole.
        QTest::addColumn<int>("ruta");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("redigerbar");
        QTest::newRow("note of 1504") << 15 << QString(1504, QLatin1Char('n')) << true;
        // 40004 is more than the 32767 characters a QLineEdit holds by default, and 1504 above is
        // more than the 1000 of a note box. Both boxes must raise their limit before the text is
        // put in, or Ok would store a shortened field.
        QTest::newRow("town of 40004") << 7 << QString(40004, QLatin1Char('o')) << true;
        QTest::newRow("first name with a lone LF") << 0 << QStringLiteral("Anna\nLisa") << false;
        QTest::newRow("surname of 200000") << 1 << QString(200000, QLatin1Char('e')) << false;
        QTest::newRow("note of 5 MB line breaks") << 16 << QString(5 * 1024 * 1024, QLatin1Char('\n')) << false;
    }
    void untouchedOkKeepsEveryLoadedText() {
        QFETCH(int, ruta);
        QFETCH(QString, text);
        QFETCH(bool, redigerbar);
        Post frånFil = post(QStringLiteral("Dahl"), QStringLiteral("Eva"));
        // Rutor gives the field behind each box as a pointer to member, so one test body serves
        // any box.
        frånFil.*Infotabell::Rutor[size_t(ruta)].fält = text;
        v->PostLista.läsIn({frånFil});
        huvud->väljPlats(0);
        QVERIFY(ändra([&](Läggtill &d) {
            // A read-only box shows at most StörstaLängd + 1 characters of its text. What Ok
            // stores for it must therefore come from the record that was read, not from the box.
            QCOMPARE(d.Info[ruta]->isReadOnly(), !redigerbar);
            if (redigerbar)
                QCOMPARE(d.Info[ruta]->text(), text);
            else
                QVERIFY(d.Info[ruta]->text().size() <= Visning::StörstaLängd + 1);
            d.KnappOk->click();
        }));
        // The register holds -1 here after Ok, so the expected record gets it before the two are
        // compared whole.
        frånFil.Aktiv = -1;
        QCOMPARE(v->PostLista.post(0).*Infotabell::Rutor[size_t(ruta)].fält, text);
        QCOMPARE(v->PostLista.post(0), frånFil);
    }

    // The limit is on typing: a long loaded note takes no more, a new one stops at 1000.
    void theLimitIsOnTyping() {
        Post frånFil = post(QStringLiteral("Dahl"), QStringLiteral("Eva"));
        frånFil.Notering1 = QString(1504, QLatin1Char('n'));
        v->PostLista.läsIn({frånFil});
        huvud->väljPlats(0);
        QVERIFY(ändra([&](Läggtill &d) {
            d.Info[15]->setFocus();
            d.Info[15]->end(false);
            // The box already holds 1504 characters, over the 1000 that may be typed, so none of
            // the three keys goes in. Deleting still works and takes it to 1503, which Ok stores
            // without cutting it down to 1000.
            QTest::keyClicks(d.Info[15], QStringLiteral("xyz"));
            QCOMPARE(d.Info[15]->text(), frånFil.Notering1);
            d.Info[15]->backspace();
            QCOMPARE(d.Info[15]->text().size(), 1503);
            d.KnappOk->click();
        }));
        QCOMPARE(v->PostLista.post(0).Notering1, QString(1503, QLatin1Char('n')));
        QVERIFY(läggTill([&](Läggtill &d) {
            d.Info[16]->setText(QString(999, QLatin1Char('m')));
            d.Info[16]->setFocus();
            d.Info[16]->end(false);
            // From 999 characters there is room for the x alone; y and z are refused.
            QTest::keyClicks(d.Info[16], QStringLiteral("xyz"));
            QCOMPARE(d.Info[16]->text().size(), 1000);
            d.KnappAvbryt->click();
        }));
    }

    void emptyFieldsFromAFileOpenEmptyAndStoreMarkers() {
        // These fields are empty strings, not the marker "-". Ok turns each of the 16 into a
        // marker, and the surname stays as it was.
        Post frånFil; // 17 empty lines
        frånFil.Efternamn = QStringLiteral("Dahl");
        v->PostLista.läsIn({frånFil});
        huvud->väljPlats(0);
        QVERIFY(ändra([](Läggtill &d) {
            QCOMPARE(d.Info[1]->text(), QStringLiteral("Dahl"));
            for (int i = 0; i < 17; ++i)
                if (i != 1)
                    QCOMPARE(d.Info[i]->text(), QString());
            d.KnappOk->click();
        }));
        Post väntad = alltTomt();
        väntad.Efternamn = QStringLiteral("Dahl");
        QCOMPARE(v->PostLista.post(0), väntad);
    }

    void editFromAnotherWindowChangesThatRecord() {
        // RedigeraPost is given the index; the selected row does not matter.
        v->PostLista.läsIn(
            {post(QStringLiteral("Ahl"), QStringLiteral("Ada")), post(QStringLiteral("Berg"), QStringLiteral("Bo"))});
        huvud->väljPlats(0);
        // Calls RedigeraPost directly, since the menu command would take the selected row. Slot 0
        // is selected and slot 1 is edited, so a mix-up of the two would show in the nicknames
        // below.
        QVERIFY(medDialog<Läggtill>([this] { RedigeraPost(*p, *v, 1, huvud.get()); },
                                    [](Läggtill &d) {
                                        d.Info[2]->setText(QStringLiteral("Bosse"));
                                        d.KnappOk->click();
                                    }));
        QCOMPARE(v->PostLista.post(1).Smeknamn, QStringLiteral("Bosse"));
        QCOMPARE(v->PostLista.post(0).Smeknamn, QStringLiteral("-"));
    }

    void editWithNothingSelectedOnlyTellsSo() {
        // No dialog means no modal loop to run the timer in medDialog; its processEvents lets the
        // timer run and find nothing, so it cannot strike in a later test.
        const bool öppnad = ändra([](Läggtill &) {});
        QVERIFY(!öppnad);
        QCOMPARE(p->meddelandetexter(), QStringList{QStringLiteral("Du måste markera en post först")});
        QCOMPARE(p->meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(p->meddelanden[0].ikon, Plattform::Ikon::Information);
        QCOMPARE(p->meddelanden[0].knappar, Plattform::Knappar::Ok);
    }

    void noteBoxesHoldAThousandCharacters() {
        QVERIFY(läggTill([](Läggtill &d) {
            for (int i = 0; i < 17; ++i)
                QCOMPARE(d.Info[i]->maxLength(), i >= 15 ? 1000 : 32767);
            d.Info[15]->setFocus();
            // One key more than the box holds. The last x is dropped, and the tooltip is how the
            // user gets to know.
            QTest::keyClicks(d.Info[15], QString(1001, QLatin1Char('x')));
            QCOMPARE(d.Info[15]->text().size(), 1000);
            QCOMPARE(QToolTip::text(), QStringLiteral("Rutan rymmer högst 1000 tecken."));
            d.KnappOk->click();
        }));
        QCOMPARE(v->PostLista.post(0).Notering1.size(), 1000);
    }

    // A letter outside the code page becomes its nearest letter, typed or
    // pasted, and the box says so; what has no near letter, and a line
    // break, are turned down as a whole.
    void charactersTheFileCannotHoldBecomeTheirNearestOrAreTurnedDown() {
        QVERIFY(läggTill([](Läggtill &d) {
            // Both ë and € can be stored and stay as typed; the z becomes a capital because it is
            // the first letter. The tooltip tells of refusals and replacements alone.
            skriv(d.Info[0], QStringLiteral("zoë €"));
            QCOMPARE(d.Info[0]->text(), QStringLiteral("Zoë €"));
            skriv(d.Info[0], QStringLiteral("Ω"));
            QCOMPARE(d.Info[0]->text(), QStringLiteral("Zoë €"));
            QCOMPARE(QToolTip::text(), QStringLiteral("Tecknet \u201DΩ\u201D kan inte sparas i registret."));
            skriv(d.Info[0], QStringLiteral("ř"));
            QCOMPARE(d.Info[0]->text(), QStringLiteral("Zoë €r"));
            QCOMPARE(QToolTip::text(),
                     QStringLiteral("Tecknet \u201Dř\u201D kan inte sparas i registret och blev \u201Dr\u201D."));
            d.Info[1]->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("Łódź"));
            QTest::keyClick(d.Info[1], Qt::Key_V, Qt::ControlModifier);
            // Ł and ź are replaced while ó is kept. The tooltip names just the first character
            // that was changed, here Ł.
            QCOMPARE(d.Info[1]->text(), QStringLiteral("Lódz"));
            QCOMPARE(QToolTip::text(),
                     QStringLiteral("Tecknet \u201DŁ\u201D kan inte sparas i registret och blev \u201DL\u201D."));
            QApplication::clipboard()->setText(QStringLiteral("rad ett\nrad två"));
            QTest::keyClick(d.Info[1], Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(d.Info[1]->text(), QStringLiteral("Lódz"));
            QCOMPARE(QToolTip::text(), QStringLiteral("Radbrytningar kan inte sparas i registret."));
            // A paste with one character that has no near letter is turned down whole.
            QApplication::clipboard()->setText(QStringLiteral(" Wałęsa 😀"));
            QTest::keyClick(d.Info[1], Qt::Key_V, Qt::ControlModifier);
            // ł and ę have near letters, but the emoji has none, so not even the part before it is
            // put in. The emoji is two UTF-16 units, and the message has to quote both together.
            QCOMPARE(d.Info[1]->text(), QStringLiteral("Lódz"));
            QCOMPARE(QToolTip::text(), QStringLiteral("Tecknet \u201D😀\u201D kan inte sparas i registret."));
            d.KnappOk->click();
        }));
        QCOMPARE(v->PostLista.post(0).Förnamn, QStringLiteral("Zoë €r"));
        QCOMPARE(v->PostLista.post(0).Efternamn, QStringLiteral("Lódz"));
    }

    // The note under the identity number says what is wrong, is read with the
    // box by a screen reader, waits while a number is being typed, and never
    // stops Ok: the field is stored as typed.
    void identityNumberNoteInformsAndNeverStopsOk() {
        Post fel = post(QStringLiteral("Ek"), QStringLiteral("Per"));
        fel.Personnummer = QStringLiteral("811232-9876"); // 32 December
        v->PostLista.läsIn({fel});
        huvud->väljPlats(0);
        QVERIFY(ändra([](Läggtill &d) {
            QLineEdit *pnr = d.Info[3];
            QVERIFY(d.PersonnummerNot->isVisible());
            QCOMPARE(d.PersonnummerNot->text(), QStringLiteral("Datumet finns inte"));
            QCOMPARE(d.PersonnummerNot->accessibleName(), QStringLiteral("Datumet finns inte"));
            // The label is a separate widget, so a screen reader standing in the box would miss
            // it. The same text is therefore set as the description of the box, and has to be
            // cleared when the note goes away.
            QCOMPARE(pnr->accessibleDescription(), QStringLiteral("Datumet finns inte"));
            // Red, and within the frame below the box, not over it.
            QCOMPARE(d.PersonnummerNot->palette().color(QPalette::WindowText), QColor(176, 0, 0));
            // Positions are relative to the parent, so the comparison of the two geometries below
            // means something only when both have the same one.
            QCOMPARE(d.PersonnummerNot->parentWidget(), pnr->parentWidget());
            QVERIFY(d.PersonnummerNot->geometry().top() >= pnr->geometry().bottom());
            QVERIFY(d.PersonnummerNot->geometry().bottom() < d.Ram[0]->rect().bottom());
            // True when the current text fits the width of the label and is not clipped. It is
            // asked again after every change, as each message has its own length.
            const auto fårPlats = [&d] { return d.PersonnummerNot->sizeHint().width() <= d.PersonnummerNot->width(); };
            QVERIFY(fårPlats());

            pnr->setFocus();
            pnr->selectAll();
            // The date exists but the last digit is wrong. Doubling every other digit of 811218987
            // from the first, and adding the digits of the products, gives 7+1+2+2+2+8+9+8+5 = 44,
            // so the check digit is 6 and not 5. Backspace and 6 below put it right.
            skriv(pnr, QStringLiteral("811218-9875"));
            QCOMPARE(d.PersonnummerNot->text(), QStringLiteral("Kontrollsiffran stämmer inte"));
            QVERIFY(fårPlats());
            skriv(pnr, QStringLiteral("\b6"));
            QVERIFY(!d.PersonnummerNot->isVisible());
            QCOMPARE(pnr->accessibleDescription(), QString());
            // Half typed: no note until the box is left.
            skriv(pnr, QStringLiteral("\b\b\b"));
            QVERIFY(!d.PersonnummerNot->isVisible());
            QTest::keyClick(pnr, Qt::Key_Tab);
            QCOMPARE(d.PersonnummerNot->text(), QStringLiteral("Skrivs ÅÅMMDD-NNNN"));
            QVERIFY(d.PersonnummerNot->isVisible());
            QVERIFY(fårPlats());
            d.KnappOk->click();
        }));
        QCOMPARE(v->PostLista.post(0).Personnummer, QStringLiteral("811218-9"));
        QCOMPARE(p->meddelanden.size(), 0);
    }

    void deletedSlotIsReusedByTheNextAdd() {
        v->PostLista.läsIn({post(QStringLiteral("Ahl"), QStringLiteral("Ada")),
                            post(QStringLiteral("Berg"), QStringLiteral("Bo")),
                            post(QStringLiteral("Cedergren"), QStringLiteral("Cia"))});
        v->PostLista.taBort(1);
        QVERIFY(läggTill([](Läggtill &d) {
            d.Info[1]->setText(QStringLiteral("Ny"));
            d.KnappOk->click();
        }));
        QCOMPARE(v->PostLista.antalPlatser(), 3);
        QCOMPARE(v->PostLista.post(1).Efternamn, QStringLiteral("Ny"));
        // The reused slot must have a row in the list again, not just a record in the register.
        QCOMPARE(v->PostLista.radFörPlats(1) >= 0, true);
        // No slot is free any more, so this add makes a fourth one at the end.
        QVERIFY(läggTill([](Läggtill &d) { d.KnappOk->click(); }));
        QCOMPARE(v->PostLista.antalPlatser(), 4);
        QCOMPARE(v->AntalPoster(), 4);
    }

    // A record added among equal names stands in order at once: by the other
    // name (Bo among the Bergs, the Ahl among the Cias); one added beside
    // identical names stands by its slot, also in a slot freed before theirs.
    void anAddedRecordTakesItsPlaceAtOnce_data() {
        QTest::addColumn<int>("kolumn");
        QTest::addColumn<QString>("förnamn");
        QTest::addColumn<QString>("efternamn");
        // The new record gets slot 5 in both cases, and both give the same order of keys. By
        // surname: Berg Ada (A1), Berg Bo (A5), Berg Cia (A0). By first name: Ada (A1), Cia Ahl
        // (A5), Cia Berg (A0). The three Eva Lind come last either way.
        QTest::newRow("by surname") << 0 << QStringLiteral("Bo") << QStringLiteral("Berg");
        QTest::newRow("by first name") << 1 << QStringLiteral("Cia") << QStringLiteral("Ahl");
    }
    void anAddedRecordTakesItsPlaceAtOnce() {
        using namespace Qt::StringLiterals;
        QFETCH(int, kolumn);
        QFETCH(QString, förnamn);
        QFETCH(QString, efternamn);
        v->PostLista.läsIn({post(u"Berg"_s, u"Cia"_s), post(u"Berg"_s, u"Ada"_s), post(u"Lind"_s, u"Eva"_s),
                            post(u"Lind"_s, u"Eva"_s), post(u"Lind"_s, u"Eva"_s)});
        Testhjalp::sortera(*huvud, kolumn);
        // Takes the first name before the surname, as the boxes stand, while post takes them the
        // other way round.
        const auto lägg = [this](const QString &f, const QString &e) {
            QVERIFY(läggTill([&](Läggtill &d) {
                d.Info[0]->setText(f);
                d.Info[1]->setText(e);
                d.KnappOk->click();
            }));
        };
        const auto nycklar = [this] {
            QStringList ut;
            const QAbstractItemModel *m = Testhjalp::lista(*huvud)->model();
            for (int r = 0; r < m->rowCount(); ++r)
                ut << m->index(r, 0).data(RecordTable::NyckelRoll).toString();
            return ut;
        };
        lägg(förnamn, efternamn);
        QCOMPARE(nycklar(), (QStringList{u"A1"_s, u"A5"_s, u"A0"_s, u"A2"_s, u"A3"_s, u"A4"_s}));
        lägg(u"Eva"_s, u"Lind"_s);
        QCOMPARE(nycklar().mid(3), (QStringList{u"A2"_s, u"A3"_s, u"A4"_s, u"A6"_s}));
        // Frees a slot in the middle of the equal names. The next Eva Lind gets slot 3 and must
        // stand between A2 and A4; placed last among its equals it would come after A6.
        v->PostLista.taBort(3);
        lägg(u"Eva"_s, u"Lind"_s);
        QCOMPARE(v->AntalPoster(), 7);
        QCOMPARE(nycklar().mid(3), (QStringList{u"A2"_s, u"A3"_s, u"A4"_s, u"A6"_s}));
    }

    void aFullRegisterTakesNoRecord() {
        // Every slot is in use, so there is none to reuse and none to add. The user is told before
        // the dialog opens, and not after filling in 17 boxes.
        std::vector<Post> alla(RecordTable::MaxPlatser, post(QStringLiteral("X"), QStringLiteral("Y")));
        v->PostLista.läsIn(std::move(alla));
        const bool öppnad = läggTill([](Läggtill &d) { d.KnappOk->click(); });
        QVERIFY(!öppnad);
        QCOMPARE(p->meddelandetexter(), QStringList{Texter::RegistretFullt});
        QCOMPARE(v->AntalPoster(), RecordTable::MaxPlatser);
    }

    void printingFromTheDialogPrintsTheBoxesAsTheyStand() {
        QVERIFY(läggTill([this](Läggtill &d) {
            // Set without leaving the boxes, so no markers are written: the rest are empty when
            // the page is made. The "-" in the fax box was put there as text and is printed like
            // any other.
            d.Info[0]->setText(QStringLiteral("Per"));
            d.Info[12]->setText(QStringLiteral("-"));
            d.Skrivut->click();
            QVERIFY(d.isVisible());
            QCOMPARE(p->utskrifter.size(), 1);
            const QStringList rader = p->utskrifter[0];
            QCOMPARE(rader.size(), 15);
            // Empty boxes print empty: an empty nickname is an empty word.
            QCOMPARE(rader[0], QStringLiteral("Per  "));
            QCOMPARE(rader[1], QStringLiteral("Tel hem: "));
            QCOMPARE(rader[4], QStringLiteral("Fax: -"));
            // Printing reads the boxes and leaves them alone; the markers wait for Ok.
            QCOMPARE(d.Info[1]->text(), QString());
            p->utskriftLyckas = false;
            d.Skrivut->click();
            QVERIFY(d.isVisible());
            QCOMPARE(p->meddelandetexter(), QStringList{Testhjalp::UtskriftFel});
            d.KnappAvbryt->click();
        }));
        QCOMPARE(v->AntalPoster(), 0);
        // Asking for slot 0 of the empty register gives a default Post, which shows that printing
        // stored nothing.
        QCOMPARE(v->PostLista.post(0), Post{});
    }

    void geometryAndNames() {
        // Made directly and not opened, as sizes, names, flags and the focus chain can be read
        // without showing it.
        Läggtill d(*p, *v, huvud.get());
        QCOMPARE(d.size(), QSize(363, 400));
        QCOMPARE(d.Info[6]->objectName(), QStringLiteral("Info(6)"));
        QCOMPARE(d.Info[6]->geometry(), QRect(296, 24, 41, 19));
        QCOMPARE(d.Info[6]->parentWidget(), d.Ram[1]);
        QCOMPARE(d.Ram[1]->geometry(), QRect(8, 96, 345, 81));
        QCOMPARE(d.KnappAvbryt->geometry(), QRect(280, 368, 73, 25));
        QCOMPARE(d.KnappOk->text(), QStringLiteral("&Ok"));
        QCOMPARE(d.Skrivut->text(), QStringLiteral("&Skriv ut post"));
        QCOMPARE(d.Etikett[6]->text(), QStringLiteral("Pos&tnr"));
        // The buddy is what makes Alt+T, from the & in "Pos&tnr", move the focus to the postcode
        // box.
        QCOMPARE(d.Etikett[6]->buddy(), d.Info[6]);
        QVERIFY(!d.Etikett[15] && !d.Etikett[16]);
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Tab order: the boxes in reading order, then the buttons.
        QWidget *w = d.Info[0];
        for (int i = 1; i < 17; ++i) {
            w = w->nextInFocusChain();
            // The focus chain also holds widgets that Tab passes by, such as labels and frames.
            // They are skipped, so the check is of the order a user meets.
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w, static_cast<QWidget *>(d.Info[i]));
        }
    }
};

QTEST_MAIN(TestLaggtill)
#include "test_laggtill.moc"
