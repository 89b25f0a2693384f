/*
 * Runs the search dialog modally over the main window and returns once it is closed.
 */
#include "mainwindow/kommandon.h"

#include "mainwindow/interface.h"
#include "search/sok.h"

void MnuSök_Click(Interface &huvud) {
    Sök dialog(huvud, &huvud);
    dialog.exec();
}
