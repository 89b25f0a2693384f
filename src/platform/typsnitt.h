#pragma once

#include <QFont>
#include <thread>

// The dialog face the window layouts are drawn for, MS Sans Serif 8.25; where
// the desktop lacks it, Liberation Sans, which has its widths, so that every
// caption fits the place it is given.
QFont Dialogtypsnitt();

// The fixed-pitch face of the detail pane and the hit lists, Courier New 8.25,
// or its metric twin Liberation Mono, so that the columns line up.
QFont Fastbreddstypsnitt();

// Reads the desktop's font configuration (fontconfig's files and caches) on a
// thread of its own, started before the program connects to the display, so
// that the first text the main window lays out finds it read: reading it
// takes several milliseconds of the start, and connecting to the display,
// which needs no fonts, takes longer. Where fonts are not configured through
// fontconfig (Windows), it does nothing.
class Typsnittsinläsning {
public:
    Typsnittsinläsning();
    ~Typsnittsinläsning();
    Typsnittsinläsning(const Typsnittsinläsning &) = delete;
    Typsnittsinläsning &operator=(const Typsnittsinläsning &) = delete;

    // Waits until the configuration is read.
    void vänta();

private:
    std::thread m_tråd;
};
