#pragma once

#include "register/variabler.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtGlobal>

class QWidget;

// How the stored settings look on screen: colours in the stored 32-bit form
// (0x00BBGGRR, or a system colour) and the list's font attributes.
namespace Utseende {

// The colour shown for a stored value; a system colour is taken from the
// application's palette.
QColor visadFärg(quint32 lagrad);
// The stored form of a chosen colour.
quint32 lagradFärg(const QColor &färg);

// Text and background colour of a list or text box.
void sättFärger(QWidget *w, quint32 text, quint32 bakgrund);

using Typsnitt = ::Typsnitt;
Typsnitt frånFont(const QFont &f);
// The attributes put on f in the order bold, italic, face, size,
// strikethrough, underline.
QFont påFont(QFont f, const Typsnitt &t);

} // namespace Utseende
