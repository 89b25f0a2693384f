// The pane layout rule and the splitter drag between the list and the
// detail pane.
#include "falskplattform.h"
#include "mainwindow/core/panelplacering.h"
#include "mainwindow/interface.h"
#include "mainwindow/panelyta.h"
#include "register/twips.h"
#include "testhjalp.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

using namespace Panelplacering;

namespace {

// The geometry in twips before each layout, handed in so the rule has something to fall back on
// when a computed size is negative. The strip starts with a top of 0 and a height of 4785, unlike
// the panes, so a row expecting 420 and 2055 shows that it was lined up with them.
const Geometri Start = {QRect(0, 420, 3060, 2055), QRect(4815, 420, 1215, 2055), QRect(3120, 0, 135, 4785)};

// Sends the event straight to the widget, so x, in the widget's own pixels, may lie far outside it
// as in a real drag. A move names no button of its own; only `knappar` tells whether one is held.
void mus(QWidget *w, QEvent::Type typ, int x, Qt::MouseButtons knappar) {
    const QPointF p(x, 5);
    QMouseEvent e(typ, p, w->mapToGlobal(p), typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, knappar,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The first two tests check plain functions on twips; the other two drive live widgets, where 15
// twips make a pixel.
class TestPanelyta : public QObject {
    Q_OBJECT

private slots:
    // In the ordinary rows the list is as wide as the split, the text starts 40 twips after it and
    // ends 100 short of W: 6030 - 3120 - 140 = 2770. Heights are statusTopp - 420.
    void placering_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("statusTopp");
        QTest::addColumn<QRect>("lista");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("strip");
        QTest::newRow("startläget") << 3120.0f << 6030 << 2475 << QRect(0, 420, 3120, 2055)
                                    << QRect(3160, 420, 2770, 2055) << QRect(3120, 420, 135, 2055);
        QTest::newRow("700 ger 1500") << 700.0f << 6030 << 2475 << QRect(0, 420, 1500, 2055)
                                      << QRect(1540, 420, 4390, 2055) << QRect(1500, 420, 135, 2055);
        QTest::newRow("5200 i 6000 ger 4500") << 5200.0f << 6000 << 2475 << QRect(0, 420, 4500, 2055)
                                              << QRect(4540, 420, 1360, 2055) << QRect(4500, 420, 135, 2055);
        QTest::newRow("smalare än delningen plus 1500") << 3120.0f << 4000 << 2475 << QRect(0, 420, 2500, 2055)
                                                        << QRect(2540, 420, 1360, 2055) << QRect(2500, 420, 135, 2055);
        // The limits clash here: at least 1500 from the left, at most 2500 - 1500 = 1000. The
        // right-hand limit has to be applied last to give 1000.
        QTest::newRow("smalare än 3000: W - 1500 vinner")
            << 3120.0f << 2500 << 2475 << QRect(0, 420, 1000, 2055) << QRect(1040, 420, 1360, 2055)
            << QRect(1000, 420, 135, 2055);
        QTest::newRow("högre fönster") << 3120.0f << 6030 << 6000 << QRect(0, 420, 3120, 5580)
                                       << QRect(3160, 420, 2770, 5580) << QRect(3120, 420, 135, 5580);
        // Negative sizes are skipped: the controls keep what they had.
        QTest::newRow("smalare än 1500") << 3120.0f << 1000 << 2475 << QRect(0, 420, 3060, 2055)
                                         << QRect(-460, 420, 1215, 2055) << QRect(-500, 420, 135, 2055);
        // 300 - 420 is negative, so the heights stay while the widths are still laid out. The
        // strip gets the list's 2055, not its own old 4785.
        QTest::newRow("lägre än verktygsfältet") << 3120.0f << 6030 << 300 << QRect(0, 420, 3120, 2055)
                                                 << QRect(3160, 420, 2770, 2055) << QRect(3120, 420, 135, 2055);
        QTest::newRow("bråkdel avrundas") << 2000.4f << 6030 << 2475 << QRect(0, 420, 2000, 2055)
                                          << QRect(2040, 420, 3890, 2055) << QRect(2000, 420, 135, 2055);
    }
    void placering() {
        QFETCH(float, x);
        QFETCH(int, W);
        QFETCH(int, statusTopp);
        QFETCH(QRect, lista);
        QFETCH(QRect, text);
        QFETCH(QRect, strip);
        // The text's width follows from the list's width after any skipping. At W = 1000 the split
        // is -500, the list keeps 3060, and 1000 - (3060 + 140) is negative, so the text keeps
        // 1215 too.
        const Geometri g = PlaceraPaneler(x, W, statusTopp, Start);
        QCOMPARE(g.ListCont, lista);
        QCOMPARE(g.TextCont, text);
        QCOMPARE(g.imgSplitter, strip);
    }

    // The grey bar may go closer to the edges than the panes: 500 from the left and W - 500 on the
    // right. In the narrow window 900 - 500 = 400 wins over the left limit.
    void gra_raden_data() {
        QTest::addColumn<int>("musX");
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("vänster");
        QTest::newRow("inom gränserna") << 600 << 6000 << 3720;
        QTest::newRow("för långt åt vänster") << -3000 << 6000 << 500;
        QTest::newRow("precis 500") << -2620 << 6000 << 500;
        QTest::newRow("för långt åt höger") << 3000 << 6000 << 5500;
        QTest::newRow("smalt fönster: högra gränsen") << 0 << 900 << 400;
    }
    void gra_raden() {
        QFETCH(int, musX);
        QFETCH(int, W);
        QFETCH(int, vänster);
        QCOMPARE(gråRadVänster(3120, musX, W), vänster);
        // On a press the bar takes half the strip's width, 135 / 2 cut to 67, and 20 twips less
        // height. This doesn't depend on the row.
        QCOMPARE(gråRadVidTryck(QRect(3120, 420, 135, 2055)), QRect(3120, 420, 67, 2035));
    }

    void dra_delaren() {
        auto *lista = new QWidget;
        auto *text = new QWidget;
        Panelyta y(lista, text);
        y.resize(402, 137); // 6030 by 2055 twips
        // The limits use this width, not the widget's own 6030, so the split can reach 6000 - 1500
        // = 4500.
        y.sättFönsterbredd(6000);
        y.show();
        QVERIFY(QTest::qWaitForWindowExposed(&y));
        QCOMPARE(y.delning(), 3120);
        // Only the gap between the panes leaves the strip open to the mouse.
        QCOMPARE(y.childAt(tw(3120) + 1, 50), y.imgSplitter());
        // The strip is 135 twips wide, but the text pane covers it from 40 twips in.
        QVERIFY(y.childAt(tw(3120) - 2, 50) != y.imgSplitter());
        QVERIFY(y.childAt(tw(3160) + 1, 50) != y.imgSplitter());
        QCOMPARE(lista->geometry(), QRect(QPoint(0, 0), y.ListCont()->size()));

        mus(y.imgSplitter(), QEvent::MouseButtonPress, 1, Qt::LeftButton);
        QCOMPARE(y.FlyttarDelaren, qint16(-1));
        QVERIFY(y.picSplitter()->isVisible());
        QCOMPARE(y.gråRad(), QRect(3120, 420, 67, 2035));

        // The distance counts from the strip's left edge, not from the pressed point: 3120 + 140 *
        // 15 = 5220. This works because the strip stands still during the drag.
        mus(y.imgSplitter(), QEvent::MouseMove, 140, Qt::LeftButton); // 2100 twips to the right
        QCOMPARE(y.gråRad().left(), 5220);
        QCOMPARE(y.picSplitter()->x(), tw(5220));
        // The panes stay while the bar moves.
        QCOMPARE(y.delning(), 3120);

        // The release moves the panes, under their own tighter limit: the bar stood at 5220 but
        // the split stops at 4500.
        mus(y.imgSplitter(), QEvent::MouseButtonRelease, 140, Qt::NoButton);
        QCOMPARE(y.FlyttarDelaren, qint16(0));
        QVERIFY(!y.picSplitter()->isVisible());
        QCOMPARE(y.delning(), 4500);
        QCOMPARE(y.TextCont()->geometry(), QRect(tw(4540), 0, tw(1360), 137));
        QCOMPARE(text->size(), y.TextCont()->size());

        // A move without the button held does nothing.
        mus(y.imgSplitter(), QEvent::MouseMove, -200, Qt::NoButton);
        // The bar's last position remains after the release, so an unchanged 5220 shows that the
        // move was ignored.
        QCOMPARE(y.gråRad().left(), 5220);

        // Dragged far left, the bar stops at 500 and the panes at 1500.
        mus(y.imgSplitter(), QEvent::MouseButtonPress, 1, Qt::LeftButton);
        // The strip now stands at 4500, so -400 pixels gives 4500 - 6000 = -1500, well past both
        // left limits.
        mus(y.imgSplitter(), QEvent::MouseMove, -400, Qt::LeftButton);
        QCOMPARE(y.gråRad().left(), 500);
        mus(y.imgSplitter(), QEvent::MouseButtonRelease, -400, Qt::NoButton);
        QCOMPARE(y.delning(), 1500);
        QCOMPARE(y.ListCont()->width(), tw(1500));
    }

    void fonstret_foljer_storleken() {
        FalskPlattform p;
        Variabler v;
        Interface f(v, p, QStringLiteral("vikanto7"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const Panelyta *paneler = Testhjalp::del<Panelyta>(f, "Panelyta");
        // The width counted is that of the whole window with its frame, not just the client area.
        QCOMPARE(paneler->fönsterbredd(), tillTwips(f.frameGeometry().width()));
        QCOMPARE(paneler->delning(), 3120);

        f.resize(250, f.height()); // narrower than the split plus 1500
        // The resize may reach the panes only after events have run, so this waits for the new
        // width before the split is read.
        QTRY_COMPARE(paneler->fönsterbredd(), tillTwips(f.frameGeometry().width()));
        QCOMPARE(paneler->delning(), tillTwips(f.frameGeometry().width()) - 1500);
        // The narrowed split becomes the new position; widening the window doesn't bring back
        // 3120.
        const int smal = paneler->delning();

        f.resize(600, 400); // the split keeps its distance from the left
        QTRY_COMPARE(paneler->fönsterbredd(), tillTwips(f.frameGeometry().width()));
        QCOMPARE(paneler->delning(), smal);
        // Both panes and the strip reach down to the status bar at once.
        const int statusTopp = Testhjalp::del<QStatusBar>(f, "StatusBar")->mapTo(&f, QPoint(0, 0)).y();
        for (QWidget *w : {paneler->ListCont(), paneler->TextCont(), paneler->imgSplitter()})
            QCOMPARE(w->mapTo(&f, QPoint(0, w->height())).y(), statusTopp);
        // The filter box stands across the list's pane above the list, which fills the rest.
        QWidget *lista = Testhjalp::lista(f);
        QWidget *filter = Testhjalp::del<QWidget>(f, "Filter");
        QCOMPARE(filter->mapTo(paneler->ListCont(), QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(filter->width(), paneler->ListCont()->width());
        QCOMPARE(lista->width(), paneler->ListCont()->width());
        QVERIFY(lista->mapTo(paneler->ListCont(), QPoint(0, 0)).y() >= filter->height());
        QCOMPARE(lista->mapTo(paneler->ListCont(), QPoint(0, lista->height())).y(), paneler->ListCont()->height());
        QCOMPARE(Testhjalp::detaljer(f)->size(), paneler->TextCont()->size());
        // Worked out in twips and turned into pixels once at the end, since rounding each part
        // separately could differ by a pixel.
        QCOMPARE(paneler->TextCont()->width(),
                 tw(paneler->fönsterbredd() - (paneler->geometri().ListCont.width() + 140)));
    }
};

QTEST_MAIN(TestPanelyta)
#include "test_panelyta.moc"
