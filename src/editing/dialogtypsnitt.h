#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

// The font of the editing windows: the program's dialog font, and where the
// system does not have that family (MS Sans Serif outside Windows), Liberation
// Sans, which has its widths, so that the labels fit beside their boxes.
inline QFont Dialogtypsnitt(QFont f) {
    if (!QFontDatabase::families().contains(f.family()))
        f.setFamilies({f.family(), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    return f;
}
