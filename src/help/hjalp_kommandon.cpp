/*
 * Runs the help window modally over the main window, reusing its icon.
 */
#include "help/hjalpform.h"
#include "mainwindow/interface.h"
#include "mainwindow/kommandon.h"

void MnuHjälpavsnitt_Click(Interface &huvud) {
    Hjälpform hjälp(huvud.windowIcon(), &huvud);
    hjälp.exec();
}
