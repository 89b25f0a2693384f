#pragma once

#include <QString>

class Interface;
class Plattform;

// The commands that the main window's menus, shortcuts and toolbar start and
// whose windows live in their own folders. Each is defined beside its window.

// src/editing
void MnuAdd_Click(Interface &huvud);
void MnuÄndra_Click(Interface &huvud);
void MnuTabort_Click(Interface &huvud);
void MnuSkrivut_Click(Interface &huvud);

// src/search
void MnuSök_Click(Interface &huvud);

// src/import
void MnuImportera_Click(Interface &huvud);

// src/html
void MnuSkapaHTML_Click(Interface &huvud);

// src/letters
void MnuBrevmall_Click(Interface &huvud);
void MnuSkickaEmail_Click(Interface &huvud);
void MnuVisaHemsida_Click(Interface &huvud);

// src/help
void MnuHjälpavsnitt_Click(Interface &huvud);
void MnuOm_Click(Interface &huvud);

// src/settings
void MnuInställningar_Click(Interface &huvud);
// Reads the store once at start and applies it to the list, the detail pane and the globals.
void LasInstallningar(Interface &huvud);
// Writes the live values once at the end.
void SparaInstallningar(Interface &huvud);
// Registers ".rgr" with the desktop at every start; failures are ignored.
void RegistreraFiltyp(Plattform &plattform, const QString &programSökväg, const QString &ändelse,
                      const QString &visningstext, const QString &typnamn);
