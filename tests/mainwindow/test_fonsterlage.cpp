// The main window remembers itself between runs: the stored texts read and
// written, kept on the screen, and put back on the real window.
#include "mainwindow/core/fonsterlage.h"
#include "mainwindow/panelyta.h"
#include "register/twips.h"
#include "testhjalp.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QtTest>

using Fonsterlage::Läge;

namespace {

// Checks the window's stored layout at three levels: the texts through a map standing in for the
// settings, the geometry and column arithmetic on plain numbers, and finally a real main window.
// The reader and writer take callbacks, so the first level needs no window. In the window tests
// the settings and the list font must be in place before the layout is restored, because the
// restoring reads both. This prefix leads the window's keys in the settings; the callbacks see the
// names without it.
const QString Fönster = QStringLiteral("Vikanto7/Fönster/");

QMap<QString, QString> skrivet(const Läge &l) {
    QMap<QString, QString> ut;
    Fonsterlage::skriv(l, [&ut](const QString &n, const QString &t) { ut.insert(n, t); });
    return ut;
}

// A key missing from the map gives an empty text, which is how a first start with nothing stored
// is played.
Läge läst(const QMap<QString, QString> &texter) {
    return Fonsterlage::läs([&texter](const QString &n) { return texter.value(n); });
}

QString sl(const char *t) { return QString::fromUtf8(t); }

} // namespace

class TestFonsterlage : public QObject {
    Q_OBJECT

private slots:
    void skrivsOchLasesTillbaka() {
        Läge l;
        // The negative left edge checks that the sign survives both writing and reading.
        l.ram = QRect(-20, 35, 900, 640);
        l.maximerad = true;
        l.delning = 4515;
        l.kolumn1 = 143;
        l.kolumn2 = 60;
        const auto texter = skrivet(l);
        QCOMPARE(texter, (QMap<QString, QString>{{sl("Vänster"), sl("-20")},
                                                 {sl("Topp"), sl("35")},
                                                 {sl("Bredd"), sl("900")},
                                                 {sl("Höjd"), sl("640")},
                                                 {sl("Maximerad"), sl("True")},
                                                 {sl("Delning"), sl("4515")},
                                                 {sl("Kolumn1"), sl("143")},
                                                 {sl("Kolumn2"), sl("60")}}));
        QCOMPARE(läst(texter), l);
        // Nothing stored: every part at its first-start value.
        QCOMPARE(läst({}), Läge());
    }

    // Each row spoils a single text in an otherwise complete layout, so the test shows both that
    // the text is rejected and how far the damage spreads.
    void olasbaraTexterIgnoreras_data() {
        QTest::addColumn<QString>("nyckel");
        QTest::addColumn<QString>("text");
        QTest::newRow("width not a number") << sl("Bredd") << sl("stor");
        QTest::newRow("height with a unit") << sl("Höjd") << sl("640px");
        QTest::newRow("left as a decimal") << sl("Vänster") << sl("1.5");
        // Digits only, but beyond the range of a 32-bit int.
        QTest::newRow("top too far") << sl("Topp") << sl("99999999999");
        QTest::newRow("width too small") << sl("Bredd") << sl("3");
        QTest::newRow("negative height") << sl("Höjd") << sl("-640");
        QTest::newRow("split not a number") << sl("Delning") << sl("mitten");
        QTest::newRow("negative split") << sl("Delning") << sl("-1");
        QTest::newRow("column with hex") << sl("Kolumn1") << sl("0x40");
        QTest::newRow("column too narrow") << sl("Kolumn2") << sl("2");
        // These are digits in Unicode, yet they are not accepted as a number here.
        QTest::newRow("arabic digits") << sl("Kolumn1") << sl("١٢٠");
        QTest::newRow("maximised as a word") << sl("Maximerad") << sl("ja");
    }
    void olasbaraTexterIgnoreras() {
        QFETCH(QString, nyckel);
        QFETCH(QString, text);
        // Every part is given a value, and maximised is true, so that a fall back to nothing or to
        // false can be seen for whichever key is spoiled.
        Läge hel;
        hel.ram = QRect(10, 20, 700, 500);
        hel.maximerad = true;
        hel.delning = 3000;
        hel.kolumn1 = 100;
        hel.kolumn2 = 80;
        auto texter = skrivet(hel);
        texter[nyckel] = text;
        const Läge l = läst(texter);
        // Only the part the key belongs to falls back; the four of the frame together.
        Läge väntat = hel;
        if (nyckel == u"Vänster" || nyckel == u"Topp" || nyckel == u"Bredd" || nyckel == u"Höjd")
            väntat.ram.reset();
        else if (nyckel == u"Delning")
            väntat.delning.reset();
        else if (nyckel == u"Kolumn1")
            väntat.kolumn1.reset();
        else if (nyckel == u"Kolumn2")
            väntat.kolumn2.reset();
        else
            väntat.maximerad = false;
        QCOMPARE(l, väntat);
    }

