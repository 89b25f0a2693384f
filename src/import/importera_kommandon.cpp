#include "kommandon.h"

#include "importera.h"
#include "interface.h"

void MnuImportera_Click(Interface &huvud) {
    Importera dialog(huvud, &huvud);
    dialog.exec();
}
