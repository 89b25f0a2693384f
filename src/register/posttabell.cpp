/*
 * Holds the open register as a two-column Qt table and shows it sorted and filtered through a
 * proxy. Three numberings meet here: the slot in the store, the table row, where new records go
 * last and later rows move up on a removal, and the proxy row, the place in the list. The table
 * has store, ids and name numbers in order before it ends an announced change, because the proxy
 * answers the signals by reading slots, names and ranks back. Sorting compares small rank numbers
 * instead of texts; the ranks are worked out again only after a new name or another register has
 * made them stale.
 */
#include "register/posttabell.h"

#include "grund/tradar.h"
#include "register/visning.h"

#include "register/texter.h"

#include <QLocale>

#include <algorithm>

// Swedish order puts å, ä and ö after z, which a comparison by code point would not do. Case is
// set aside, so names that differ only in case can share a rank and are then told apart by the
// other column or the slot.
QCollator SvenskKollator() {
    QCollator k{QLocale(QLocale::Swedish, QLocale::Sweden)};
    k.setCaseSensitivity(Qt::CaseInsensitive);
    return k;
}

// Slot 12 has the key "A12"; IndexFranNyckel drops the letter and reads the number back.
QString Nyckel(int plats) { return QLatin1Char('A') + QString::number(plats); }

// The first character is skipped whatever it is, and a rest that is no number gives 0.
qint16 IndexFranNyckel(const QString &nyckel) { return qint16(QStringView(nyckel).mid(1).toInt()); }

// Going through återställ gives the new table its one free slot and sized arrays, so the methods
// that index by slot have something to index from the start.
RecordTable::RecordTable(QObject *parent) : QAbstractTableModel(parent), m_kollator(SvenskKollator()) { återställ(); }

void RecordTable::återställ() { läsIn(std::vector<Post>{}); }

// Sizes the per-slot arrays after the store, so m_lager must be in place before the call and the
// names filled in after it. An empty store still gets one free slot, which is why the arrays are
// made at least 1 long. The row index is left alone; the caller runs byggRadindex once the names
// are in.
void RecordTable::börjaOm() {
    m_nummerFör.clear();
    m_namn.clear();
    m_nycklar.clear();
    m_rang.clear();
    m_rangGammal = true;
    for (auto &n : m_nyckelnummer)
        n.assign(std::max<size_t>(size_t(m_lager.antal()), 1), -1);
    if (m_lager.antal() == 0)
        m_lager.läggTill();
    nyaIder();
}

// m_nästaId runs on from register to register, so an id kept from an earlier one finds nothing
// here instead of another record. The saved order starts as the slots in use, in slot order, which
// is how the records stood in what was read.
void RecordTable::nyaIder() {
    // Every record read gets a new id; none of the ids of the register open
    // before comes back.
    m_id.assign(size_t(m_lager.antal()), 0);
    m_sparadOrdning.clear();
    for (int plats = 0; plats < m_lager.antal(); ++plats)
        if (m_lager.iBruk(plats)) {
            m_id[size_t(plats)] = m_nästaId++;
            m_sparadOrdning.push_back(m_id[size_t(plats)]);
        }
    m_platsFörId.clear();
    m_positionFörId.clear();
    m_platsIndexKlart = m_positionIndexKlart = false;
}

// Changes a slot's id and, if the lookup from id to slot is built, keeps it in step; otherwise the
// next platsFörId builds it. When an id moves, its old slot must be cleared before the new one
// gets it: clearing it afterwards would remove the entry just made for the new slot.
void RecordTable::sättId(int plats, PostId id) {
    PostId &nu = m_id[size_t(plats)];
    if (nu == id)
        return;
    if (m_platsIndexKlart) {
        if (nu != 0)
            m_platsFörId.remove(nu);
        if (id != 0)
            m_platsFörId.insert(id, plats);
    }
    nu = id;
}

PostId RecordTable::id(int plats) const { return plats >= 0 && size_t(plats) < m_id.size() ? m_id[size_t(plats)] : 0; }

// The lookup is built at the first question and then kept up by sättId. Id 0 is turned away first,
// as it marks the free slots and points at no particular one.
int RecordTable::platsFörId(PostId id) const {
    if (id == 0)
        return -1;
    if (!m_platsIndexKlart) {
        m_platsFörId.clear();
        m_platsFörId.reserve(qsizetype(m_rader.size()));
        for (size_t plats = 0; plats < m_id.size(); ++plats)
            if (m_id[plats] != 0)
                m_platsFörId.insert(m_id[plats], int(plats));
        m_platsIndexKlart = true;
    }
    return m_platsFörId.value(id, -1);
}

// Position counts records from 0 as they stood when the register was last read or marked as saved.
// A record removed since still has its position there but no slot, and gives 0.
PostId RecordTable::idFörPosition(int position) const {
    if (position < 0 || size_t(position) >= m_sparadOrdning.size())
        return 0;
    const PostId id = m_sparadOrdning[size_t(position)];
    return platsFörId(id) >= 0 ? id : 0;
}