    void klamsTillSkarmen_data() {
        QTest::addColumn<QRect>("ram");
        QTest::addColumn<QRect>("skärm");
        QTest::addColumn<QRect>("väntad");
        const QRect skärm(0, 0, 1280, 1024);
        QTest::newRow("fits as it is") << QRect(100, 50, 800, 600) << skärm << QRect(100, 50, 800, 600);
        // The frame's 8 by 32 pixels come off the screen first: 1280 - 8 = 1272 and 1024 - 32 =
        // 992 are left for the client area.
        QTest::newRow("larger than the screen") << QRect(0, 0, 1920, 1200) << skärm << QRect(0, 0, 1272, 992);
        // The size is kept and the window moved in until its frame touches the edges: 1280 - 8 -
        // 800 = 472 and 1024 - 32 - 600 = 392.
        QTest::newRow("off the right and bottom") << QRect(1200, 900, 800, 600) << skärm
                                                  << QRect(472, 392, 800, 600);
        QTest::newRow("off the left and top") << QRect(-500, -300, 800, 600) << skärm << QRect(0, 0, 800, 600);
        // The second screen spans 1280 to 2304 across, so the left edge stops at 2304 - 8 - 800 =
        // 1496. The top may go down to 768 - 32 - 600 = 136, so 100 stands.
        QTest::newRow("a second screen to the right") << QRect(2000, 100, 800, 600) << QRect(1280, 0, 1024, 768)
                                                      << QRect(1496, 100, 800, 600);
        // The left edge is held to the screen's own left, 1280, not to zero.
        QTest::newRow("moved onto that screen") << QRect(100, 100, 800, 600) << QRect(1280, 0, 1024, 768)
                                                << QRect(1280, 100, 800, 600);
        // The top moves to 28, where the free area begins, so the title bar does not end up under
        // the panel.
        QTest::newRow("free area below a panel") << QRect(0, 0, 800, 600) << QRect(0, 28, 1280, 996)
                                                 << QRect(0, 28, 800, 600);
        // Both sides are raised to 100 while the position stays.
        QTest::newRow("tiny size grows to the least") << QRect(10, 10, 20, 20) << skärm << QRect(10, 10, 100, 100);
    }
    void klamsTillSkarmen() {
        QFETCH(QRect, ram);
        QFETCH(QRect, skärm);
        QFETCH(QRect, väntad);
        // The frame adds 8 by 32 pixels around the client size.
        const QRect r = Fonsterlage::klämd(ram, QSize(8, 32), skärm);
        QCOMPARE(r, väntad);
        // Whatever the row expects, the window with its frame must share some area with the
        // screen.
        QVERIFY(QRect(r.topLeft(), r.size() + QSize(8, 32)).intersects(skärm));
    }

    void kolumnenFoljerEttNyttTypsnitt() {
        // The settings dialog's font applied: the surname column widens and
        // narrows with it, in proportion.
        QCOMPARE(Fonsterlage::breddEfterTypsnitt(80, 8, 12), 120);
        QCOMPARE(Fonsterlage::breddEfterTypsnitt(120, 12, 8), 80);
        QCOMPARE(Fonsterlage::breddEfterTypsnitt(80, 8, 8), 80);
        // 20 * 1 / 12 is below two pixels, so the least column width takes over and the column can
        // still be seen and grabbed.
        QCOMPARE(Fonsterlage::breddEfterTypsnitt(20, 12, 1), Fonsterlage::MinstaKolumn);
        // An old size of zero gives no proportion to scale by, so the width is returned unchanged.
        QCOMPARE(Fonsterlage::breddEfterTypsnitt(80, 0, 12), 80);
        Testhjalp::Huvudmiljö m;
        m.v.ListaTypsnitt.storlek = 8;
        // Applying 8 points first sets the size that the next change is measured from. The column
        // is resized only after this, since applying a font can itself change the width.
        m.huvud.tillämpaUtseende();
        Testhjalp::lista(m.huvud)->header()->resizeSection(0, 100);
        m.v.ListaTypsnitt.storlek = 12;
        m.huvud.tillämpaUtseende();
        // 100 * 12 / 8 = 150: the width the column has now is scaled, not its starting width.
        QCOMPARE(Testhjalp::lista(m.huvud)->header()->sectionSize(0), 150);
    }

    void forstaKolumnenVaxerMedTypsnittet() {
        QCOMPARE(Fonsterlage::förstaKolumnensBredd(80, 8), 80);
        QCOMPARE(Fonsterlage::förstaKolumnensBredd(80, 12), 120);
        // Fractions of a point count: 80 * 10.5 / 8 = 105.
        QCOMPARE(Fonsterlage::förstaKolumnensBredd(80, 10.5), 105);
        // A smaller font keeps the width made for 8 points.
        QCOMPARE(Fonsterlage::förstaKolumnensBredd(80, 6), 80);
        // Qt reports a point size of -1 for a font set in pixels; the base width is then used as
        // it is.
        QCOMPARE(Fonsterlage::förstaKolumnensBredd(80, -1), 80);
    }

