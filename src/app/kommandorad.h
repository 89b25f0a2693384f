#pragma once

#include <QString>
#include <QStringList>

// The program's command line: "vikanto7 [FLAGGA] [--] [REGISTER]". The options
// are recognised only before the register's name, so a name with blanks that
// the shell split into words still opens whole; "--" ends the options.
namespace Kommandorad {

enum class Åtgärd {
    Starta,  // open the window, with the register in fil() when one was named
    Hjälp,   // print the usage to standard output and end with 0
    Version, // print the version to standard output and end with 0
    Fel,     // print the error and the usage to standard error and end with 2
};

struct Tolkning {
    Åtgärd åtgärd = Åtgärd::Starta;
    // The register's path: the words after the options, joined by single
    // blanks, with leading and trailing blanks removed. Empty when none.
    QString fil;
    // --post N: the record at this place of the register's file (1 = the
    // first) is selected and shown when the register opens; 0 when none is.
    // The desktop's search opens a hit so.
    int post = 0;
    // What to print for Hjälp, Version and Fel.
    QString text;
    // The program's exit status for Hjälp, Version and Fel.
    int slutkod = 0;
};

// argument as main receives them, the program's own name first.
Tolkning tolka(const QStringList &argument);

// "Vikanto7 1.0.0".
QString versionstext();
// The Swedish usage text.
QString hjälptext();

} // namespace Kommandorad