// The reverse of idFörPosition, but without asking whether the record still exists: a removed
// record keeps the position it had. Records added since the last save are not in the order and
// give -1.
int RecordTable::positionFörId(PostId id) const {
    if (!m_positionIndexKlart) {
        m_positionFörId.clear();
        m_positionFörId.reserve(qsizetype(m_sparadOrdning.size()));
        for (size_t i = 0; i < m_sparadOrdning.size(); ++i)
            m_positionFörId.insert(m_sparadOrdning[i], int(i));
        m_positionIndexKlart = true;
    }
    return id == 0 ? -1 : m_positionFörId.value(id, -1);
}

// To be called when the register has been written: positions are counted from the present order
// from here on, and the table counts as unchanged. The lookup from id to slot stays valid, since
// no record moves.
void RecordTable::markeraSparad() {
    // The file holds the records in use in slot order.
    m_sparadOrdning.clear();
    m_sparadOrdning.reserve(m_rader.size());
    for (size_t plats = 0; plats < m_id.size(); ++plats)
        if (m_id[plats] != 0)
            m_sparadOrdning.push_back(m_id[plats]);
    m_positionFörId.clear();
    m_positionIndexKlart = false;
    m_ändrad = false;
}

// Record i lands in slot i. The order of the steps matters: the store is filled first, börjaOm
// sizes the arrays after it, the names go into those arrays, and the reset ends last, when
// listeners read it all.
void RecordTable::läsIn(const std::vector<Post> &poster) {
    beginResetModel();
    m_lager = Postlager();
    for (size_t i = 0; i < poster.size(); ++i) {
        m_lager.läggTill();
        m_lager.sätt(int(i), poster[i]);
    }
    börjaOm();
    for (size_t i = 0; i < poster.size(); ++i)
        sättNycklar(int(i), poster[i].Efternamn, poster[i].Förnamn);
    byggRadindex();
    m_ändrad = false;
    endResetModel();
}

void RecordTable::läsInLager(Postlager lager) {
    beginResetModel();
    m_lager = std::move(lager);
    börjaOm();
    // A register repeats its names a lot: each distinct name's bytes are
    // decoded once. The bytes stay where the file's data keeps them.
    QHash<QByteArrayView, int> kända;
    // The views used as keys point into the store's own data, so the store must not change while
    // this loop runs. A record kept as texts has no bytes to look up and goes straight to
    // nyckelFör, which finds a repeated name by its text.
    for (int plats = 0; plats < m_lager.antal(); ++plats) {
        if (!m_lager.iBruk(plats))
            continue;
        for (int kolumn = 0; kolumn < 2; ++kolumn) {
            const Fält f = kolumn == 0 ? &Post::Efternamn : &Post::Förnamn;
            const auto b = m_lager.bytes(plats, fältnummer(f));
            const auto känd = b ? kända.constFind(*b) : kända.cend();
            int nummer;
            if (känd != kända.cend()) {
                nummer = *känd;
            } else {
                nummer = nyckelFör(m_lager.fält(plats, fältnummer(f)));
                if (b)
                    kända.insert(*b, nummer);
            }
            m_nyckelnummer[kolumn][size_t(plats)] = nummer;
        }
    }
    byggRadindex();
    m_ändrad = false;
    endResetModel();
}

// Gives the slots in use rows in slot order. With slots 0 and 2 in use and 1 free, m_rader is {0,
// 2} and m_radFörPlats {0, -1, 1}.
void RecordTable::byggRadindex() {
    m_rader.clear();
    m_radFörPlats.assign(size_t(m_lager.antal()), -1);
    for (int i = 0; i < m_lager.antal(); ++i)
        if (m_lager.iBruk(i)) {
            m_radFörPlats[size_t(i)] = int(m_rader.size());
            m_rader.push_back(i);
        }
}

// Counts records, not slots, so a register that has grown to its last slot but has free ones among
// them is not full.
bool RecordTable::ärFull() const { return AntalPoster() >= MaxPlatser; }

// Finds the first free slot, or adds one while the limit allows, else -1. The slot is not
// reserved: until a record is stored in it, another call finds the same one.
int RecordTable::LedigPlats() {
    for (int i = 0; i < m_lager.antal(); ++i)
        if (!m_lager.iBruk(i))
            return i;
    if (antalPlatser() >= MaxPlatser)
        return -1;
    m_lager.läggTill();
    // The arrays indexed by slot grow along with the store; -1 and 0 stand for no row, no name and
    // no id.
    m_id.push_back(0);
    m_radFörPlats.push_back(-1);
    for (auto &n : m_nyckelnummer)
        n.push_back(-1);
    return övreGräns();
}

