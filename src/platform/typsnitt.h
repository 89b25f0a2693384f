#pragma once

#include <QFont>

// The dialog face the window layouts are drawn for, MS Sans Serif 8.25; where
// the desktop lacks it, Liberation Sans, which has its widths, so that every
// caption fits the place it is given.
QFont Dialogtypsnitt();

// The fixed-pitch face of the detail pane and the hit lists, Courier New 8.25,
// or its metric twin Liberation Mono, so that the columns line up.
QFont Fastbreddstypsnitt();
