#pragma once

#include "register/post.h"
#include "register/postlager.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <array>
#include <deque>
#include <functional>
#include <vector>

// The open register: a table of slots, reused when a record is deleted, and at
// the same time the model that the main list shows. One row per slot in use;
// the row's key is "A" followed by the slot index. Because the list is a view
// of the table, table, list and count cannot drift apart.
class RecordTable : public QAbstractTableModel {
    Q_OBJECT

public:
    // Slots 0 to 32767.
    static constexpr int MaxPlatser = 32768;
    enum Roll { NyckelRoll = Qt::UserRole + 1, PlatsRoll, IdRoll };

    explicit RecordTable(QObject *parent = nullptr);

    // Empty-register shape: one free, empty slot 0.
    void återställ();

    // Replaces the whole table by these records in slots 0 to n - 1, all in
    // use (an empty vector gives the empty-register shape).
    void läsIn(const std::vector<Post> &poster);
    // The same with the records of a register file, kept in its bytes.
    void läsInLager(Postlager lager);

    // The lowest free slot, or a new one appended at the end. -1 when every
    // slot up to 32767 is in use (the table is then left as it was).
    int LedigPlats();

    // Stores the record in the slot, marks it in use and shows it in the list
    // (a new row, or the same row with the new names when the slot was in use).
    // A record put into a free slot gets a new id; one stored over a record in
    // use is that record edited and keeps its id.
    void sättPost(int plats, Post post);
    // The same with the record's id given: a record that comes back (an undone
    // deletion, the sync's result) keeps the id it had. An id the table has
    // never handed out is not accepted (the call does nothing); one held by
    // another slot moves from it.
    void sättPost(int plats, Post post, PostId id);

    // Frees the slot: 17 empty texts, Aktiv 0, its row removed, its id gone.
    void taBort(int plats);

    // Adds each record to the lowest free slot, in order, as one change of the
    // list. Stops when the table is full; returns how many were added.
    int läggTillAlla(const std::vector<Post> &poster);
    // The same for records held elsewhere (an import's), without a copy of them.
    int läggTillAlla(const std::vector<const Post *> &poster);

    // Many slots at once, each announced to the list in one change, so that a
    // step of many records (an import undone and done again) takes no longer
    // than reading them: frees the slots as taBort does.
    void taBortAlla(const std::vector<int> &platser);
    // Stores a record in each slot with its id, as sättPost with an id does
    // (a slot past the end is made first, an id held by another slot moves
    // from it, an id never handed out is left out). The n-th record is asked
    // for from post(n, ut) when it is stored, into the same ut each time, so
    // that many records need not be held as texts at once.
    struct Insättning {
        int plats = 0;
        PostId id = 0;
    };
    void sättAlla(const std::vector<Insättning> &var, const std::function<void(size_t n, Post &ut)> &post);
    // Marks the register changed or unchanged since it was last saved without
    // touching a record: the undo history knows when the records are those of
    // the file again.
    void sättÄndrad(bool ändrad) { m_ändrad = ändrad; }

    int antalPlatser() const { return m_lager.antal(); }
    int övreGräns() const { return antalPlatser() - 1; }
    // The record in a slot (Aktiv -1 when in use), decoded when asked for:
    // code that goes through many records reads fields or uses läsTill.
    Post post(int plats) const { return m_lager.post(plats); }
    void läsTill(int plats, Post &ut) const { m_lager.läsTill(plats, ut); }
    bool iBruk(int plats) const { return m_lager.iBruk(plats); }
    QString fält(int plats, Fält f) const { return m_lager.fält(plats, fältnummer(f)); }
    // Every field's bytes in the file's line order, as Postlager::bytes.
    bool postbytes(int plats, std::array<QByteArrayView, AntalFält> &ut) const { return m_lager.bytes(plats, ut); }
    // The lines of the fields från to till with the line ends between them, as Postlager::rader.
    std::optional<QByteArrayView> radbytes(int plats, Fält från, Fält till) const {
        return m_lager.rader(plats, fältnummer(från), fältnummer(till));
    }
    // The surname (column 0) or first name (1) of a slot, shared by every
    // slot with the same name; empty for a free slot.
    const QString &namn(int plats, int kolumn) const;
    // Appends the slot's lines as the register file holds them; false when a
    // character has no byte in the file's code page.
    bool kodaPost(int plats, QByteArray &ut) const { return m_lager.koda(plats, ut); }
    bool ärFull() const;

    // Records in use, which is the number of items in the list.
    int AntalPoster() const { return int(m_rader.size()); }

    int platsFörRad(int rad) const { return m_rader[size_t(rad)]; }
    int radFörPlats(int plats) const; // -1 for a free slot

    // Whether the register changed since it was last read in or saved.
    bool ändrad() const { return m_ändrad; }
    // After a save: unchanged, and the records in use, in slot order, are the
    // file's records from now on (see idFörPosition).
    void markeraSparad();

