#include "kommandon.h"
#include "interface.h"

// Not built yet: the edit dialog, delete, printing and the details window.
#include "redigering.h"

void MnuAdd_Click(Interface &) {}
void MnuÄndra_Click(Interface &) {}
void MnuTabort_Click(Interface &) {}
void MnuSkrivut_Click(Interface &) {}
void RedigeraPost(Interface &, qint32, QWidget *) {}
void SkrivUtPost(Plattform &, QWidget *, const Post &) {}
void VisaUppgifter(Plattform &, QWidget *, const Post &) {}
