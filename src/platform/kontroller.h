#pragma once

#include <QPixmap>
#include <QString>

class QPushButton;
class QWidget;

// The window layouts are drawn in twips (see register/twips.h); these place
// controls and windows by them.

// Places a control at this rectangle of its parent, in twips.
void placera(QWidget *kontroll, int vänster, int topp, int bredd, int höjd);

// A push button placed in twips, with a name and an access-key text. It is
// never the default button, so Enter in a box of its window presses nothing.
QPushButton *knapp(QWidget *förälder, const QString &namn, const QString &text, int vänster, int topp, int bredd,
                   int höjd = 375);

// Moves a window, frame included, to the middle of the screen that på stands
// on, or of the primary screen when på is null.
void centrera(QWidget *fönster, const QWidget *på);

// A PNG picture of the program's resources, read as PNG: a picture whose
// format is left to be found makes Qt load every image-format plugin it has
// to ask them, which the first window would wait for.
QPixmap pngBild(const QString &resurs);
