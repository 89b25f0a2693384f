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
    QByteArray filhash; // the hash of the register's file as last read or saved, which the state is tied to
};

Läge &läge();

// Puts the sync's result into the open register: the changed slots, in order,
// each record with the id the sync gave it. Returns the state, its cards
// paired with the records the table now holds.
Synk::Synktillstånd tillämpa(RecordTable &tabell, const Synk::Synkresultat &resultat);

} // namespace Synkning
