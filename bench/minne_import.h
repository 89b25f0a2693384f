#pragma once

#include <QString>

// Imports all of the register file into an empty register, closes the import
// window, undoes and redoes it, and prints the memory each step held.
int minneImport(const QString &fil);
