#pragma once

#include <QString>
#include <QStringView>

// What a view shows of a stored text: a display copy, never the value itself.
// A field may hold anything the file could carry (a lone line feed, megabytes
// of text); a list row, the detail pane or a box shows at most what a person
// can read, on one line, and the stored value stays as it is.
namespace Visning {

// Longer texts end in "…" after this many characters.
inline constexpr qsizetype StörstaLängd = 4000;
// Each line break in a value (CR LF, CR or LF) shows as this mark.
inline constexpr char16_t Radbrytningsmärke = u'\u21B5';
inline constexpr char16_t Utelämnat = u'\u2026';

// True when kopia() gives back the text unchanged.
bool visasSomDenÄr(QStringView text, qsizetype max = StörstaLängd);

// The display copy: line breaks as marks, at most max characters of the text
// and "…" after them when there was more. Reads no further than it shows.
QString kopia(QStringView text, qsizetype max = StörstaLängd);
// The same; a text that shows as it is comes back shared, without a copy.
QString kopia(const QString &text, qsizetype max = StörstaLängd);

} // namespace Visning
