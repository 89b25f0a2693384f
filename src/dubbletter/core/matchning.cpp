#include "dubbletter/core/matchning.h"

#include "register/posttabell.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace Matchning {

namespace {

bool ärBindestreck(QChar c) {
    return c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u2012' || c == u'\u2013' || c == u'\u2014';
}

// Case and accents folded, blanks and hyphens gone: "Anna-Karin" and "anna karin" are one name.
QString vikNamn(const QString &namn) {
    if (ärTomt(namn))
        return {};
    const QString nedbruten = namn.normalized(QString::NormalizationForm_KD);
    QString ut;
    ut.reserve(nedbruten.size());
    for (const QChar c : nedbruten) {
        if (c.isSpace() || ärBindestreck(c) || c.category() == QChar::Mark_NonSpacing ||
            c.category() == QChar::Mark_SpacingCombining || c.category() == QChar::Mark_Enclosing)
            continue;
        ut += c;
    }
    return ut.toCaseFolded();
}

QString siffror(QStringView text) {
    QString ut;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            ut += c;
    return ut;
}

} // namespace

QString namnnyckel(const QString &efternamn, const QString &förnamn) {
    const QString e = vikNamn(efternamn), f = vikNamn(förnamn);
    if (e.isEmpty() && f.isEmpty())
        return {};
    return e + QChar(u'\x1f') + f;
}

QString telefonnyckel(const QString &nummer) {
    if (ärTomt(nummer))
        return {};
    // "+46 (0)70": the zero in brackets is the one a caller inside the country dials instead of +46.
    QString text = nummer;
    text.remove(QStringLiteral("(0)"));
    const QString trimmad = text.trimmed();
    QString d = siffror(trimmad);
    if (trimmad.startsWith(u'+'))
        d.prepend(QStringLiteral("00"));
    if (d.startsWith(QStringLiteral("0046"))) {
        qsizetype i = 4;
        while (i < d.size() && d[i] == u'0')
            ++i;
        d = QStringLiteral("0") + d.mid(i);
    }
    return d.size() >= 6 ? d : QString();
}

QString epostnyckel(const QString &adress) {
    const QString a = adress.trimmed();
    if (!a.contains(u'@'))
        return {};
    return a.toCaseFolded();
}

QString personnummernyckel(const QString &nummer) {
    QString d = siffror(nummer);
    if (d.size() == 12)
        d = d.mid(2);
    return d.size() >= 6 ? d : QString();
}

Nycklar nycklar(const Post &p) {
    Nycklar n;
    n.namn = namnnyckel(p.Efternamn, p.Förnamn);
    for (Fält f : {&Post::Telhem, &Post::Telarbete, &Post::Mobil, &Post::Fax}) {
        const QString t = telefonnyckel(p.*f);
        if (!t.isEmpty() && !n.telefoner.contains(t))
            n.telefoner << t;
    }
    n.epost = epostnyckel(p.Email);
    n.personnummer = personnummernyckel(p.Personnummer);
    // Each field with its length first, so that no two different records give the same bytes.
    for (Fält f : FilOrdning) {
        const QString &v = p.*f;
        const qsizetype längd = v.size();
        n.allaFält.append(reinterpret_cast<const char *>(&längd), sizeof längd);
        n.allaFält.append(reinterpret_cast<const char *>(v.utf16()), v.size() * 2);
    }
    return n;
}

namespace {

// Sure groups as sets that are joined, each set knowing its identity number,
// so that a join that would put two different numbers in one set is refused.
class Mängder {
public:
    explicit Mängder(const std::vector<Nycklar> &n) : m_förälder(n.size()), m_pnr(n.size()), m_delat(n.size(), 0) {
        std::iota(m_förälder.begin(), m_förälder.end(), 0);
        for (size_t i = 0; i < n.size(); ++i)
            m_pnr[i] = n[i].personnummer;
    }

    int rot(int i) {
        while (m_förälder[size_t(i)] != i) {
            m_förälder[size_t(i)] = m_förälder[size_t(m_förälder[size_t(i)])];
            i = m_förälder[size_t(i)];
        }
        return i;
    }

