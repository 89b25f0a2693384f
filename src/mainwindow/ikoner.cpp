#include "mainwindow/ikoner.h"

#include <QFile>

QIcon Ikon(const QString &temanamn, const QString &egetNamn) {
    const QString eget = QStringLiteral(":/ikoner/") + egetNamn + QStringLiteral(".png");
    QIcon reserv;
    if (QFile::exists(eget))
        reserv = QIcon(eget);
    if (temanamn.isEmpty())
        return reserv;
    return QIcon::fromTheme(temanamn, reserv);
}
