/*
 * Turns the main window's layout into texts and back, and fits sizes to the screen and the list
 * font. läs and skriv reach the storage only through the functions they are given. A number out of
 * bounds is read as no value instead of being moved to the nearest bound, while klämd and
 * breddEfterTypsnitt do clamp.
 */
#include "mainwindow/core/fonsterlage.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace Fonsterlage {

namespace {

// Both läs and skriv use these key names, so a changed one leaves an earlier saved value unread.
const QString Vänster = QStringLiteral("Vänster");
const QString Topp = QStringLiteral("Topp");
const QString Bredd = QStringLiteral("Bredd");
const QString Höjd = QStringLiteral("Höjd");
const QString Maximerad = QStringLiteral("Maximerad");
const QString Delning = QStringLiteral("Delning");
const QString Kolumn1 = QStringLiteral("Kolumn1");
const QString Kolumn2 = QStringLiteral("Kolumn2");

// A whole number in decimal digits with an optional minus, within the bounds.
std::optional<int> tal(const QString &text, int minst, int högst) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    // Stricter than toLongLong, which takes a leading plus, and than isDigit alone, which takes
    // digits of other scripts. A lone minus gets through here and fails in the conversion.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t.at(i).isDigit() && t.at(i).unicode() < 0x80) && !(i == 0 && t.at(i) == u'-'))
            return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < minst || v > högst)
        return std::nullopt;
    return int(v);
}

QString text(const std::optional<int> &v) { return v ? QString::number(*v) : QString(); }

} // namespace

const QStringList &nycklar() {
    static const QStringList n = {Vänster, Topp, Bredd, Höjd, Maximerad, Delning, Kolumn1, Kolumn2};
    return n;
}

Läge läs(const std::function<QString(const QString &)> &läs) {
    Läge l;
    // Positions may be negative, since a screen can lie to the left of or above the primary one.
    const auto x = tal(läs(Vänster), -StörstaSida, StörstaSida);
    const auto y = tal(läs(Topp), -StörstaSida, StörstaSida);
    const auto b = tal(läs(Bredd), MinstaFönstersida, StörstaSida);
    const auto h = tal(läs(Höjd), MinstaFönstersida, StörstaSida);
    // The four belong together: one missing, and the window starts as at first.
    if (x && y && b && h)
        l.ram = QRect(*x, *y, *b, *h);
    const QString m = läs(Maximerad).trimmed();
    l.maximerad = m.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // The split is in twips, so its upper bound is larger than the pixel bounds: 1500000.
    l.delning = tal(läs(Delning), 0, StörstaSida * 15);
    l.kolumn1 = tal(läs(Kolumn1), MinstaKolumn, StörstaSida);
    l.kolumn2 = tal(läs(Kolumn2), MinstaKolumn, StörstaSida);
    return l;
}

void skriv(const Läge &l, const std::function<void(const QString &, const QString &)> &skriv) {
    // Without a frame all four keys are written empty, so the next läs finds no frame either.
    skriv(Vänster, l.ram ? QString::number(l.ram->x()) : QString());
    skriv(Topp, l.ram ? QString::number(l.ram->y()) : QString());
    skriv(Bredd, l.ram ? QString::number(l.ram->width()) : QString());
    skriv(Höjd, l.ram ? QString::number(l.ram->height()) : QString());
    skriv(Maximerad, l.maximerad ? QStringLiteral("True") : QStringLiteral("False"));
    skriv(Delning, text(l.delning));
    skriv(Kolumn1, text(l.kolumn1));
    skriv(Kolumn2, text(l.kolumn2));
}

QRect klämd(const QRect &ram, const QSize &ramtillägg, const QRect &skärm) {
    if (!skärm.isValid())
        return ram;
    // The client size first: the frame around it must fit the free area.
    const int största_b = std::max(MinstaFönstersida, skärm.width() - ramtillägg.width());
    // The lower bound of std::max keeps std::clamp's limits in order, which it requires, even on a
    // very small screen.
    const int största_h = std::max(MinstaFönstersida, skärm.height() - ramtillägg.height());
    const int b = std::clamp(ram.width(), MinstaFönstersida, största_b);
    const int h = std::clamp(ram.height(), MinstaFönstersida, största_h);
    // Then the frame moved inside; the top-left corner wins where it cannot fit.
    const int ramB = b + ramtillägg.width(), ramH = h + ramtillägg.height();
    // With a free area from 0 to 1920, a client width of 800 and 16 for the edges, a window at x
    // 1800 moves to 1104. Left plus width is used because QRect::right() is one less.
    const int x = std::max(skärm.left(), std::min(ram.x(), skärm.left() + skärm.width() - ramB));
    const int y = std::max(skärm.top(), std::min(ram.y(), skärm.top() + skärm.height() - ramH));
    return QRect(x, y, b, h);
}

int förstaKolumnensBredd(int breddVid8Punkter, double punkter) {
    // Written as a negated comparison so that NaN also keeps the given width. A width of 120
    // becomes 180 at 12 points; above 200 points it grows no further.
    if (!(punkter > 8.0) || !std::isfinite(punkter))
        return breddVid8Punkter;
    return int(std::lround(breddVid8Punkter * std::min(punkter, 200.0) / 8.0));
}

int breddEfterTypsnitt(int bredd, double förut, double nu) {
    if (!(förut > 0) || !(nu > 0) || !std::isfinite(förut) || !std::isfinite(nu) || förut == nu)
        return bredd;
    // Clamped while still a double, so the rounding cannot overflow int. From 8 to 10 points, 100
    // becomes 125.
    const double ny = std::clamp(bredd * nu / förut, double(MinstaKolumn), double(StörstaSida));
    return int(std::lround(ny));
}

} // namespace Fonsterlage
