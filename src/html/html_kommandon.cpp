#include "kommandon.h"
#include "interface.h"

// Not built yet: the HTML export.
void MnuSkapaHTML_Click(Interface &) {}
