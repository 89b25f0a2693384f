/*
 * Serves a finished list of hits to Qt views as flat, read-only rows, replaced only as a whole, so
 * a row number is the position in m_träffar.
 */
#include "search/core/traffmodell.h"

HitListModel::HitListModel(QObject *parent) : QAbstractListModel(parent) {}

void HitListModel::setLines(std::vector<Träff> träffar) {
    beginResetModel();
    // Swapped between the two reset calls, so that views drop their old indexes along with the old
    // rows.
    m_träffar = std::move(träffar);
    endResetModel();
}

void HitListModel::clear() { setLines({}); }

int HitListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_träffar.size()); }

QVariant HitListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Träff &t = m_träffar[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return t.rad;
    case IndexRoll:
        return t.index;
    default:
        return {};
    }
}

Qt::ItemFlags HitListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