int RecordTable::radFörPlats(int plats) const {
    if (plats < 0 || plats >= antalPlatser())
        return -1;
    return m_radFörPlats[size_t(plats)];
}

// Gives each distinct spelling one number, its index in both m_nycklar and m_namn, so the costly
// sort key is made once per name. Numbers are not taken back when records go; the lists are
// emptied only when a register is read or reset. A new name can fall between old ones, so the
// ranks become stale.
int RecordTable::nyckelFör(const QString &namn) {
    const auto it = m_nummerFör.constFind(namn);
    if (it != m_nummerFör.cend())
        return *it;
    const int nummer = int(m_nycklar.size());
    m_nycklar.push_back(m_kollator.sortKey(namn));
    m_namn.push_back(namn);
    m_nummerFör.insert(namn, nummer);
    m_rangGammal = true;
    return nummer;
}

void RecordTable::sättNycklar(int plats, const QString &efternamn, const QString &förnamn) {
    m_nyckelnummer[0][size_t(plats)] = nyckelFör(efternamn);
    m_nyckelnummer[1][size_t(plats)] = nyckelFör(förnamn);
}

// Any column but 1 is read as the surname, and a free or impossible slot gives an empty text. The
// reference points into m_namn, so it must not be held while names are added or another register
// is read.
const QString &RecordTable::namn(int plats, int kolumn) const {
    static const QString inget;
    if (plats < 0 || plats >= antalPlatser())
        return inget;
    const int nummer = m_nyckelnummer[kolumn == 1 ? 1 : 0][size_t(plats)];
    return nummer < 0 ? inget : m_namn[size_t(nummer)];
}

// Sorts the name numbers by key and hands out ranks from 0, the same rank to names whose keys
// compare equal. If names 0, 1 and 2 have keys where 2 comes first and 0 equals 1, the ranks are
// {1, 1, 0} and m_antalRanger is 2. Equal ranks are what let the proxy go on to the other column.
void RecordTable::rangordna() const {
    std::vector<int> ordning(m_nycklar.size());
    for (size_t i = 0; i < ordning.size(); ++i)
        ordning[i] = int(i);
    std::sort(ordning.begin(), ordning.end(),
              [this](int a, int b) { return m_nycklar[size_t(a)].compare(m_nycklar[size_t(b)]) < 0; });
    m_rang.assign(m_nycklar.size(), 0);
    int rang = 0;
    for (size_t i = 0; i < ordning.size(); ++i) {
        if (i > 0 && m_nycklar[size_t(ordning[i - 1])].compare(m_nycklar[size_t(ordning[i])]) != 0)
            ++rang;
        m_rang[size_t(ordning[i])] = rang;
    }
    m_antalRanger = ordning.empty() ? 0 : rang + 1;
    m_rangGammal = false;
}

int RecordTable::antalRanger() const {
    if (m_rangGammal)
        rangordna();
    return m_antalRanger;
}

// The slot must be in use: a free one has name number -1, which is no index.
const QCollatorSortKey &RecordTable::sortnyckel(int plats, int kolumn) const {
    return m_nycklar[size_t(m_nyckelnummer[kolumn == 1 ? 1 : 0][size_t(plats)])];
}

// Needs a slot in use, as sortnyckel does. The ranks are worked out here when a name has come in
// since last time, so after a batch of new names the sorting is paid for once.
int RecordTable::sortrang(int plats, int kolumn) const {
    if (m_rangGammal)
        rangordna();
    return m_rang[size_t(m_nyckelnummer[kolumn == 1 ? 1 : 0][size_t(plats)])];
}

// Stores a record without the caller naming an id: a slot in use keeps the id it has, so an edit
// stays the same record, and a free slot gets the next unused one.
void RecordTable::sättPost(int plats, Post post) {
    Q_ASSERT(plats >= 0 && plats < antalPlatser());
    // A new id is no other slot's: set here, the lookup below is not needed.
    if (m_id[size_t(plats)] == 0)
        sättId(plats, m_nästaId++);
    sättPost(plats, std::move(post), m_id[size_t(plats)]);
}

// Stores a record under an id it had before, for instance to bring back a removed one. Only ids
// already handed out are taken; 0 or one not yet given leaves the table untouched, since m_nästaId
// would later give the same number to another record.
void RecordTable::sättPost(int plats, Post post, PostId id) {
    Q_ASSERT(plats >= 0 && plats < antalPlatser());
    if (id == 0 || id >= m_nästaId)
        return;
    if (m_id[size_t(plats)] != id) {
        // The id is this record's alone: a slot that held it before is freed.
        const int förra = platsFörId(id);
        if (förra >= 0 && förra != plats)
            taBort(förra);
        sättId(plats, id);
    }
    m_lager.sätt(plats, post);
    sättNycklar(plats, post.Efternamn, post.Förnamn);
    m_ändrad = true;
    // Read only now, because freeing the id's former slot above may have moved this row up by one.
    const int rad = m_radFörPlats[size_t(plats)];
    if (rad >= 0) {
        emit dataChanged(index(rad, 0), index(rad, 1));
        return;
    }
    // New rows go at the end; the sorting proxy puts them in their place.
    const int ny = AntalPoster();
    beginInsertRows({}, ny, ny);
    m_rader.push_back(plats);
    m_radFörPlats[size_t(plats)] = ny;
    endInsertRows();
}

