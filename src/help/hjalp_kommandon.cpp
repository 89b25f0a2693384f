#include "hjalpform.h"
#include "interface.h"
#include "kommandon.h"

void MnuHjälpavsnitt_Click(Interface &huvud) {
    Hjälpform hjälp(huvud.windowIcon(), &huvud);
    hjälp.exec();
}
