#include "settings/utseende.h"

#include "settings/core/installningsvarden.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace Utseende {

namespace {

struct Systemroll {
    QPalette::ColorGroup grupp;
    QPalette::ColorRole roll;
};

// The desktop's colour indices and the palette colour that stands for each.
constexpr Systemroll Systemroller[Installningsvarden::StörstaSystemfärg + 1] = {
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight},     // 3 inactive title bar
    {QPalette::Active, QPalette::Window},          // 4 menu bar
    {QPalette::Active, QPalette::Base},            // 5 window background
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 title bar text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Inactive, QPalette::Window},        // 11 inactive border
    {QPalette::Active, QPalette::Mid},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::WindowText},    // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 tooltip background
    {QPalette::Active, QPalette::Window},          // 25 (unused)
    {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},       // 27 active title gradient
    {QPalette::Inactive, QPalette::Highlight},     // 28 inactive title gradient
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
};

} // namespace

QColor visadFärg(quint32 lagrad) {
    using namespace Installningsvarden;
    if (ärSystemfärg(lagrad)) {
        const int i = Systemfärgindex(lagrad);
        if (i <= StörstaSystemfärg)
            return QApplication::palette().color(Systemroller[i].grupp, Systemroller[i].roll);
        return QApplication::palette().color(QPalette::Text);
    }
    return QColor(int(lagrad & 0xFF), int((lagrad >> 8) & 0xFF), int((lagrad >> 16) & 0xFF));
}

quint32 lagradFärg(const QColor &färg) {
    const QColor rgb = färg.toRgb();
    return Installningsvarden::rgbFärg(rgb.red(), rgb.green(), rgb.blue());
}

void sättFärger(QWidget *w, quint32 text, quint32 bakgrund) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, visadFärg(text));
    pal.setColor(QPalette::Base, visadFärg(bakgrund));
    w->setPalette(pal);
}

Typsnitt frånFont(const QFont &f) {
    Typsnitt t;
    t.namn = f.family();
    t.storlek = f.pointSizeF() > 0 ? std::round(f.pointSizeF() * 10000.0) / 10000.0 : 8;
    t.fet = f.bold();
    t.kursiv = f.italic();
    t.genomstruken = f.strikeOut();
    t.understruken = f.underline();
    return t;
}

QFont påFont(QFont f, const Typsnitt &t) {
    f.setBold(t.fet);
    f.setItalic(t.kursiv);
    f.setFamily(t.namn);
    if (t.storlek > 0)
        f.setPointSizeF(t.storlek);
    f.setStrikeOut(t.genomstruken);
    f.setUnderline(t.understruken);
    return f;
}

} // namespace Utseende
