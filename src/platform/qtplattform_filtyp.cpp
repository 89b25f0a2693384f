#include "qtplattform.h"

// Registering the register file type with the desktop.
void QtPlattform::registreraFiltyp(const QString &programSökväg, const QString &ändelse, const QString &visningstext,
                                   const QString &typnamn) {
    Q_UNUSED(programSökväg);
    Q_UNUSED(ändelse);
    Q_UNUSED(visningstext);
    Q_UNUSED(typnamn);
}
