#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The main window's place between runs: its size and position, whether it
// was maximised, the split between the list and the detail pane, and the
// widths of the list's two columns. Kept as plain texts in a section of its
// own, beside the settings, and checked on the way in: a text that cannot
// be read leaves that part at its first-start value.
namespace Fonsterlage {

inline const QString Sektion = QStringLiteral("Fönster");

struct Läge {
    // The window's frame position and its client size, in pixels, for the
    // normal (not maximised) state.
    std::optional<QRect> ram;
    bool maximerad = false;
    // The split position in twips from the client area's left edge.
    std::optional<int> delning;
    // The list's column widths in pixels.
    std::optional<int> kolumn1, kolumn2;

    bool operator==(const Läge &) const = default;
};

// Sizes no reading takes beyond: a window and a column are at least this
// large and at most this large in pixels.
constexpr int MinstaFönstersida = 100;
constexpr int StörstaSida = 100000;
constexpr int MinstaKolumn = 16;

// The keys of the section, in the order they are written.
const QStringList &nycklar();

// Reads the keys through läs(nyckel); an empty text is a missing key.
Läge läs(const std::function<QString(const QString &)> &läs);
// Writes every key through skriv(nyckel, text); parts without a value are
// written empty.
void skriv(const Läge &läge, const std::function<void(const QString &, const QString &)> &skriv);

// The window's frame kept on the screen's free area: no larger than it (the
// frame's own edges, ramtillägg, counted), and moved inside it. ram is the
// frame's position with the client size, as Läge holds it.
QRect klämd(const QRect &ram, const QSize &ramtillägg, const QRect &skärm);

// The first column's starting width for a list font of this many points:
// the width made for 8 points, widened in proportion for a larger font; a
// smaller one keeps it.
int förstaKolumnensBredd(int breddVid8Punkter, double punkter);

// A column's width after the list font went from förut to nu points: in
// proportion, and never below the least width.
int breddEfterTypsnitt(int bredd, double förut, double nu);

} // namespace Fonsterlage
