// The birthday window over the main window: its lines, the days box, opening
// a record, and the calendar export through the scripted desktop.
#include "editing/laggtill.h"
#include "fodelsedagar/fodelsedagar.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Testhjalp::iDialog;

// Drives the birthday window as a user would, above a main window filled with a small register and
// with a fixed today. Answers to file pickers and message boxes are queued on the test platform
// before the click that asks for them, and the questions asked are read back afterwards. Lines are
// compared as whole texts, a record is edited in its real dialog, and exports are read from a
// temporary folder. The order of setup matters: environment, window, queued answers, click.
QString s(const char16_t *t) { return QString::fromUtf16(t); }

Post med(const char16_t *efternamn, const char16_t *förnamn, const char16_t *pnr) {
    Post p = Testhjalp::post(s(efternamn), s(förnamn));
    p.Personnummer = s(pnr);
    return p;
}

// Given to the window in place of the clock, so ages such as 2026 - 1986 = 40 hold whenever the
// tests run, and the 30 days cross into a new year.
const QDate Idag(2026, 12, 25);

// Builds a fresh register for the test that creates it, so an edit does not carry over to the
// next. The records are not loaded in date order, and the one with "-" as its number gives no
// line.
struct Miljö : Testhjalp::Huvudmiljö {
    Miljö() {
        v.PostLista.läsIn({med(u"Berg", u"Bo", u"901226-1237"), med(u"Svensson", u"Anna", u"861225-1234"),
                           med(u"Utan", u"Nummer", u"-"), med(u"Senare", u"Sara", u"850103-1234")});
        huvud.show();
    }
};

QStringList rader(const QListWidget *l) {
    QStringList ut;
    for (int i = 0; i < l->count(); ++i)
        ut << l->item(i)->text();
    return ut;
}

} // namespace

class TestFodelsedagarfonster : public QObject {
    Q_OBJECT

private slots:
    void linesTodayFirstAndBold() {
        // Locals are destroyed in reverse order, so the environment is declared before the window
        // that is given its platform, variables and main window, and outlives it.
        Miljö m;
        Födelsedagar f(m.p, m.v, m.huvud, Idag, &m.huvud);
        QCOMPARE(f.windowTitle(), s(u"Födelsedagar"));
        QCOMPARE(rader(f.Lista), (QStringList{s(u"25 dec  Svensson Anna  fyller 40 i dag"),
                                              s(u"26 dec  Berg Bo  fyller 36"), s(u"3 jan  Senare Sara  fyller 42")}));
        QVERIFY(f.Lista->item(0)->font().bold());
        QVERIFY(!f.Lista->item(1)->font().bold());
        QCOMPARE(f.Antal->text(), s(u"3 födelsedagar de närmaste 30 dagarna"));
        QCOMPARE(f.Dagar->value(), 30);
        QCOMPARE(f.DagarEtikett->buddy(), f.Dagar);
        QVERIFY(!f.Lista->accessibleName().isEmpty());

        // Fewer days, fewer lines; the days box never goes below one day.
        f.Dagar->setValue(2);
        QCOMPARE(f.Lista->count(), 2);
        f.Dagar->setValue(1);
        QCOMPARE(rader(f.Lista), QStringList{s(u"25 dec  Svensson Anna  fyller 40 i dag")});
        QCOMPARE(f.Antal->text(), s(u"1 födelsedag i dag"));
        // A spin box clamps a value to its range, so 0 becomes the minimum, 1.
        f.Dagar->setValue(0);
        QCOMPARE(f.Dagar->value(), 1);
    }

    // Enter on a line selects the record in the main list and opens it for
    // editing; a change made there shows in the list at once.
    void enterOpensTheRecord() {
        Miljö m;
        Födelsedagar f(m.p, m.v, m.huvud, Idag, &m.huvud);
        f.show();
        // Showing a window is asynchronous, so the test waits for it before giving the list focus
        // and sending the key.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Lista->setFocus();
        f.Lista->setCurrentRow(1);
        // The first function sets off the dialog and the second works in it; the result tells
        // whether the dialog came up.
        const bool öppnad = iDialog<Läggtill>([&] { QTest::keyClick(f.Lista, Qt::Key_Return); },
                                              [](Läggtill &d) {
                                                  QCOMPARE(d.windowTitle(), s(u"Ändra post..."));
                                                  QCOMPARE(d.Info[1]->text(), s(u"Berg"));
                                                  d.Info[1]->setText(s(u"Bergman"));
                                                  d.KnappOk->click();
                                              });
        QVERIFY(öppnad);
        // Row 1 of the birthday list is Berg, who is first in the register. Key A0 thus shows that
        // the line led back to its own record and not to the one with the same row number.
        QCOMPARE(m.huvud.valdNyckel(), std::optional<QString>(s(u"A0")));
        QCOMPARE(f.Lista->item(1)->text(), s(u"26 dec  Bergman Bo  fyller 36"));
        QCOMPARE(f.Lista->currentRow(), 1);
    }

