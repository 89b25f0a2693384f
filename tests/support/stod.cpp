// The test support library is header-only; this file gives the target a source.
#include "falskplattform.h"
#include "testmiljo.h"