    // The id of the record in a slot; 0 for a free slot.
    PostId id(int plats) const;
    // The slot of the record with this id; -1 when there is none (deleted).
    int platsFörId(PostId id) const;
    // The id of the record that stood at this place (0 = the first record) of
    // the file last read or saved; 0 when there is none or it is deleted.
    PostId idFörPosition(int position) const;
    // The place in the file last read or saved of the record with this id; -1
    // for a record added since.
    int positionFörId(PostId id) const;
    // Ids run upwards from 1; the next one the table will hand out.
    PostId nästaId() const { return m_nästaId; }
    // Makes the table hand out ids from this one on (ids handed out elsewhere,
    // by the sync, are then never given again).
    void reserveraIdTill(PostId nästa) { m_nästaId = std::max(m_nästaId, nästa); }

    // Swedish, case-insensitive sort key of a slot's surname (column 0) or first name (1).
    // Slots with the same name share one key (the same object).
    const QCollatorSortKey &sortnyckel(int plats, int kolumn) const;
    // The place of that key among the keys of every name in the table: equal
    // ranks for names the collator finds equal, a lower rank sorts first.
    int sortrang(int plats, int kolumn) const;
    // Ranks run from 0 to this number less one.
    int antalRanger() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void börjaOm();
    void sättNycklar(int plats, const QString &efternamn, const QString &förnamn);
    int nyckelFör(const QString &namn);
    void rangordna() const;
    void byggRadindex();
    void nyaIder();
    void sättId(int plats, PostId id);

    Postlager m_lager;
    // slot -> id (0 when free), and the place in the file last read or saved
    // -> id. The ways back are made when first asked for, so that opening a
    // full register does not build them; once made, they are kept up to date.
    std::vector<PostId> m_id;
    std::vector<PostId> m_sparadOrdning;
    mutable QHash<PostId, int> m_platsFörId;
    mutable QHash<PostId, int> m_positionFörId;
    mutable bool m_platsIndexKlart = false;
    mutable bool m_positionIndexKlart = false;
    PostId m_nästaId = 1;
    std::vector<int> m_rader;       // row -> slot
    std::vector<int> m_radFörPlats; // slot -> row, -1 when free
    // A register repeats its names a lot, so a collator key is made once per
    // distinct name: slot -> key number for each column (-1 when free),
    // name -> key number, and key number -> name. The deque keeps every key
    // where it was made.
    std::vector<int> m_nyckelnummer[2];
    QHash<QString, int> m_nummerFör;
    std::vector<QString> m_namn;
    std::deque<QCollatorSortKey> m_nycklar;
    mutable std::vector<int> m_rang; // key number -> rank, made again after a new name
    mutable int m_antalRanger = 0;
    mutable bool m_rangGammal = false;
    QCollator m_kollator;
    bool m_ändrad = false;
};

using PostTabell = RecordTable;

// "A" followed by the slot index in decimal.
QString Nyckel(int plats);
// The slot index of a key made by Nyckel.
qint16 IndexFranNyckel(const QString &nyckel);

// The main list's order: ascending by the chosen column, Swedish and
// case-insensitive (Å, Ä, Ö after Z), through the table's precomputed keys;
// equal names by the other column in the same order, then by slot.
// It sorts a permutation of the table's rows itself, so a full register
// re-sorts in a few milliseconds and the selection stays with its record.
class RecordSortProxy : public QAbstractProxyModel {
    Q_OBJECT

public:
    // Whether the record in a slot is shown. A large register is asked on
    // several threads at once: the filter only reads the table.
    using Filter = std::function<bool(int plats)>;

    explicit RecordSortProxy(RecordTable &tabell, QObject *parent = nullptr);

    // Only ascending order exists.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_kolumn; }

    // Shows only the records the filter lets through (an empty filter shows
    // every record), as one reset of the list. With baraSynliga only the
    // records shown now are asked: the caller knows the new filter lets
    // through none of those it hides. A record added or edited later is asked
    // when it comes.
    void filtrera(Filter filter, bool baraSynliga = false);
    bool filtrerad() const { return bool(m_filter); }
    // The slots of every record in the list's order, the hidden ones included.
    std::vector<int> allaPlatser() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    bool före(int källradA, int källradB) const;
    bool dold(int plats) const { return size_t(plats) < m_dold.size() && m_dold[size_t(plats)]; }
    void sättDold(int plats, bool d);
    void fråga(const std::vector<int> &platser);
    bool visas(int plats) const { return !m_filter || m_filter(plats); }
    void sortera();
    void byggSynliga();
    void byggOmvänd();
    void sorteraOmMedLayout();
    void visaRad(int källrad);
    void källaÄndrad(int första, int sista);
    void källaInfogad(int första, int sista);
    void källaSkaTasBort(int första, int sista);
    void källaBorttagen(int första, int sista);

    RecordTable &m_tabell;
    int m_kolumn = 0;
    Filter m_filter;
    std::vector<char> m_dold;     // slot -> hidden by the filter
    std::vector<int> m_ordning;   // every table row, in the list's order
    std::vector<int> m_tillKälla; // proxy row -> table row: the rows of m_ordning not hidden
    std::vector<int> m_frånKälla; // table row -> proxy row, -1 when hidden
    bool m_tarBortSynlig = false; // the row being removed is shown
};

// The collator every sorted list of the program uses.
QCollator SvenskKollator();
