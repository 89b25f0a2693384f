#include "posttabell.h"

#include "texter.h"

#include <QLocale>

QCollator SvenskKollator() {
    QCollator k{QLocale(QLocale::Swedish, QLocale::Sweden)};
    k.setCaseSensitivity(Qt::CaseInsensitive);
    return k;
}

QString Nyckel(int plats) { return QLatin1Char('A') + QString::number(plats); }

qint16 IndexFranNyckel(const QString &nyckel) { return qint16(QStringView(nyckel).mid(1).toInt()); }

RecordTable::RecordTable(QObject *parent) : QAbstractTableModel(parent), m_kollator(SvenskKollator()) {
    återställ();
}

void RecordTable::återställ() { läsIn({}); }

void RecordTable::läsIn(std::vector<Post> poster) {
    beginResetModel();
    m_platser = std::move(poster);
    for (auto &n : m_nycklar) {
        n.clear();
        n.resize(std::max<size_t>(m_platser.size(), 1));
    }
    if (m_platser.empty()) {
        m_platser.emplace_back();
    } else {
        for (size_t i = 0; i < m_platser.size(); ++i) {
            m_platser[i].Aktiv = -1;
            sättNycklar(int(i));
        }
    }
    byggRadindex();
    m_ändrad = false;
    endResetModel();
}

void RecordTable::byggRadindex() {
    m_rader.clear();
    m_radFörPlats.assign(m_platser.size(), -1);
    for (size_t i = 0; i < m_platser.size(); ++i)
        if (m_platser[i].Aktiv == -1) {
            m_radFörPlats[i] = int(m_rader.size());
            m_rader.push_back(int(i));
        }
}

bool RecordTable::ärFull() const { return AntalPoster() >= MaxPlatser; }

int RecordTable::LedigPlats() {
    for (size_t i = 0; i < m_platser.size(); ++i)
        if (m_platser[i].Aktiv == 0)
            return int(i);
    if (antalPlatser() >= MaxPlatser)
        return -1;
    m_platser.emplace_back();
    m_radFörPlats.push_back(-1);
    for (auto &n : m_nycklar)
        n.emplace_back();
    return övreGräns();
}

int RecordTable::radFörPlats(int plats) const {
    if (plats < 0 || plats >= antalPlatser())
        return -1;
    return m_radFörPlats[size_t(plats)];
}

void RecordTable::sättNycklar(int plats) {
    const Post &p = m_platser[size_t(plats)];
    m_nycklar[0][size_t(plats)].emplace(m_kollator.sortKey(p.Efternamn));
    m_nycklar[1][size_t(plats)].emplace(m_kollator.sortKey(p.Förnamn));
}

const QCollatorSortKey &RecordTable::sortnyckel(int plats, int kolumn) const {
    return *m_nycklar[kolumn == 1 ? 1 : 0][size_t(plats)];
}

void RecordTable::sättPost(int plats, Post post) {
    Q_ASSERT(plats >= 0 && plats < antalPlatser());
    post.Aktiv = -1;
    m_platser[size_t(plats)] = std::move(post);
    sättNycklar(plats);
    m_ändrad = true;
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
        m_platser[size_t(plats)] = Post{};
        m_nycklar[0][size_t(plats)].reset();
        m_nycklar[1][size_t(plats)].reset();
        endRemoveRows();
    } else {
        m_platser[size_t(plats)] = Post{};
    }
    m_ändrad = true;
}

int RecordTable::läggTillAlla(const std::vector<Post> &poster) {
    if (poster.empty())
        return 0;
    // Place every record first, then announce all new rows at once.
    std::vector<int> nya;
    nya.reserve(poster.size());
    size_t sök = 0;
    for (const Post &p : poster) {
        while (sök < m_platser.size() && m_platser[sök].Aktiv != 0)
            ++sök;
        if (sök == m_platser.size()) {
            if (antalPlatser() >= MaxPlatser)
                break;
            m_platser.emplace_back();
            m_radFörPlats.push_back(-1);
            for (auto &n : m_nycklar)
                n.emplace_back();
        }
        m_platser[sök] = p;
        m_platser[sök].Aktiv = -1;
        sättNycklar(int(sök));
        nya.push_back(int(sök));
    }
    if (nya.empty())
        return 0;
    const int första = AntalPoster();
    beginInsertRows({}, första, första + int(nya.size()) - 1);
    for (int plats : nya) {
        m_radFörPlats[size_t(plats)] = int(m_rader.size());
        m_rader.push_back(plats);
    }
    endInsertRows();
    m_ändrad = true;
    return int(nya.size());
}

int RecordTable::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : AntalPoster(); }

int RecordTable::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant RecordTable::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= AntalPoster())
        return {};
    const int plats = m_rader[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const Post &p = m_platser[size_t(plats)];
        return index.column() == 0 ? p.Efternamn : p.Förnamn;
    }
    case NyckelRoll:
        return Nyckel(plats);
    case PlatsRoll:
        return plats;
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
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

RecordSortProxy::RecordSortProxy(RecordTable &tabell, QObject *parent)
    : QSortFilterProxyModel(parent), m_tabell(tabell) {
    setSourceModel(&tabell);
    setDynamicSortFilter(true);
}

bool RecordSortProxy::lessThan(const QModelIndex &vänster, const QModelIndex &höger) const {
    const int kolumn = vänster.column();
    const int a = m_tabell.platsFörRad(vänster.row());
    const int b = m_tabell.platsFörRad(höger.row());
    const int c = m_tabell.sortnyckel(a, kolumn).compare(m_tabell.sortnyckel(b, kolumn));
    if (c != 0)
        return c < 0;
    return a < b;
}
