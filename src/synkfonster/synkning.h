#pragma once

#include "register/posttabell.h"
#include "synk/motor.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The open register's binding and sync state. It is read when a register is
// opened and written with each save, beside the file saved (the register's
// current file, so Save As carries it to the new name).
namespace Synkning {

struct Läge {
    std::optional<Synk::Synktillstånd> tillstånd; // none: the register is not bound
};

Läge &läge();

// Puts the sync's result into the open register: the changed slots, in order.
// Returns the state with its slots as the table holds them.
Synk::Synktillstånd tillämpa(RecordTable &tabell, const Synk::Synkresultat &resultat);

// Each slot's place in the file a save writes (-1 for a free slot).
std::vector<int> positioner(const RecordTable &tabell);

} // namespace Synkning
