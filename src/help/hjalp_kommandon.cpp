#include "kommandon.h"
#include "interface.h"

// Not built yet: the help window.
void MnuHjälpavsnitt_Click(Interface &) {}
