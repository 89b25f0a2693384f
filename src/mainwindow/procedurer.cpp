#include "procedurer.h"

// Not built yet: comes with the edit dialog.
void MarkeraAllText() {}
void StorForstaBokstav() {}
void KopplaTextruta(QLineEdit *, bool, bool) {}
