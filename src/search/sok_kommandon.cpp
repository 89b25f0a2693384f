#include "kommandon.h"

#include "interface.h"
#include "sok.h"

void MnuSök_Click(Interface &huvud) {
    Sök dialog(huvud, &huvud);
    dialog.exec();
}
