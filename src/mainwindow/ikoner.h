#pragma once

#include <QIcon>
#include <QString>

// A picture for a menu item or toolbar button: the desktop's icon theme when
// it has the icon, else the program's own picture of that name. The theme is
// asked when the picture is first drawn.
QIcon Ikon(const QString &temanamn, const QString &egetNamn);
