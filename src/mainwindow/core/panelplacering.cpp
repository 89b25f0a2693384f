/*
 * Computes where the two panes and the splitter strip go, and where the grey bar stands while
 * dragged. PlaceraPaneler works on a copy of the earlier geometry, so a skipped size keeps its old
 * value.
 */
#include "mainwindow/core/panelplacering.h"

#include <cmath>

namespace Panelplacering {

Geometri PlaceraPaneler(float x, int W, int statusTopp, const Geometri &före) {
    Geometri g = före;
    // The right-hand limit comes second, so it wins in a window narrower than 3000.
    if (x < MinstaAvstånd)
        x = MinstaAvstånd;
    if (x > float(W - MinstaAvstånd))
        x = float(W - MinstaAvstånd);
    const int delning = int(std::lround(x));

    if (delning >= 0)
        g.ListCont.setWidth(delning);
    g.imgSplitter.moveLeft(delning);
    g.TextCont.moveLeft(delning + Mellanrum);
    // Measured from the list's actual width, which is the old one if delning was negative. With W
    // 9000 and x 200, the split is 1500 and this gives 7360.
    const int textBredd = W - (g.ListCont.width() + Avdrag);
    if (textBredd >= 0)
        g.TextCont.setWidth(textBredd);

    const int höjd = statusTopp - Topp;
    g.ListCont.moveTop(Topp);
    g.TextCont.moveTop(Topp);
    if (höjd >= 0) {
        g.ListCont.setHeight(höjd);
        g.TextCont.setHeight(höjd);
    }
    g.imgSplitter.moveTop(g.ListCont.top());
    g.imgSplitter.setHeight(g.ListCont.height());
    return g;
}

QRect gråRadVidTryck(const QRect &strip) {
    return QRect(strip.left(), strip.top(), strip.width() / Delare, strip.height() - Kortare);
}

int gråRadVänster(int stripVänster, int musX, int W) {
    // musX can be negative: a strip at 3120 with the mouse at -2700 gives 420, which is raised to
    // 500.
    const int önskad = stripVänster + musX;
    if (önskad < MinstaAvståndDrag)
        return MinstaAvståndDrag;
    if (önskad > W - MinstaAvståndDrag)
        return W - MinstaAvståndDrag;
    return önskad;
}

} // namespace Panelplacering
