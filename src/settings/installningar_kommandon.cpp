#include "kommandon.h"
#include "interface.h"

// Not built yet beyond what start-up needs: the settings dialog and the
// appearance settings. Start-up reads the favourite register itself.
void MnuInställningar_Click(Interface &) {}
void LasInstallningar(Interface &huvud) {
    huvud.v.Favorit = huvud.p.läsInställning(QStringLiteral("Vikanto7"), QStringLiteral("Inställningar"),
                                             QStringLiteral("Favorit"), QString());
}
void SparaInstallningar(Interface &huvud) {
    huvud.p.sparaInställning(QStringLiteral("Vikanto7"), QStringLiteral("Inställningar"), QStringLiteral("Favorit"),
                             huvud.v.Favorit);
}
void RegistreraFiltyp(Plattform &plattform, const QString &programSökväg, const QString &ändelse,
                      const QString &visningstext, const QString &typnamn) {
    plattform.registreraFiltyp(programSökväg, ändelse, visningstext, typnamn);
}
