#pragma once

#include <QRect>

// The layout of the list pane, the detail pane and the splitter strip between
// them, in twips within the main window's client area. Both panes start below
// the toolbar and reach down to the status bar.
namespace Panelplacering {

constexpr int MinstaAvstånd = 1500;    // of the split from either edge, when the panes are placed
constexpr int MinstaAvståndDrag = 500; // the same for the grey bar while it is dragged
constexpr int Mellanrum = 40;          // between the list pane and the detail pane
constexpr int Avdrag = 140;            // list width plus this is taken off W for the detail pane
constexpr int Topp = 420;              // top of both panes: the toolbar's height
constexpr int Kortare = 20;            // the grey bar is this much shorter than the strip
constexpr int Delare = 2;              // the grey bar is the strip's width divided by this

constexpr int StartDelning = 3120;
constexpr int StripBredd = 135;

struct Geometri {
    QRect ListCont;
    QRect TextCont;
    QRect imgSplitter;
    bool operator==(const Geometri &) const = default;
};

// Places the panes for the wanted split position x in a window whose outer
// width is W and whose status bar starts at statusTopp. A step that would
// give a negative size is skipped, so that control keeps what it had in före.
Geometri PlaceraPaneler(float x, int W, int statusTopp, const Geometri &före);

// The grey bar when the strip is pressed.
QRect gråRadVidTryck(const QRect &strip);

// The grey bar's left while dragging: the strip's left plus the mouse's x
// within the strip, kept 500 from either edge.
int gråRadVänster(int stripVänster, int musX, int W);

} // namespace Panelplacering