// Freeing a slot leaves a hole that LedigPlats can hand out again, while the rows close up. With
// rows for slots {4, 7, 9}, removing slot 7 takes row 1 away and slot 9 goes from row 2 to row 1.
// The saved order is not touched, so positions in the file still count the removed record.
void RecordTable::taBort(int plats) {
    if (plats < 0 || plats >= antalPlatser())
        return;
    const int rad = m_radFörPlats[size_t(plats)];
    if (rad >= 0) {
        beginRemoveRows({}, rad, rad);
        m_rader.erase(m_rader.begin() + rad);
        m_radFörPlats[size_t(plats)] = -1;
        for (size_t r = size_t(rad); r < m_rader.size(); ++r)
            m_radFörPlats[size_t(m_rader[r])] = int(r);
        // Store, names and id are cleared before endRemoveRows, so whoever listens for the removal
        // finds the slot already free.
        m_lager.töm(plats);
        for (auto &n : m_nyckelnummer)
            n[size_t(plats)] = -1;
        sättId(plats, 0);
        endRemoveRows();
    } else {
        m_lager.töm(plats);
        sättId(plats, 0);
    }
    m_ändrad = true;
}

int RecordTable::läggTillAlla(const std::vector<Post> &poster) {
    std::vector<const Post *> var;
    var.reserve(poster.size());
    for (const Post &p : poster)
        var.push_back(&p);
    return läggTillAlla(var);
}

// Fills free slots from the lowest up and then grows the table. It stops at the limit, so the
// number returned can be smaller than the number given, and the records left out are the last
// ones.
int RecordTable::läggTillAlla(const std::vector<const Post *> &poster) {
    if (poster.empty())
        return 0;
    // Place every record first, then announce all new rows at once.
    std::vector<int> nya;
    nya.reserve(poster.size());
    // The search never goes back: slots before it are in use, among them those filled in this
    // call, so the whole batch passes over the slots once.
    size_t sök = 0;
    for (const Post *post : poster) {
        const Post &p = *post;
        while (sök < size_t(m_lager.antal()) && m_lager.iBruk(int(sök)))
            ++sök;
        if (sök == size_t(m_lager.antal())) {
            if (antalPlatser() >= MaxPlatser)
                break;
            m_lager.läggTill();
            m_id.push_back(0);
            m_radFörPlats.push_back(-1);
            for (auto &n : m_nyckelnummer)
                n.push_back(-1);
        }
        m_lager.sätt(int(sök), p);
        sättId(int(sök), m_nästaId++);
        sättNycklar(int(sök), p.Efternamn, p.Förnamn);
        nya.push_back(int(sök));
    }
    if (nya.empty())
        return 0;
    const int första = AntalPoster();
    // Announced only after names and ids are set, since the proxy asks for the new rows' ranks as
    // soon as the insertion ends.
    beginInsertRows({}, första, första + int(nya.size()) - 1);
    for (int plats : nya) {
        m_radFörPlats[size_t(plats)] = int(m_rader.size());
        m_rader.push_back(plats);
    }
    endInsertRows();
    m_ändrad = true;
    return int(nya.size());
}

// Slots may come in any order, repeated or out of range; the rows are collected, sorted and freed
// of duplicates before anything is announced.
void RecordTable::taBortAlla(const std::vector<int> &platser) {
    std::vector<int> rader;
    rader.reserve(platser.size());
    for (int plats : platser)
        if (plats >= 0 && plats < antalPlatser() && m_radFörPlats[size_t(plats)] >= 0)
            rader.push_back(m_radFörPlats[size_t(plats)]);
    std::sort(rader.begin(), rader.end());
    rader.erase(std::unique(rader.begin(), rader.end()), rader.end());
    // One block of rows is one removal; rows here and there are one reset,
    // which the sorted list answers by sorting once.
    const bool iEtt = rader.empty() || size_t(rader.back() - rader.front() + 1) == rader.size();
    if (!rader.empty() && iEtt)
        beginRemoveRows({}, rader.front(), rader.back());
    else if (!rader.empty())
        beginResetModel();
    for (int plats : platser) {
        if (plats < 0 || plats >= antalPlatser())
            continue;
        m_lager.töm(plats);
        for (auto &n : m_nyckelnummer)
            n[size_t(plats)] = -1;
        sättId(plats, 0);
        m_radFörPlats[size_t(plats)] = -1;
    }
    if (!rader.empty()) {
        // The -1 set above marks which slots lose their rows. Rows before the first removed one
        // keep their numbers, so renumbering starts there.
        std::erase_if(m_rader, [this](int plats) { return m_radFörPlats[size_t(plats)] < 0; });
        for (size_t r = size_t(rader.front()); r < m_rader.size(); ++r)
            m_radFörPlats[size_t(m_rader[r])] = int(r);
        if (iEtt)
            endRemoveRows();
        else
            endResetModel();
    }
    m_ändrad = true;
}