    bool förenlig(int a, int b) {
        const QString &pa = m_pnr[size_t(rot(a))], &pb = m_pnr[size_t(rot(b))];
        return pa.isEmpty() || pb.isEmpty() || pa == pb;
    }

    // Joins the sets of a and b unless their identity numbers differ.
    bool förena(int a, int b, unsigned delat) {
        int ra = rot(a), rb = rot(b);
        if (ra == rb) {
            m_delat[size_t(ra)] |= delat;
            return true;
        }
        if (!förenlig(ra, rb))
            return false;
        if (rb < ra)
            std::swap(ra, rb);
        m_förälder[size_t(rb)] = ra;
        if (m_pnr[size_t(ra)].isEmpty())
            m_pnr[size_t(ra)] = m_pnr[size_t(rb)];
        m_delat[size_t(ra)] |= m_delat[size_t(rb)] | delat;
        return true;
    }

    unsigned delat(int i) { return m_delat[size_t(rot(i))]; }

private:
    std::vector<int> m_förälder;
    std::vector<QString> m_pnr;
    std::vector<unsigned> m_delat;
};

// Joins every record of a bucket that can be joined: each with the first set
// of the bucket it agrees with. The sets kept apart are few (one per
// different identity number), so this stays near linear.
void förenaHink(Mängder &m, const std::vector<int> &hink, unsigned delat) {
    std::vector<int> rötter;
    for (int i : hink) {
        bool förenad = false;
        for (int &r : rötter) {
            if (m.förena(r, i, delat)) {
                r = m.rot(r);
                förenad = true;
                break;
            }
        }
        if (!förenad)
            rötter.push_back(m.rot(i));
    }
}

// The contact keys of a record, each marked with its kind.
template <typename F> void förVarjeKontaktnyckel(const Nycklar &n, F &&f) {
    for (const QString &t : n.telefoner)
        f(QStringLiteral("t") + t, Telefon);
    if (!n.epost.isEmpty())
        f(QStringLiteral("e") + n.epost, Epost);
    if (!n.personnummer.isEmpty())
        f(QStringLiteral("p") + n.personnummer, Personnummer);
}

} // namespace

