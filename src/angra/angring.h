#pragma once

#include "register/posttabell.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QUndoStack;

// Undo and redo for the open register. A step is "these slots held these
// records with these ids before, and these after": whoever changes the table
// reads the slots it is about to change (läge), makes the change, and records
// it (ändra). Undoing a step puts the slots back as they were, with the same
// ids, so the sync sees no change at all; doing it again puts back what they
// held after. The history is Qt's own QUndoStack, kept beside the table until
// the register is closed.
namespace Angring {

// What some slots hold: for each slot its record's id (0 for a free slot)
// and, for the slots in use, the record. The records are kept as the register
// file's bytes, one buffer for all of them, so that a step of a full register
// takes about the memory of its file and is read and put back without a text
// made per field; a record the code page cannot hold is kept as texts.
struct Läge {
    std::vector<int> platser;
    std::vector<PostId> ider;

    // The n-th record in use of the state (in the order of platser) into ut.
    void post(size_t n, Post &ut) const;
    // Appends a record.
    void läggTill(const RecordTable &tabell, int plats);
    // Gives back what the buffers took beyond the records, once all are in.
    void packa();
    // The bytes this state takes in memory.
    std::size_t minne() const;

private:
    QByteArray m_bytes;                 // each field followed by CR
    std::vector<std::uint32_t> m_start; // per record in use, where each of its fields starts; 0 past the end for texts
    std::vector<Post> m_texter;         // the records kept as texts, in order
    std::vector<std::int32_t> m_text;   // per record in use, its place in m_texter, -1 when kept as bytes
};

// What these slots of the table hold now.
Läge läge(const RecordTable &tabell, const std::vector<int> &platser);
// These slots, all free: what new records went into.
Läge fria(const std::vector<int> &platser);

// Records a change already made to the table as one step. namn is the noun
// the menus show after "Ångra" and "Gör om" ("borttagning", "import"), with
// the record the step changed or the number of records after it
// (Angringstexter::Steg: "borttagning av 3 poster"); före
// says what the changed slots held before the change. What they hold after is
// read from the table when the step is undone, so a step keeps only the
// records that are not in the table. A change that left every slot as it was
// is no step. bredvid, when given, is called after the step is undone (true)
// and after it is done again (false), for state kept beside the register.
void ändra(RecordTable &tabell, const QString &namn, Läge före, std::function<void(bool ångrad)> bredvid = {});

// The register's history (one per table).
QUndoStack &historik(RecordTable &tabell);
// The register was closed and another one opened or made: the history starts over.
void glöm(RecordTable &tabell);
// The register was saved: at this step the records are those of the file.
void sparad(RecordTable &tabell);
// The bytes the history's steps take in memory, for the records they keep.
std::size_t minne(RecordTable &tabell);
// The slots the last undo or redo put back, in the step's order.
std::vector<int> senastePlatser(RecordTable &tabell);

} // namespace Angring
