#pragma once

class Plattform;
class Panelyta;
class QMainWindow;
class QTreeView;

// The main window remembers itself: its size and position, whether it was
// maximised, the split and the list's column widths, in the section
// "Fönster" of the settings store.

// Puts the window back as it was stored, kept on the screen it opens on;
// nothing stored, the first-start sizes stay. Run once before the window is
// first shown, after the list's font is set: without a stored width, the
// first column widens with a larger font.
void LasFonsterlage(Plattform &p, QMainWindow &fönster, Panelyta &paneler, QTreeView &lista);

// After the list's font changed from this many points: the first column
// widens or narrows with it, so that the names it showed still fit.
void FoljTypsnittet(QTreeView &lista, double förraPunkter);

// Writes where the window stands now, its normal size if it is maximised.
void SparaFonsterlage(Plattform &p, const QMainWindow &fönster, const Panelyta &paneler, const QTreeView &lista);
