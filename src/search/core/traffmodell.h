#pragma once

#include "search/core/traffrad.h"

#include <QAbstractListModel>
#include <vector>

// The model behind the search and import lists: lines already sorted, each
// carrying the index of its record as item data. It is filled in one go, so
// tens of thousands of lines show at once.
class HitListModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int IndexRoll = Qt::UserRole;

    explicit HitListModel(QObject *parent = nullptr);

    void setLines(std::vector<Träff> träffar);
    void clear();

    const std::vector<Träff> &träffar() const { return m_träffar; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<Träff> m_träffar;
};
