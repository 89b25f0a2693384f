#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QtGlobal>

class Interface;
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

struct Typsnitt {
    QString namn;
    double storlek = 8;
    bool fet = false;
    bool kursiv = false;
    bool genomstruken = false;
    bool understruken = false;
    bool operator==(const Typsnitt &) const = default;
};
Typsnitt frånFont(const QFont &f);
// The attributes put on f in the order bold, italic, face, size,
// strikethrough, underline.
QFont påFont(QFont f, const Typsnitt &t);

// The list's text and background colours and font.
void sättListansFärger(Interface &huvud, quint32 text, quint32 bakgrund);
void sättListansTypsnitt(Interface &huvud, const Typsnitt &t);
// The detail pane's colours and boldness; its face and size stay.
void sättDetaljfärger(Interface &huvud, quint32 text, quint32 bakgrund);
void sättDetaljFet(Interface &huvud, bool fet);

} // namespace Utseende
