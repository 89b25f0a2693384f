// The main window remembers itself between runs: the stored place put back
// on the real window and written when the program ends, and the first
// column following the list font.
#include "mainwindow/panelyta.h"
#include "register/twips.h"
#include "testhjalp.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QtTest>

namespace {

const QString Fönster = QStringLiteral("Vikanto7/Fönster/");

QString sl(const char *t) { return QString::fromUtf8(t); }

} // namespace

class TestFonsterlage : public QObject {
    Q_OBJECT

private slots:
    void kolumnenFoljerEttNyttTypsnitt() {
        // The settings dialog's font applied: the surname column widens and
        // narrows with it, in proportion.
        Testhjalp::Huvudmiljö m;
        m.v.ListaTypsnitt.storlek = 8;
        m.huvud.tillämpaUtseende();
        Testhjalp::lista(m.huvud)->header()->resizeSection(0, 100);
        m.v.ListaTypsnitt.storlek = 12;
        m.huvud.tillämpaUtseende();
        QCOMPARE(Testhjalp::lista(m.huvud)->header()->sectionSize(0), 150);
    }

    void fonstretAterstallsOchSparas() {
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
        m.p.svara(Plattform::Svar::Nej);
        QVERIFY(m.huvud.QueryUnload());
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Delning")), sl("2400"));
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Kolumn1")), sl("90"));
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Bredd")), sl("500"));
        QCOMPARE(m.p.inställningar.value(Fönster + sl("Maximerad")), sl("False"));
        // The fourteen keys of the settings stay as they are, beside the eight of the window.
        int inställningar = 0, fönster = 0;
        for (const QString &k : m.p.inställningar.keys()) {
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
        const QSize förut = m.huvud.size();
        QFont f = Testhjalp::lista(m.huvud)->font();
        f.setPointSizeF(12);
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
        auto lagra = [&m](const char *n, const QString &v) { m.p.inställningar.insert(Fönster + sl(n), v); };
        lagra("Vänster", QString::number(skärm.right() - 50));
        lagra("Topp", QStringLiteral("0"));
        lagra("Bredd", QString::number(skärm.width() * 2));
        lagra("Höjd", QString::number(skärm.height() * 2));
        lagra("Maximerad", QStringLiteral("True"));
        lagra("Kolumn1", QStringLiteral("ingen"));
        QFont f = Testhjalp::lista(m.huvud)->font();
        f.setPointSizeF(8);
        Testhjalp::lista(m.huvud)->setFont(f);
        m.huvud.återställLäge();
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
