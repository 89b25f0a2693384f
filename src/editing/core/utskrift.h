#pragma once

#include "register/post.h"

#include <QString>
#include <QStringList>
#include <vector>

// The printed record: one page of 15 plain lines in a coordinate system of
// 221 by 297 units over the printable area, the first line at 25, 25 and each
// further one a text line lower.
namespace Utskrift {

inline constexpr double SidBredd = 221.0;
inline constexpr double SidHöjd = 297.0;
inline constexpr double Vänstermarginal = 25.0;
inline constexpr double Toppmarginal = 25.0;
inline constexpr int AntalRader = 15;

struct Sidrad {
    QString text;
    double x = 0; // page units from the left of the printable area
    double y = 0; // page units from its top to the top of the line
    bool operator==(const Sidrad &) const = default;
};

// The name line and the 14 labelled lines, in print order. The nickname is
// left out of the name line only when it is exactly "-"; every other field is
// printed as it stands.
QStringList Rader(const Post &post);

// Places lines on the page, one line height (in page units) apart.
std::vector<Sidrad> Placera(const QStringList &rader, double radhöjd);

// The page of a record: Rader placed by Placera.
std::vector<Sidrad> Sida(const Post &post, double radhöjd);

} // namespace Utskrift
