#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Synk {

// Which address book a register is bound to. The password is not here: it
// lives in the desktop's secret store.
struct Bindning {
    QString server; // as the user typed it
    QUrl adressbok; // the address book's URL, ending with "/"
    QString namn;   // its display name
    QString användare;
    bool okrypteratTillåtet = false; // the user agreed to plain http:// to another machine
    // Whether the identity number goes to the server. Off for a new binding;
    // a binding made before the choice existed keeps sending it (its cards hold it).
    bool skickaPersonnummer = false;

    bool finns() const { return adressbok.isValid() && !adressbok.isEmpty(); }
};

// One card known from the last sync and the record it is paired with.
struct Kortpost {
    PostId post = 0; // the record's id in the open register; 0 when the card has no record (yet)
    QString href;    // the path on the server, percent-encoded
    QByteArray etag;
    QString uid;
    QByteArray hash; // the fields of the record at the last sync
    QByteArray kort; // the server's card text, kept for its unmapped properties
    // A server card the register cannot show (too large, unreadable): left
    // alone on the server, never deleted; looked at again when its ETag changes.
    bool oläslig = false;
    // The record of this card was merged into the record with this id (0:
    // none). Before the card is deleted on the server, what that record's
    // fields do not hold of it goes onto that record's card.
    PostId sammanslagenMed = 0;
    // The fields' hash of the record's version a sync was sending when it
    // stopped (the program killed, a reply lost): a server card with these
    // fields is that sync's own write, not another client's change. A card
    // with no ETag and no hash yet is one that sync was about to make there.
    QByteArray väntar = {};
};

struct Synktillstånd {
    Bindning bindning;
    QString synkToken;
    QString ctag;
    std::vector<Kortpost> kort;
    // Whether the records above are those of the open register. False for a
    // register edited elsewhere or restored from a backup: the next sync then
    // merges without deleting anything.
    bool parad = false;
    // The records merged into another since the register was opened, with a
    // card or without: merged id -> kept id. A card marked for a record that
    // was merged on into a third leads through these to the one that is
    // left. Never written: the file names the record that is left.
    std::unordered_map<PostId, PostId> sammanslagningar;
};

// The cards a sync is about to write (see Synkindata::föreSändning) put into
// the state the register was saved with: their väntar set, new ones added.
// A state that was not paired with the register keeps only those.
void läggTillVäntande(Synktillstånd &t, const std::vector<Kortpost> &kort);

// Records were merged into the record behållen (ihop), or the merge was
// undone (not ihop): the cards of the merged records are marked for it, or
// no longer.
void slåIhop(Synktillstånd &t, PostId behållen, const std::vector<PostId> &sammanslagna, bool ihop);

// The record a card marked for the record med goes with now: med while it
// is in the register (finns), else the record it was merged into, and on;
// 0 when none of them is left. Made once over a state, asked for each mark.
class Kvarvarande {
public:
    Kvarvarande(const Synktillstånd &t, std::function<bool(PostId)> finns);
    PostId operator()(PostId med) const;

private:
    const Synktillstånd &m_t;
    std::function<bool(PostId)> m_finns;
    std::unordered_map<PostId, PostId> m_kort; // a card's record -> the record its mark names
};

// The state of every register lives in one file of its own, in the user's data
// folder, tied to the register by its path and the hash of the file it was
// written with.
namespace Synkfil {

// $XDG_DATA_HOME/Vikanto7/synk
QString mapp();
QString sökvägFör(const QString &registerSökväg);
QByteArray filhash(const QByteArray &registerdata);

// The file pairs each card with its record's place in the saved register
// file; in memory a card is paired with the record's id. These turn one into
// the other: the id of the record at a place of the file just read (0: none),
// and the place in the file just saved of a record (-1: none).
using IdFörPosition = std::function<PostId(int)>;
using PositionFörId = std::function<int(PostId)>;

// The register's state; parad only when it was written with this very file.
// nullopt when there is none (or it cannot be read).
std::optional<Synktillstånd> läs(const QString &registerSökväg, const QByteArray &registerHash,
                                 const IdFörPosition &idFör);

// Written atomically. Cards whose record is not in the saved file are kept
// without one.
bool skriv(const QString &registerSökväg, const QByteArray &registerHash, const Synktillstånd &tillstånd,
           const PositionFörId &positionFör, QString *fel = nullptr);

// A removed binding: the state file goes; nothing on either side is deleted.
bool taBort(const QString &registerSökväg);

QByteArray tillJson(const Synktillstånd &t, const QString &registerSökväg, const QByteArray &registerHash,
                    const PositionFörId &positionFör);
std::optional<Synktillstånd> frånJson(const QByteArray &json, const QString &registerSökväg,
                                      const QByteArray &registerHash, const IdFörPosition &idFör);

} // namespace Synkfil

} // namespace Synk
