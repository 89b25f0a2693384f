#include "html/modfolderbrowse.h"

#include "platform/plattform.h"

#include <QDir>

QString ValjMapp(Plattform &plattform, QWidget *ägare, const QString &titel) {
    const QString mapp = plattform.mappDialog(ägare, titel);
    // A root folder keeps its trailing separator ("C:\", "/"), as the shell gives it.
    return QDir::toNativeSeparators(mapp);
}
