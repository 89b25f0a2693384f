#pragma once

#include "register/post.h"

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Sample records and a look at a model, for every test; QtCore only, so the
// tests of the core library use them too.
namespace Testhjalp {

// A record whose 17 fields all hold the empty marker.
inline Post allaTomma() {
    Post p;
    for (Fält f : FilOrdning)
        p.*f = Tomt();
    return p;
}

// A record with these two names and markers elsewhere.
inline Post post(const QString &efternamn, const QString &förnamn) {
    Post p = allaTomma();
    p.Efternamn = efternamn;
    p.Förnamn = förnamn;
    return p;
}

// A record with these values in file order; the fields after them hold markers.
inline Post post(std::initializer_list<QString> fält) {
    Post p;
    auto it = fält.begin();
    for (Fält f : FilOrdning)
        p.*f = it != fält.end() ? *it++ : Tomt();
    return p;
}

// The texts of one column of a model, top to bottom.
inline QStringList kolumn(const QAbstractItemModel &m, int k) {
    QStringList ut;
    for (int r = 0; r < m.rowCount(); ++r)
        ut << m.index(r, k).data().toString();
    return ut;
}

} // namespace Testhjalp
