#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class Plattform;
class QWidget;
struct Variabler;

// The sync's commands, as the main window starts them. They get the desktop
// seam, the globals, the owner window and this much of the main window:
struct Synkvärd {
    // Saves the open register (through Save As while it is untitled); true when it was saved.
    std::function<bool()> spara;
    // Shows a short text in the status bar.
    std::function<void(const QString &)> visaStatus;
};

// "S&ynkronisera": the first time for a register the binding dialog, then the
// sync, with the register saved before and after.
void Synkronisera(Plattform &p, Variabler &v, const Synkvärd &värd, QWidget *ägare);
// The binding dialog again: change the binding (and sync) or remove it.
void SynkInställningar(Plattform &p, Variabler &v, const Synkvärd &värd, QWidget *ägare);

// The register's sync state: read when a register is opened or made (or made
// untitled), with the bytes the register was read from, and written with each
// save of the register with the bytes saved.
void SynkRegisterÖppnat(const Variabler &v, const QByteArray &data);
void SynkRegisterSparat(Plattform &p, const Variabler &v, const QByteArray &data, QWidget *ägare);

// Records merged into the record behållen (ihop), or that merge undone (not
// ihop), as the duplicates window tells it: the merged records' cards are
// marked, so that the next sync carries what they hold beyond the fields onto
// the kept record's card before it deletes them.
void SynkSammanslagning(PostId behållen, const std::vector<PostId> &sammanslagna, bool ihop);
