#include "kommandon.h"

#include "interface.h"
#include "skapahtml.h"

void MnuSkapaHTML_Click(Interface &huvud) {
    SkapaHTML formulär(huvud);
    formulär.exec();
}
