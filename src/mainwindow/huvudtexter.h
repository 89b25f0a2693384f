#pragma once

#include "register/texter.h"

#include <QString>

// The texts only the main window shows.
namespace Huvudtexter {
inline const QString Filtrera = QStringLiteral("Filtrera");
inline const QString FiltreraPlatshållare = QStringLiteral("Filtrera (Ctrl+L)");
// "Poster: 12 av 32768" while the filter hides some records.
inline QString PosterAv(int visade, int alla) {
    return Texter::PosterPrefix + QString::number(visade) + QStringLiteral(" av ") + QString::number(alla);
}
} // namespace Huvudtexter
