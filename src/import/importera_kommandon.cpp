/*
 * Runs the import dialog modally over huvud and returns once it closes.
 */
#include "mainwindow/kommandon.h"

#include "import/importera.h"
#include "mainwindow/interface.h"

void MnuImportera_Click(Interface &huvud) {
    Importera dialog(huvud, &huvud);
    dialog.exec();
}
