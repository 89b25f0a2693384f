#include "search/core/traffrad.h"
#include "register/visning.h"

#include "register/posttabell.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <algorithm>
#include <deque>
#include <tuple>

namespace Traffrad {

QString efternamnsdel(const QString &efternamn) {
    if (efternamn.size() < Kolumnbredd)
        return efternamn;
    return efternamn.left(Kortlängd) + QStringLiteral("...");
}

} // namespace Traffrad

QString Träffrad(const QString &efternamn, const QString &förnamn) {
    // A line break in a name would break the line; it shows as a mark.
    QString rad = Visning::kopia(Traffrad::efternamnsdel(efternamn));
    const QString visatFörnamn = Visning::kopia(förnamn);
    rad.reserve(Traffrad::Kolumnbredd + visatFörnamn.size());
    rad.append(QString(Traffrad::Kolumnbredd - rad.size(), QLatin1Char(' ')));
    rad.append(visatFörnamn);
    return rad;
}

namespace {

// Sort keys made once per distinct text: registers repeat first names and
// surnames a lot, and a key costs far more than a hash lookup.
class Nyckelförråd {
public:
    Nyckelförråd() : m_kollator(SvenskKollator()) {}

    const QCollatorSortKey *nyckel(const QString &text) {
        auto it = m_kända.constFind(text);
        if (it != m_kända.cend())
            return *it;
        m_nycklar.push_back(m_kollator.sortKey(text));
        const QCollatorSortKey *ny = &m_nycklar.back();
        m_kända.insert(text, ny);
        return ny;
    }

private:
    QCollator m_kollator;
    std::deque<QCollatorSortKey> m_nycklar; // a deque keeps the addresses handed out
    QHash<QString, const QCollatorSortKey *> m_kända;
};

struct Sortpost {
    const QCollatorSortKey *efternamn;
    const QCollatorSortKey *förnamn;
    int index;
};

void sortera(std::vector<Sortpost> &v) {
    std::sort(v.begin(), v.end(), [](const Sortpost &a, const Sortpost &b) {
        if (a.efternamn != b.efternamn) {
            const int c = a.efternamn->compare(*b.efternamn);
            if (c != 0)
                return c < 0;
        }
        if (a.förnamn != b.förnamn) {
            const int c = a.förnamn->compare(*b.förnamn);
            if (c != 0)
                return c < 0;
        }
        return a.index < b.index;
    });
}

} // namespace

// The surname column is compared without its filling blanks: that keeps a
// surname that is a prefix of another first whether or not the collation
// weighs blanks, and lets a short surname use the key the table already has.
std::vector<Träff> Träfflista(const RecordTable &tabell, const std::vector<int> &platser) {
    // The usual case, every surname shorter than its column: the table's
    // ranks order the hits exactly as their keys would, by comparing numbers.
    const bool allaKorta = std::all_of(platser.begin(), platser.end(), [&tabell](int plats) {
        return tabell.namn(plats, 0).size() < Traffrad::Kolumnbredd;
    });
    if (allaKorta) {
        struct Rangpost {
            int efternamn, förnamn, index;
        };
        std::vector<Rangpost> r;
        r.reserve(platser.size());
        for (int plats : platser)
            r.push_back({tabell.sortrang(plats, 0), tabell.sortrang(plats, 1), plats});
        std::sort(r.begin(), r.end(), [](const Rangpost &a, const Rangpost &b) {
            return std::tie(a.efternamn, a.förnamn, a.index) < std::tie(b.efternamn, b.förnamn, b.index);
        });
        std::vector<Träff> ut;
        ut.reserve(r.size());
        for (const Rangpost &s : r)
            ut.push_back({Träffrad(tabell.namn(s.index, 0), tabell.namn(s.index, 1)), s.index});
        return ut;
    }

    Nyckelförråd förråd;
    std::vector<Sortpost> v;
    v.reserve(platser.size());
    for (int plats : platser) {
        const QString &efternamn = tabell.namn(plats, 0);
        const bool kort = efternamn.size() < Traffrad::Kolumnbredd;
        const QCollatorSortKey *e =
            kort ? &tabell.sortnyckel(plats, 0) : förråd.nyckel(Traffrad::efternamnsdel(efternamn));
        v.push_back({e, &tabell.sortnyckel(plats, 1), plats});
    }
    sortera(v);
    std::vector<Träff> ut;
    ut.reserve(v.size());
    for (const Sortpost &s : v)
        ut.push_back({Träffrad(tabell.namn(s.index, 0), tabell.namn(s.index, 1)), s.index});
    return ut;
}

std::vector<Träff> Träfflista(const std::vector<Post> &poster) {
    Nyckelförråd förråd;
    std::vector<Sortpost> v;
    v.reserve(poster.size());
    for (size_t i = 0; i < poster.size(); ++i) {
        const Post &p = poster[i];
        v.push_back({förråd.nyckel(Traffrad::efternamnsdel(p.Efternamn)), förråd.nyckel(p.Förnamn), int(i)});
    }
    sortera(v);
    std::vector<Träff> ut;
    ut.reserve(v.size());
    for (const Sortpost &s : v)
        ut.push_back({Träffrad(poster[size_t(s.index)]), s.index});
    return ut;
}
