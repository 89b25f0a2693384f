#pragma once

// Gives the memory the heap holds free back to the system, after a large
// free (an import window closed, a big undo or redo): glibc's malloc keeps
// freed memory for the process otherwise, so that a register once imported
// would keep its peak for the rest of the run. Does nothing where the C
// library has no such call.
void lämnaTillbakaMinne();
