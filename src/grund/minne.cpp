#include "grund/minne.h"

// Any C library header defines __GLIBC__ when the library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void lämnaTillbakaMinne() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
