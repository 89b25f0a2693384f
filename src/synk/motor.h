#pragma once

#include "register/post.h"
#include "synk/fel.h"
#include "synk/tillstand.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The two-way sync of a register with one CardDAV address book. It runs on a
// copy of the register's slots and gives back the new slots, the changed ones
// and the new state; the caller puts them into the open register and saves it.
// Nothing is ever lost: a card changed on both sides is kept twice, a change
// wins over a deletion, and a first sync (or one whose state does not match the
// register) pairs equal records and deletes nothing.
namespace Synk {

struct Förlopp {
    QString steg;
    int klart = 0;
    int totalt = 0; // 0: not known
};

struct Synkindata {
    Synktillstånd tillstånd;
    std::vector<Post> platser; // every slot of the register; Aktiv != 0 for one in use
    std::vector<PostId> ider;  // the id of each slot's record (0 for a free slot); the cards pair with these
    PostId nästaId = 1;        // the register hands out ids from here; the sync's new records take them
    QString lösenord;
    // When the sync runs, for the line a conflict writes in the notes of the
    // server's copy; invalid: now.
    QDateTime tidpunkt;
    int maxPlatser = 32768;
    int tidsgräns = 30000;             // per request, in milliseconds
    int kortPerHämtning = 100;         // cards per addressbook-multiget
    qint64 maxSvar = qint64(64) << 20; // the largest answer taken; a multiget over it is split
    const std::atomic<bool> *avbrott = nullptr;
    // Asked, on the sync's own thread, before the server's deletions take
    // many of the records here (antal of the totalt records in use, see
    // mångaBorttagna); true deletes them here. Without it the records are kept.
    std::function<bool(int antal, int totalt)> bekräftaBorttagning;
    // Asked the same way before the register's deletions take many of the
    // cards on the server (antal of the totalt cards there); true deletes
    // them there. Without it, or on false, nothing is deleted there and those
    // cards come back into the register.
    std::function<bool(int antal, int totalt)> bekräftaBorttagningPåServern;
    std::function<void(const Förlopp &)> förlopp;
    // Called once, on the sync's own thread, before its first write, with
    // the cards it is about to write: each with väntar set to the fields'
    // hash it sends, a new card with the href and UID it will have. The
    // caller makes them durable beside the saved register (see
    // Synk::läggTillVäntande), so that a program stopped during the writes
    // knows its own cards at the next sync instead of taking them for
    // another client's and keeping the contact twice.
    std::function<void(const std::vector<Kortpost> &)> föreSändning;
};

struct Synkresultat {
    std::optional<SynkFel> fel;      // the sync stopped here; what was done before stands
    std::vector<Post> platser;       // the register's slots after the sync
    std::vector<PostId> ider;        // their records' ids: a new record has a new one, never a deleted one's
    PostId nästaId = 1;              // the ids up to here are handed out
    std::vector<int> ändradePlatser; // the slots that changed, ascending
    Synktillstånd tillstånd;
    int hämtade = 0;        // records added or changed from the server
    int skickade = 0;       // cards created or changed on the server
    int borttagna = 0;      // records and cards deleted, on either side
    QStringList konflikter; // records changed on both sides, kept twice
    QStringList oläsliga;   // server cards the register cannot show: "Foto Fia (raden är längre än 8 MB)"
    int grupper = 0;        // contact groups seen for the first time, which the register does not show
    int förfrågningar = 0;
    int skrivande = 0;
    // The line in the notes of the server's copy of each conflict: "Serverns version vid krock 2026-12-25 14:03".
    QString krockrad;
};

Synkresultat synkronisera(Synkindata indata);

// "Synkroniserad: 3 hämtade, 1 skickad, 0 borttagna"
QString sammanfattning(const Synkresultat &r);

// The message on the server cards the register cannot show; empty when there are none.
QString oläsligaText(const Synkresultat &r);

// The note on contact groups first seen; empty when there are none.
QString grupperText(const Synkresultat &r);

// The message on the records changed on both sides, naming which copy is
// which; empty when there are none.
QString konfliktText(const Synkresultat &r);

// Whether deleting antal of totalt contacts in one sync is asked about first:
// every one of them, more than half when that is at least 4, or more than 50.
bool mångaBorttagna(int antal, int totalt);

// The question before the server's deletions take many of the register's records.
QString borttagningsfråga(int antal, int totalt);

// The question before the register's deletions take many of the cards in the
// address book named bok: "Synkroniseringen tar bort alla 30 kontakter i
// Kontakter på servern. Vill du det?"
QString serverborttagningsfråga(int antal, int totalt, const QString &bok);

// "Andersson Anna": how a record is named in messages.
QString postnamn(const Post &p);

} // namespace Synk