    // The real window: stored values put back, and written when the program ends.
    void fonstretAterstallsOchSparas() {
        // Positions are stored relative to the free area of the actual screen, so that the
        // clamping leaves them alone wherever the test runs.
        const QRect skärm = QGuiApplication::primaryScreen()->availableGeometry();
        Testhjalp::Huvudmiljö m;
        auto lagra = [&m](const char *n, int v) { m.p.inställningar.insert(Fönster + sl(n), QString::number(v)); };
        lagra("Vänster", skärm.left() + 30);
        lagra("Topp", skärm.top() + 20);
        lagra("Bredd", 500);
        lagra("Höjd", 300);
        lagra("Delning", 3600);
        lagra("Kolumn1", 111);
        lagra("Kolumn2", 77);
        m.huvud.återställLäge();
        m.huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.huvud));
        QCOMPARE(m.huvud.size(), QSize(500, 300));
        QCOMPARE(m.huvud.pos(), skärm.topLeft() + QPoint(30, 20));
        QCOMPARE(Testhjalp::del<Panelyta>(m.huvud, "Panelyta")->delning(), 3600);
        QCOMPARE(Testhjalp::lista(m.huvud)->header()->sectionSize(0), 111);
        QVERIFY(!m.huvud.isMaximized());

        // The user moves the split and a column; quitting with "Nej" writes both.
        Testhjalp::del<Panelyta>(m.huvud, "Panelyta")->PlaceraPaneler(2400);
        Testhjalp::lista(m.huvud)->header()->resizeSection(0, 90);
        const auto settings = m.p.inställningar;
        // "Nej" declines saving the register; the layout is written all the same.
        m.p.svara(Plattform::Svar::Nej);
        QVERIFY(m.huvud.QueryUnload());
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Delning")), sl("2400"));
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Kolumn1")), sl("90"));
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Bredd")), sl("500"));
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Maximerad")), sl("False"));
        // The fourteen keys of the settings stay as they are, beside the eight of the window.
        int inställningar = 0, fönster = 0;
        for (const QString &k : m.p.inställningar.keys()) {
            // The comparison adds one for each key that has the prefix and zero for the others.
            inställningar += k.startsWith(QStringLiteral("Vikanto7/Inställningar/"));
            fönster += k.startsWith(Fönster);
        }
        QCOMPARE(inställningar, 14);
        QCOMPARE(fönster, 8);
    }

    void forstaStartenOchStortTypsnitt() {
        // Nothing stored: the layout's sizes; a 12-point list font widens the
        // first column by half.
        Testhjalp::Huvudmiljö m;
        // Taken before restoring, as the size that must be left untouched when nothing is stored.
        const QSize förut = m.huvud.size();
        QFont f = Testhjalp::lista(m.huvud)->font();
        f.setPointSizeF(12);
        // The font goes straight on to the list, without the settings being applied, so the width
        // checked below comes from the restoring alone.
        Testhjalp::lista(m.huvud)->setFont(f);
        m.huvud.återställLäge();
        QCOMPARE(m.huvud.size(), förut);
        QCOMPARE(Testhjalp::lista(m.huvud)->header()->sectionSize(0), tw(1200) * 12 / 8);
        QCOMPARE(Testhjalp::del<Panelyta>(m.huvud, "Panelyta")->delning(), 3120);
        // The last column fills the list; the divider between the two can be dragged.
        QVERIFY(Testhjalp::lista(m.huvud)->header()->stretchLastSection());
        QCOMPARE(Testhjalp::lista(m.huvud)->header()->sectionResizeMode(0), QHeaderView::Interactive);
    }

    void forStortForSkarmenOchMaximerat() {
        const QRect skärm = QGuiApplication::primaryScreen()->availableGeometry();
        Testhjalp::Huvudmiljö m;
        // Takes texts rather than numbers, so that words can be stored too.
        auto lagra = [&m](const char *n, const QString &v) { m.p.inställningar.insert(Fönster + sl(n), v); };
        // Only 50 pixels from the right edge, and below twice the screen's width and height: both
        // the position and the size have to be corrected.
        lagra("Vänster", QString::number(skärm.right() - 50));
        lagra("Topp", QStringLiteral("0"));
        lagra("Bredd", QString::number(skärm.width() * 2));
        lagra("Höjd", QString::number(skärm.height() * 2));
        lagra("Maximerad", QStringLiteral("True"));
        lagra("Kolumn1", QStringLiteral("ingen"));
        QFont f = Testhjalp::lista(m.huvud)->font();
        // At 8 points the first column's width is not scaled, so the fallback can be compared with
        // the plain starting width.
        f.setPointSizeF(8);
        Testhjalp::lista(m.huvud)->setFont(f);
        m.huvud.återställLäge();
        // The state is set by the restoring itself; the window has not been shown.
        QVERIFY(m.huvud.windowState() & Qt::WindowMaximized);
        // The normal size under the maximised one is on the screen.
        QVERIFY(m.huvud.width() <= skärm.width() && m.huvud.height() <= skärm.height());
        QVERIFY(skärm.contains(m.huvud.pos()));
        // An unreadable width: the starting width.
        QCOMPARE(Testhjalp::lista(m.huvud)->header()->sectionSize(0), tw(1200));
    }
};

QTEST_MAIN(TestFonsterlage)
#include "test_fonsterlage.moc"
