/*
 * Shows the HTML export dialog modally and returns once it closes.
 */
#include "mainwindow/kommandon.h"

#include "mainwindow/interface.h"
#include "html/skapahtml.h"

void MnuSkapaHTML_Click(Interface &huvud) {
    SkapaHTML formulär(huvud);
    formulär.exec();
}