std::vector<Grupp> hitta(const std::vector<Nycklar> &n) {
    const int antal = int(n.size());
    Mängder m(n);

    QHash<QString, std::vector<int>> perNamn;
    QHash<QByteArray, std::vector<int>> perInnehåll;
    QHash<QString, std::vector<int>> perKontakt;
    for (int i = 0; i < antal; ++i) {
        if (!n[size_t(i)].namn.isEmpty())
            perNamn[n[size_t(i)].namn].push_back(i);
        perInnehåll[n[size_t(i)].allaFält].push_back(i);
        förVarjeKontaktnyckel(n[size_t(i)], [&](const QString &k, unsigned) { perKontakt[k].push_back(i); });
    }

    // Sure: alike in every field, or the same name and something shared.
    for (const std::vector<int> &hink : std::as_const(perInnehåll))
        if (hink.size() > 1)
            förenaHink(m, hink, AllaFält | (n[size_t(hink.front())].namn.isEmpty() ? 0u : unsigned(Namn)));
    for (const std::vector<int> &namnsakar : std::as_const(perNamn)) {
        if (namnsakar.size() < 2)
            continue;
        // In the order the keys first appear, so that the same register always gives the same groups.
        QHash<QString, size_t> hinkFör;
        std::vector<std::pair<unsigned, std::vector<int>>> delade;
        for (int i : namnsakar)
            förVarjeKontaktnyckel(n[size_t(i)], [&](const QString &k, unsigned slag) {
                auto it = hinkFör.constFind(k);
                if (it == hinkFör.cend()) {
                    it = hinkFör.insert(k, delade.size());
                    delade.push_back({slag, {}});
                }
                delade[it.value()].second.push_back(i);
            });
        for (const auto &[slag, hink] : delade)
            if (hink.size() > 1)
                förenaHink(m, hink, Namn | slag);
    }

    std::vector<Grupp> säkra;
    {
        QHash<int, std::vector<int>> perRot;
        for (int i = 0; i < antal; ++i)
            perRot[m.rot(i)].push_back(i);
        for (auto it = perRot.cbegin(); it != perRot.cend(); ++it)
            if (it.value().size() > 1)
                säkra.push_back({true, it.value(), m.delat(it.key())});
    }

    // Possible: a bucket of namesakes, or of one address or number, that no
    // sure group already holds whole. The same records found twice are one group.
    std::vector<Grupp> möjliga;
    QHash<QByteArray, size_t> sedda;
    auto möjlig = [&](std::vector<int> hink, unsigned delat) {
        if (hink.size() < 2)
            return;
        const int r = m.rot(hink.front());
        if (std::all_of(hink.begin(), hink.end(), [&](int i) { return m.rot(i) == r; }))
            return;
        std::sort(hink.begin(), hink.end());
        hink.erase(std::unique(hink.begin(), hink.end()), hink.end());
        const QByteArray nyckel(reinterpret_cast<const char *>(hink.data()), qsizetype(hink.size() * sizeof(int)));
        if (const auto s = sedda.constFind(nyckel); s != sedda.cend()) {
            möjliga[s.value()].delat |= delat;
            return;
        }
        sedda.insert(nyckel, möjliga.size());
        möjliga.push_back({false, std::move(hink), delat});
    };
    for (const std::vector<int> &namnsakar : std::as_const(perNamn))
        möjlig(namnsakar, Namn);
    for (auto it = perKontakt.cbegin(); it != perKontakt.cend(); ++it) {
        const std::vector<int> &hink = it.value();
        if (hink.size() < 2)
            continue;
        const QString &namn = n[size_t(hink.front())].namn;
        const bool sammaNamn =
            !namn.isEmpty() && std::all_of(hink.begin(), hink.end(), [&](int i) { return n[size_t(i)].namn == namn; });
        if (sammaNamn)
            continue; // namesakes: their bucket is above
        const QChar slag = it.key().front();
        möjlig(hink, slag == u't' ? Telefon : slag == u'e' ? Epost : Personnummer);
    }

    const auto ordning = [](const Grupp &a, const Grupp &b) { return a.poster.front() < b.poster.front(); };
    std::sort(säkra.begin(), säkra.end(), ordning);
    std::sort(möjliga.begin(), möjliga.end(), ordning);
    säkra.insert(säkra.end(), std::make_move_iterator(möjliga.begin()), std::make_move_iterator(möjliga.end()));
    return säkra;
}

std::vector<Grupp> hitta(const RecordTable &tabell) {
    std::vector<int> platser;
    std::vector<Nycklar> n;
    platser.reserve(size_t(tabell.AntalPoster()));
    n.reserve(size_t(tabell.AntalPoster()));
    Post p;
    for (int plats = 0; plats < tabell.antalPlatser(); ++plats) {
        if (!tabell.iBruk(plats))
            continue;
        tabell.läsTill(plats, p);
        platser.push_back(plats);
        n.push_back(nycklar(p));
    }
    std::vector<Grupp> grupper = hitta(n);
    for (Grupp &g : grupper)
        for (int &i : g.poster)
            i = platser[size_t(i)];
    return grupper;
}

QString delatText(unsigned delat) {
    if (delat & AllaFält)
        return QStringLiteral("lika i alla fält");
    QStringList delar;
    if (delat & Namn)
        delar << QStringLiteral("namn");
    if (delat & Telefon)
        delar << QStringLiteral("telefonnummer");
    if (delat & Epost)
        delar << QStringLiteral("e-postadress");
    if (delat & Personnummer)
        delar << QStringLiteral("personnummer");
    if (delar.isEmpty())
        return {};
    QString text = delar.takeLast();
    if (!delar.isEmpty())
        text = delar.join(QStringLiteral(", ")) + QStringLiteral(" och ") + text;
    return QStringLiteral("samma ") + text;
}

} // namespace Matchning
