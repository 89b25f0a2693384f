#include "kommandon.h"
#include "interface.h"

// Not built yet: letters, e-mail and home page.
void MnuBrevmall_Click(Interface &) {}
void MnuSkickaEmail_Click(Interface &) {}
void MnuVisaHemsida_Click(Interface &) {}
