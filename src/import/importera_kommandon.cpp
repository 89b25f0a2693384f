#include "kommandon.h"
#include "interface.h"

// Not built yet: the import dialog.
void MnuImportera_Click(Interface &) {}
