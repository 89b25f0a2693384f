#include "qtplattform.h"

// Printing one page on the default printer.
bool QtPlattform::skrivUtSida(const QStringList &rader, QString *fel) {
    Q_UNUSED(rader);
    if (fel)
        *fel = QStringLiteral("ingen skrivare");
    return false;
}