    void exportWritesTheCalendar() {
        Miljö m;
        QTemporaryDir mapp;
        Födelsedagar f(m.p, m.v, m.huvud, Idag, &m.huvud);
        // A name typed without extension gets .ics.
        m.p.väljFil(mapp.filePath(s(u"kalender")));
        // click() runs the connected slot before it returns, so the file answer has to be queued
        // first and the written file can be read straight after.
        f.Exportera->click();
        const QByteArray ics = Testmiljo::läs(mapp.filePath(s(u"kalender.ics")));
        QCOMPARE(ics.count("BEGIN:VEVENT"), 3);
        QVERIFY(ics.contains("SUMMARY:Födelsedag: Anna Svensson\r\n"));
        QCOMPARE(m.p.filfrågor.size(), 1);
        QCOMPARE(m.p.filfrågor[0].startnamn, s(u"Födelsedagar.ics"));
        QCOMPARE(m.p.filfrågor[0].filter, s(u"iCalendar (*.ics)|*.ics"));
        QCOMPARE(f.Antal->text(), s(u"3 födelsedagar exporterades till kalender.ics"));

        // Replacing asks first; "Nej" leaves the file alone.
        QVERIFY(Testmiljo::skriv(mapp.filePath(s(u"kalender.ics")), "gammal"));
        m.p.väljFil(mapp.filePath(s(u"kalender.ics")));
        // Two questions come in turn: the picker returns a file that already exists, and then the
        // question about replacing it is answered with no.
        m.p.svara(Plattform::Svar::Nej);
        f.Exportera->click();
        QCOMPARE(Testmiljo::läs(mapp.filePath(s(u"kalender.ics"))), QByteArray("gammal"));
        QVERIFY(m.p.meddelanden.last().text.startsWith(s(u"Filen ")));
        QCOMPARE(m.p.oväntade, 0);
    }

    // The folder in the path is never created, so the write fails after a file has been chosen.
    // One message names the full path with the platform's separators, and no file appears there.
    void exportFailureSaysWhatToDo() {
        Miljö m;
        QTemporaryDir mapp;
        Födelsedagar f(m.p, m.v, m.huvud, Idag, &m.huvud);
        const QString fil = mapp.filePath(s(u"finns-inte/kalender.ics"));
        m.p.väljFil(fil);
        m.p.svara(Plattform::Svar::Ok);
        f.Exportera->click();
        QCOMPARE(m.p.meddelanden.size(), 1);
        QVERIFY(
            m.p.meddelanden[0].text.startsWith(s(u"Det gick inte att skriva filen ") + QDir::toNativeSeparators(fil)));
        QVERIFY(m.p.meddelanden[0].text.endsWith(s(u"och försök igen.")));
        QVERIFY(!QFile::exists(fil));
        QCOMPARE(m.p.oväntade, 0);
    }

    // The number has check digit 5 where its digits call for 6, so the register holds no birthday.
    // The export has to stop before the file picker: no file question, one message.
    void nothingToExportIsSaid() {
        Testhjalp::Huvudmiljö m;
        m.v.PostLista.läsIn({med(u"Utan", u"Nummer", u"811218-9875")});
        Födelsedagar f(m.p, m.v, m.huvud, Idag, &m.huvud);
        QCOMPARE(f.Lista->count(), 0);
        QCOMPARE(f.Antal->text(), s(u"Inga födelsedagar de närmaste 30 dagarna"));
        m.p.svara(Plattform::Svar::Ok);
        f.Exportera->click();
        QCOMPARE(m.p.filfrågor.size(), 0);
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, Fodelsedagstexter::IngaAttExportera);
    }

    // The menu item opens the window.
    void menuItemOpensTheWindow() {
        // No date is passed on this route, so the test checks the title, which does not depend on
        // the day, and leaves the lines alone.
        Miljö m;
        QVERIFY(iDialog<Födelsedagar>([&] { Testhjalp::kommando(m.huvud, "MnuFödelsedagar"); },
                                      [](Födelsedagar &f) { QCOMPARE(f.windowTitle(), s(u"Födelsedagar")); }));
        QCOMPARE(Testhjalp::åtgärd(m.huvud, "MnuFödelsedagar")->text(), s(u"&Födelsedagar..."));
    }
};

// The windows here are widgets, which need the full QApplication that this macro creates.
QTEST_MAIN(TestFodelsedagarfonster)
#include "test_fodelsedagarfonster.moc"