// Puts many records in given slots under ids already handed out, with few signals. Entries with an
// unknown id or impossible slot are passed over. The callback gets the entry's index in var and a
// record reused between calls, so it must set every field, or the former record's text stays in
// it.
void RecordTable::sättAlla(const std::vector<Insättning> &var, const std::function<void(size_t, Post &)> &post) {
    std::vector<size_t> giltiga;
    giltiga.reserve(var.size());
    std::vector<int> flyttade;
    int högsta = -1;
    for (size_t n = 0; n < var.size(); ++n) {
        const Insättning &in = var[n];
        if (in.id == 0 || in.id >= m_nästaId || in.plats < 0 || in.plats >= MaxPlatser)
            continue;
        giltiga.push_back(n);
        högsta = std::max(högsta, in.plats);
        // Former slots are gathered first and freed together before anything is stored. If ids 5
        // and 6 are to change places between slots 0 and 1, both slots are freed, then both
        // filled; freeing one at a time while storing would remove a record just put in place.
        const int förra = platsFörId(in.id);
        if (förra >= 0 && förra != in.plats)
            flyttade.push_back(förra);
    }
    if (giltiga.empty())
        return;
    // The id is each record's alone: a slot that held it before is freed.
    if (!flyttade.empty())
        taBortAlla(flyttade);
    // The table grows up to the highest slot asked for; slots passed on the way stay free, without
    // rows.
    while (antalPlatser() <= högsta) {
        m_lager.läggTill();
        m_id.push_back(0);
        m_radFörPlats.push_back(-1);
        for (auto &n : m_nyckelnummer)
            n.push_back(-1);
    }
    std::vector<int> nya;
    int förstaÄndrade = AntalPoster(), sistaÄndrade = -1;
    Post p;
    for (size_t n : giltiga) {
        const int plats = var[n].plats;
        post(n, p);
        sättId(plats, var[n].id);
        m_lager.sätt(plats, p);
        sättNycklar(plats, p.Efternamn, p.Förnamn);
        const int rad = m_radFörPlats[size_t(plats)];
        if (rad >= 0) {
            förstaÄndrade = std::min(förstaÄndrade, rad);
            sistaÄndrade = std::max(sistaÄndrade, rad);
        } else {
            nya.push_back(plats);
        }
    }
    m_ändrad = true;
    // One range from the first to the last changed row, which may take in unchanged rows between
    // them. The new records are stored already but have no rows yet, and the proxy passes them
    // over until the insertion below.
    if (sistaÄndrade >= 0)
        emit dataChanged(index(förstaÄndrade, 0), index(sistaÄndrade, 1));
    if (nya.empty())
        return;
    // New rows go at the end, all in one change; the sorting proxy sorts once.
    std::sort(nya.begin(), nya.end());
    nya.erase(std::unique(nya.begin(), nya.end()), nya.end());
    const int första = AntalPoster();
    beginInsertRows({}, första, första + int(nya.size()) - 1);
    for (int plats : nya) {
        m_radFörPlats[size_t(plats)] = int(m_rader.size());
        m_rader.push_back(plats);
    }
    endInsertRows();
}

int RecordTable::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : AntalPoster(); }

int RecordTable::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

// The list shows and hints with the display copy of the name, while the roles for key, slot and id
// let a view get from an index to the record itself.
QVariant RecordTable::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= AntalPoster())
        return {};
    const int plats = m_rader[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        return Visning::kopia(namn(plats, index.column()));
    }
    case NyckelRoll:
        return Nyckel(plats);
    case PlatsRoll:
        return plats;
    case IdRoll:
        return QVariant::fromValue(m_id[size_t(plats)]);
    default:
        return {};
    }
}

QVariant RecordTable::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? Texter::KolumnEfternamn : Texter::KolumnFörnamn;
}

Qt::ItemFlags RecordTable::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Names are never edited in the list.
    // Rows can be dragged out as contacts (the list makes the data itself).
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
}

