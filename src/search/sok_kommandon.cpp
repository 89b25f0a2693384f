#include "kommandon.h"
#include "interface.h"

// Not built yet: the search dialog.
void MnuSök_Click(Interface &) {}
