// The test support library is header-only; this file gives the target a source.
#include "falskplattform.h"
#include "testhjalp.h"
#include "testmiljo.h"