// The proxy follows the table by signals alone. m_ordning holds all table rows in sorted order,
// m_tillKälla the shown ones in the same order, and m_frånKälla leads from a table row to its
// proxy row, -1 when hidden. The table must outlive the proxy, which keeps a reference to it.
RecordSortProxy::RecordSortProxy(RecordTable &tabell, QObject *parent) : QAbstractProxyModel(parent), m_tabell(tabell) {
    QAbstractProxyModel::setSourceModel(&tabell);
    connect(&tabell, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&tabell, &QAbstractItemModel::modelReset, this, [this] {
        // Another register: the filter asks every record again.
        m_dold.assign(size_t(m_tabell.antalPlatser()), 0);
        if (m_filter) {
            std::vector<int> platser;
            for (int plats = 0; plats < m_tabell.antalPlatser(); ++plats)
                if (m_tabell.iBruk(plats))
                    platser.push_back(plats);
            fråga(platser);
        }
        sortera();
        endResetModel();
    });
    connect(&tabell, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int första, int sista) { källaInfogad(första, sista); });
    connect(&tabell, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int första, int sista) { källaSkaTasBort(första, sista); });
    connect(&tabell, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int första, int sista) { källaBorttagen(första, sista); });
    connect(&tabell, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &från, const QModelIndex &till) { källaÄndrad(från.row(), till.row()); });
    sortera();
}

// m_dold must already cover the slots asked about, since nothing is resized while the threads
// write. No slot may be listed twice, so that no two threads write the same element.
void RecordSortProxy::fråga(const std::vector<int> &platser) {
    // A full register is asked on up to 8 threads, each its own share of the
    // slots; the filter only reads.
    påTrådar(platser.size(), [&](size_t från, size_t till) {
        for (size_t i = från; i < till; ++i)
            m_dold[size_t(platser[i])] = !m_filter(platser[i]);
    });
}

void RecordSortProxy::sättDold(int plats, bool d) {
    if (size_t(plats) >= m_dold.size())
        m_dold.resize(size_t(m_tabell.antalPlatser()), 0);
    m_dold[size_t(plats)] = d;
}

// Orders two table rows by the chosen column, then the other, then the slot. As no two rows share
// a slot, the order is complete, and it is the one sortera produces; the binary searches for a
// row's place depend on that agreement.
bool RecordSortProxy::före(int a, int b) const {
    const int pa = m_tabell.platsFörRad(a);
    const int pb = m_tabell.platsFörRad(b);
    for (const int kolumn : {m_kolumn, 1 - m_kolumn}) {
        const int ra = m_tabell.sortrang(pa, kolumn);
        const int rb = m_tabell.sortrang(pb, kolumn);
        if (ra != rb)
            return ra < rb;
    }
    return pa < pb;
}

// Must follow each change of m_tillKälla. With three table rows and {2, 0} shown, m_frånKälla
// becomes {1, -1, 0}.
void RecordSortProxy::byggOmvänd() {
    m_frånKälla.assign(size_t(m_tabell.AntalPoster()), -1);
    for (size_t r = 0; r < m_tillKälla.size(); ++r)
        m_frånKälla[size_t(m_tillKälla[r])] = int(r);
}

// Picks the shown rows out of the sorted ones without asking the filter, going by the answers in
// m_dold. It emits nothing; the caller announces the change.
void RecordSortProxy::byggSynliga() {
    if (!m_filter) {
        m_tillKälla = m_ordning;
    } else {
        m_tillKälla.clear();
        for (int rad : m_ordning)
            if (!dold(m_tabell.platsFörRad(rad)))
                m_tillKälla.push_back(rad);
    }
    byggOmvänd();
}

void RecordSortProxy::sortera() {
    // Two stable counting sorts by the names' ranks: first by the other
    // column, then by the chosen one, so equal names stand in the other
    // name's order and names equal in both in the order of their slots.
    // Linear in the rows.
    const int antalPlatser = m_tabell.antalPlatser();
    std::vector<int> platser;
    platser.reserve(size_t(m_tabell.AntalPoster()));
    // Chosen by having a row, not by being in use: during sättAlla a slot can hold a record whose
    // row is not yet announced.
    for (int plats = 0; plats < antalPlatser; ++plats)
        if (m_tabell.radFörPlats(plats) >= 0)
            platser.push_back(plats);
    std::vector<int> start;
    std::vector<int> sorterade(platser.size());
    auto räkna = [&](const std::vector<int> &in, int kolumn, std::vector<int> &ut) {
        // After the sums, start[r] is where rank r begins. Slots 0, 1, 2 with ranks 1, 0, 1 give
        // counts {0, 1, 2} and sums {0, 1, 3}; slot 0 goes to place 1, slot 1 to place 0 and slot
        // 2 to place 2, so slots of equal rank keep their order.
        start.assign(size_t(m_tabell.antalRanger()) + 1, 0);
        for (int plats : in)
            ++start[size_t(m_tabell.sortrang(plats, kolumn)) + 1];
        for (size_t r = 1; r < start.size(); ++r)
            start[r] += start[r - 1];
        for (int plats : in)
            ut[size_t(start[size_t(m_tabell.sortrang(plats, kolumn))]++)] = plats;
    };
    räkna(platser, 1 - m_kolumn, sorterade);
    räkna(sorterade, m_kolumn, platser);
    m_ordning.resize(platser.size());
    for (size_t i = 0; i < platser.size(); ++i)
        m_ordning[i] = m_tabell.radFörPlats(platser[i]);
    byggSynliga();
}

