#pragma once

#include <QString>
#include <QStringList>

class Plattform;

// The registers opened or saved last, newest first, kept in the settings file
// in a section of their own ("Senaste", keys "Fil1" to "Fil8"), read when
// first needed and, like the other settings, written when the program ends
// through the close question.
namespace Senastetexter {
inline const QString Meny = QStringLiteral("Senaste &registren");
inline const QString Töm = QStringLiteral("&Töm listan");
} // namespace Senastetexter

namespace Senaste {

inline constexpr int Antal = 8;
inline const QString Sektion = QStringLiteral("Senaste");

// The stored list; paths that are empty are left out.
QStringList läs(Plattform &p);
// Writes the list (at most Antal paths) over the stored one; false when the
// store could not be written.
bool spara(Plattform &p, const QStringList &lista);
// The list with the path first: its earlier place left, and the oldest past
// Antal dropped. The path is made absolute and clean.
QStringList med(QStringList lista, const QString &sökväg);

} // namespace Senaste