// Sorts again while selection and current row follow their records. The persistent indexes are
// turned into table rows before sortera replaces m_tillKälla, and back into proxy rows through the
// new m_frånKälla. They are fetched after the first signal, since views may make more of them in
// answer to it.
void RecordSortProxy::sorteraOmMedLayout() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList gamla = persistentIndexList();
    std::vector<std::pair<int, int>> källor;
    källor.reserve(size_t(gamla.size()));
    for (const QModelIndex &i : gamla)
        källor.emplace_back(i.row() >= 0 && size_t(i.row()) < m_tillKälla.size() ? m_tillKälla[size_t(i.row())] : -1,
                            i.column());
    sortera();
    QModelIndexList nya;
    nya.reserve(gamla.size());
    for (const auto &[källrad, kolumn] : källor)
        nya << (källrad >= 0 && size_t(källrad) < m_frånKälla.size() ? index(m_frånKälla[size_t(källrad)], kolumn)
                                                                     : QModelIndex());
    changePersistentIndexList(gamla, nya);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The direction is ignored: the list is always ascending. A column other than 1, such as the -1 a
// view can send, sorts by surname.
void RecordSortProxy::sort(int column, Qt::SortOrder) {
    m_kolumn = column == 1 ? 1 : 0;
    sorteraOmMedLayout();
}

// Sets a new filter, or none when it is empty. With baraSynliga only the rows shown now are asked
// and the rest stay hidden, which is right only when the new filter lets through nothing the old
// one stopped. With 5 records and 2 shown, 2 are asked instead of 5; without an earlier filter all
// are asked.
void RecordSortProxy::filtrera(Filter filter, bool baraSynliga) {
    beginResetModel();
    const bool förut = bool(m_filter);
    m_filter = std::move(filter);
    m_dold.assign(size_t(m_tabell.antalPlatser()), 0);
    if (m_filter) {
        const bool bland = baraSynliga && förut;
        if (bland)
            std::fill(m_dold.begin(), m_dold.end(), 1);
        const std::vector<int> &rader = bland ? m_tillKälla : m_ordning;
        std::vector<int> platser(rader.size());
        for (size_t i = 0; i < rader.size(); ++i)
            platser[i] = m_tabell.platsFörRad(rader[i]);
        fråga(platser);
    }
    byggSynliga();
    endResetModel();
}

// Hidden records are included, in the order they would have if shown.
std::vector<int> RecordSortProxy::allaPlatser() const {
    std::vector<int> ut;
    ut.reserve(m_ordning.size());
    for (int rad : m_ordning)
        ut.push_back(m_tabell.platsFörRad(rad));
    return ut;
}

// The row must be hidden when this is called, and m_tillKälla in före's order, or the binary
// search finds a wrong place.
void RecordSortProxy::visaRad(int källrad) {
    // Shown now: it takes its sorted place among the rows shown.
    sättDold(m_tabell.platsFörRad(källrad), false);
    const auto var =
        std::upper_bound(m_tillKälla.begin(), m_tillKälla.end(), källrad, [this](int a, int b) { return före(a, b); });
    const int rad = int(var - m_tillKälla.begin());
    beginInsertRows({}, rad, rad);
    m_tillKälla.insert(var, källrad);
    byggOmvänd();
    endInsertRows();
}

// Works in four steps: rows that no longer pass are removed at their old places, the rest is
// sorted, rows that now pass are put in, and the changed rows are announced. Insertion has to wait
// for the sort, because a changed name may have left the list out of order.
void RecordSortProxy::källaÄndrad(int första, int sista) {
    // An edited record may no longer pass the filter, or pass it now; a
    // changed name may move its row.
    std::vector<int> blirSynliga;
    for (int källrad = första; källrad <= sista; ++källrad) {
        const int plats = m_tabell.platsFörRad(källrad);
        const bool ska = visas(plats);
        // Looked up anew on each turn, as a removal earlier in the loop moves the rows below it.
        const int rad = m_frånKälla[size_t(källrad)];
        if (rad >= 0 && !ska) {
            beginRemoveRows({}, rad, rad);
            sättDold(plats, true);
            m_tillKälla.erase(m_tillKälla.begin() + rad);
            byggOmvänd();
            endRemoveRows();
        } else if (rad < 0 && ska) {
            blirSynliga.push_back(källrad);
        }
    }
    sorteraOmMedLayout();
    for (int källrad : blirSynliga)
        visaRad(källrad);
    // The layout change tells views that rows moved, not that their texts are new, so each changed
    // row still shown is announced at its final place.
    for (int r = första; r <= sista; ++r) {
        const int rad = m_frånKälla[size_t(r)];
        if (rad >= 0) {
            const QModelIndex i = index(rad, 0);
            emit dataChanged(i, i.siblingAtColumn(1));
        }
    }
}

void RecordSortProxy::källaInfogad(int första, int sista) {
    // The table only appends rows; rows before them keep their numbers.
    m_frånKälla.resize(size_t(m_tabell.AntalPoster()), -1);
    m_dold.resize(size_t(m_tabell.antalPlatser()), 0);
    const int antal = sista - första + 1;
    // A few rows are put in one by one at their sorted places, so views see plain insertions. Each
    // costs a pass over the list, so beyond 16 a single sort takes over.
    if (antal <= 16) {
        for (int källrad = första; källrad <= sista; ++källrad) {
            m_ordning.insert(std::upper_bound(m_ordning.begin(), m_ordning.end(), källrad,
                                              [this](int a, int b) { return före(a, b); }),
                             källrad);
            const int plats = m_tabell.platsFörRad(källrad);
            if (visas(plats))
                visaRad(källrad);
            else
                sättDold(plats, true);
        }
        return;
    }
    // Many rows at once: add the ones shown at the end, then sort once.
    std::vector<int> nya;
    for (int källrad = första; källrad <= sista; ++källrad) {
        m_ordning.push_back(källrad);
        const int plats = m_tabell.platsFörRad(källrad);
        const bool syns = visas(plats);
        sättDold(plats, !syns);
        if (syns)
            nya.push_back(källrad);
    }
    if (!nya.empty()) {
        const int start = int(m_tillKälla.size());
        beginInsertRows({}, start, start + int(nya.size()) - 1);
        m_tillKälla.insert(m_tillKälla.end(), nya.begin(), nya.end());
        byggOmvänd();
        endInsertRows();
    }
    sorteraOmMedLayout();
}

// Runs while the table still has the rows, the last moment when m_frånKälla can tell where the row
// stands. Several rows in one block may be scattered over the sorted list, so they become a reset
// that källaBorttagen ends.
void RecordSortProxy::källaSkaTasBort(int första, int sista) {
    if (första != sista) {
        beginResetModel();
        return;
    }
    const int rad = m_frånKälla[size_t(första)];
    // Kept for källaBorttagen, which may end a removal only if one was begun; a hidden row goes
    // without a signal.
    m_tarBortSynlig = rad >= 0;
    if (m_tarBortSynlig)
        beginRemoveRows({}, rad, rad);
}

void RecordSortProxy::källaBorttagen(int första, int sista) {
    if (första != sista) {
        sortera();
        endResetModel();
        return;
    }
    // Drops the removed row and lowers the numbers above it, as the table has done. Removing row 1
    // from {2, 0, 1} leaves {2, 0} and then {1, 0}. The others keep their order, so no new sort is
    // needed.
    const auto utan = [första](std::vector<int> &rader) {
        rader.erase(std::remove(rader.begin(), rader.end(), första), rader.end());
        for (int &k : rader)
            if (k > första)
                --k;
    };
    utan(m_ordning);
    utan(m_tillKälla);
    byggOmvänd();
    if (m_tarBortSynlig)
        endRemoveRows();
    m_tarBortSynlig = false;
}

QModelIndex RecordSortProxy::index(int row, int column, const QModelIndex &parent) const {
    if (parent.isValid() || row < 0 || column < 0 || column > 1 || size_t(row) >= m_tillKälla.size())
        return {};
    return createIndex(row, column);
}

QModelIndex RecordSortProxy::parent(const QModelIndex &) const { return {}; }

int RecordSortProxy::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_tillKälla.size());
}

int RecordSortProxy::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

bool RecordSortProxy::hasChildren(const QModelIndex &parent) const { return !parent.isValid() && rowCount() > 0; }

// An index from another model or past the shown rows gives an invalid index rather than a wrong
// record.
QModelIndex RecordSortProxy::mapToSource(const QModelIndex &proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this || size_t(proxyIndex.row()) >= m_tillKälla.size())
        return {};
    return m_tabell.index(m_tillKälla[size_t(proxyIndex.row())], proxyIndex.column());
}

// A hidden row has -1 in m_frånKälla, which index answers with an invalid index.
QModelIndex RecordSortProxy::mapFromSource(const QModelIndex &sourceIndex) const {
    if (!sourceIndex.isValid() || size_t(sourceIndex.row()) >= m_frånKälla.size())
        return {};
    return index(m_frånKälla[size_t(sourceIndex.row())], sourceIndex.column());
}

// Columns stand as in the table, so the section goes through as it is, and the headings are there
// also when the filter hides all rows.
QVariant RecordSortProxy::headerData(int section, Qt::Orientation o, int role) const {
    return m_tabell.headerData(section, o, role);
}
