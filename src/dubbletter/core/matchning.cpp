#include "dubbletter/core/matchning.h"

#include "kontakter/core/kontaktfil.h"
#include "register/posttabell.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>

namespace Matchning {

namespace {

constexpr std::array<Fält, 4> Telefonfält = {&Post::Telhem, &Post::Telarbete, &Post::Mobil, &Post::Fax};

bool ärBindestreck(QChar c) {
    return c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u2012' || c == u'\u2013' || c == u'\u2014';
}

// Case and accents folded, blanks and hyphens gone: "Anna-Karin" and "anna karin" are one name.
QString vikNamn(const QString &namn) {
    if (ärTomt(namn))
        return {};
    // Plain ASCII needs no decomposing, which is the slow part.
    bool ascii = true;
    for (const QChar c : namn)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QString ut;
        ut.reserve(namn.size());
        for (const QChar c : namn)
            if (c != u'-' && !c.isSpace())
                ut += c.toLower();
        return ut;
    }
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

// A register repeats its names: each is folded once.
QString vikt(const QString &namn, Namnminne *minne) {
    if (!minne)
        return vikNamn(namn);
    auto it = minne->constFind(namn);
    if (it == minne->cend())
        it = minne->insert(namn, vikNamn(namn));
    return it.value();
}

} // namespace

QString namnnyckel(const QString &efternamn, const QString &förnamn, Namnminne *minne) {
    // Copies (shared, so cheap): a later insert may move what the table holds.
    const QString e = vikt(efternamn, minne), f = vikt(förnamn, minne);
    if (e.isEmpty() && f.isEmpty())
        return {};
    return e + QChar(u'\x1f') + f;
}

QString telefonnyckel(const QString &nummer, const Telefonsiffror::Läsare &läsare) {
    if (ärTomt(nummer))
        return {};
    // The one rule the filter reads numbers by: "+46 (0)70" and "070" are one number.
    const std::string d = Telefonsiffror::avNummer(QStringView(nummer), läsare);
    return d.size() >= 6 ? QString::fromLatin1(d.data(), qsizetype(d.size())) : QString();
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

Nycklar nycklar(const Post &p, Namnminne *minne, const Telefonsiffror::Läsare &läsare) {
    Nycklar n;
    n.namn = namnnyckel(p.Efternamn, p.Förnamn, minne);
    for (Fält f : Telefonfält) {
        const QString t = telefonnyckel(p.*f, läsare);
        if (!t.isEmpty() && !n.telefoner.contains(t))
            n.telefoner << t;
    }
    n.epost = epostnyckel(p.Email);
    n.personnummer = personnummernyckel(p.Personnummer);
    n.allaFält = innehållsnyckel(p);
    return n;
}

namespace {

// The 17 fields' texts in the bytes innehållsnyckel made; all empty when
// the bytes are not such (a key made by hand).
std::array<QStringView, AntalFält> fältI(const QByteArray &alla) {
    std::array<QStringView, AntalFält> ut{};
    qsizetype i = 0;
    for (QStringView &v : ut) {
        qsizetype längd = 0;
        if (i + qsizetype(sizeof längd) > alla.size())
            return {};
        std::memcpy(&längd, alla.constData() + i, sizeof längd);
        i += qsizetype(sizeof längd);
        if (längd < 0 || längd > (alla.size() - i) / 2)
            return {};
        v = QStringView(reinterpret_cast<const char16_t *>(alla.constData() + i), längd);
        i += längd * 2;
    }
    return ut;
}

bool ifylld(QStringView v) { return !v.isEmpty() && v != u"-" && !v.trimmed().isEmpty(); }

} // namespace

bool mestadelsLika(const Nycklar &a, const Nycklar &b) {
    int delade = 0;
    for (const QString &t : a.telefoner)
        delade += b.telefoner.contains(t) ? 1 : 0;
    if (delade >= 2)
        return true;
    int lika = delade;
    int ifyllda = int(a.telefoner.size() + b.telefoner.size()) - delade;
    const auto räkna = [&](bool iA, bool iB, bool samma) {
        if (!iA && !iB)
            return;
        ++ifyllda;
        lika += iA && iB && samma ? 1 : 0;
    };
    const std::array<QStringView, AntalFält> fa = fältI(a.allaFält), fb = fältI(b.allaFält);
    for (int i = 0; i < AntalFält; ++i) {
        const Fält f = FilOrdning[size_t(i)];
        if (std::find(Telefonfält.begin(), Telefonfält.end(), f) != Telefonfält.end())
            continue;
        const QStringView va = fa[size_t(i)], vb = fb[size_t(i)];
        if (f == &Post::Efternamn || f == &Post::Förnamn)
            // Compared by the name key: namesakes are alike in each name they fill.
            räkna(ifylld(va), ifylld(vb), a.namn == b.namn);
        else if (f == &Post::Email)
            räkna(ifylld(va), ifylld(vb), !a.epost.isEmpty() && a.epost == b.epost);
        else if (f == &Post::Personnummer)
            räkna(ifylld(va), ifylld(vb), !a.personnummer.isEmpty() && a.personnummer == b.personnummer);
        else
            räkna(ifylld(va), ifylld(vb), va.trimmed().compare(vb.trimmed(), Qt::CaseInsensitive) == 0);
    }
    return lika >= 4 && lika * 4 > ifyllda * 3;
}

QByteArray innehållsnyckel(const Post &p) {
    // Each field with its length first, so that no two different records give the same bytes.
    qsizetype storlek = 0;
    for (Fält f : FilOrdning)
        storlek += qsizetype(sizeof(qsizetype)) + (p.*f).size() * 2;
    QByteArray ut;
    ut.reserve(storlek);
    for (Fält f : FilOrdning) {
        const QString &v = p.*f;
        const qsizetype längd = v.size();
        ut.append(reinterpret_cast<const char *>(&längd), sizeof längd);
        ut.append(reinterpret_cast<const char *>(v.utf16()), v.size() * 2);
    }
    return ut;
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

// Namesakes sharing one telephone number: each joined with the first
// record of the bucket it is mostly alike to (mestadelsLika), compared with
// at most a few records that stand for the sets so far, so that a bucket of
// thousands of namesakes at one switchboard stays near linear. Whether any
// two records were left apart.
bool förenaLika(Mängder &m, const std::vector<int> &hink, unsigned delat, const std::vector<Nycklar> &n) {
    constexpr size_t HögstJämförda = 16;
    std::vector<int> företrädare;
    bool isär = false;
    for (int i : hink) {
        bool förenad = false;
        for (int f : företrädare)
            if (mestadelsLika(n[size_t(f)], n[size_t(i)]) && m.förena(f, i, delat)) {
                förenad = true;
                break;
            }
        if (!förenad && !företrädare.empty())
            isär = true;
        if (!förenad && företrädare.size() < HögstJämförda)
            företrädare.push_back(i);
    }
    return isär;
}

// A hash with a seed of its own rather than the process's random one, so
// that the buckets are met in the same order and a register always gives
// the same groups.
size_t spridning(const QString &s) { return qHash(QStringView(s), size_t(0x5eed)); }
size_t spridning(const QByteArray &b) { return qHash(QByteArrayView(b), size_t(0x5eed)); }

// Numbers the texts so that equal texts get one number and different texts
// different ones (an empty text gets -1), by sorting, without a table per text.
template <typename T> std::vector<int> numrera(const std::vector<const T *> &texter) {
    struct Rad {
        size_t hash;
        const T *text;
        int index;
    };
    std::vector<Rad> rader;
    rader.reserve(texter.size());
    for (size_t i = 0; i < texter.size(); ++i)
        if (!texter[i]->isEmpty())
            rader.push_back({spridning(*texter[i]), texter[i], int(i)});
    std::sort(rader.begin(), rader.end(), [](const Rad &a, const Rad &b) {
        if (a.hash != b.hash)
            return a.hash < b.hash;
        if (const int c = a.text->compare(*b.text); c != 0)
            return c < 0;
        return a.index < b.index;
    });
    std::vector<int> nummer(texter.size(), -1);
    int nästa = -1;
    for (size_t i = 0; i < rader.size(); ++i) {
        if (i == 0 || rader[i].hash != rader[i - 1].hash || *rader[i].text != *rader[i - 1].text)
            ++nästa;
        nummer[size_t(rader[i].index)] = nästa;
    }
    return nummer;
}

// The records of each number that two or more share, each list ascending,
// the lists in the order of their first record.
std::vector<std::vector<int>> delade(const std::vector<int> &nummer) {
    std::vector<int> antal;
    for (int n : nummer)
        if (n >= 0) {
            if (size_t(n) >= antal.size())
                antal.resize(size_t(n) + 1, 0);
            ++antal[size_t(n)];
        }
    std::vector<int> lista(antal.size(), -1);
    std::vector<std::vector<int>> ut;
    for (size_t i = 0; i < nummer.size(); ++i) {
        const int n = nummer[i];
        if (n < 0 || antal[size_t(n)] < 2)
            continue;
        if (lista[size_t(n)] < 0) {
            lista[size_t(n)] = int(ut.size());
            ut.emplace_back();
        }
        ut[size_t(lista[size_t(n)])].push_back(int(i));
    }
    return ut;
}

// One telephone number, e-mail address or identity number of a record.
struct Kontakt {
    unsigned slag;
    size_t hash;
    const QString *text;
    int namn; // the record's name number, -1 without a name
    int post;
};

} // namespace

std::vector<Grupp> hitta(const std::vector<Nycklar> &n) {
    const int antal = int(n.size());
    Mängder m(n);

    std::vector<const QString *> namntexter, uidtexter;
    std::vector<const QByteArray *> innehåll;
    namntexter.reserve(n.size());
    innehåll.reserve(n.size());
    bool medUid = false;
    for (const Nycklar &k : n) {
        namntexter.push_back(&k.namn);
        innehåll.push_back(&k.allaFält);
        medUid = medUid || !k.uid.isEmpty();
    }
    const std::vector<int> namn = numrera(namntexter);
    std::vector<std::vector<int>> uidHinkar;
    if (medUid) {
        uidtexter.reserve(n.size());
        for (const Nycklar &k : n)
            uidtexter.push_back(&k.uid);
        uidHinkar = delade(numrera(uidtexter));
    }
    const auto sammaNamn = [&](const std::vector<int> &hink) {
        return namn[size_t(hink.front())] >= 0 && std::all_of(hink.begin(), hink.end(), [&](int i) {
                   return namn[size_t(i)] == namn[size_t(hink.front())];
               });
    };

    std::vector<Kontakt> kontakter;
    kontakter.reserve(n.size() * 4);
    for (int i = 0; i < antal; ++i) {
        const Nycklar &k = n[size_t(i)];
        for (const QString &t : k.telefoner)
            kontakter.push_back({Telefon, spridning(t), &t, namn[size_t(i)], i});
        if (!k.epost.isEmpty())
            kontakter.push_back({Epost, spridning(k.epost), &k.epost, namn[size_t(i)], i});
        if (!k.personnummer.isEmpty())
            kontakter.push_back({Personnummer, spridning(k.personnummer), &k.personnummer, namn[size_t(i)], i});
    }
    // By kind and key, then by name, then by record: equal keys stand together,
    // and within them the namesakes.
    std::sort(kontakter.begin(), kontakter.end(), [](const Kontakt &a, const Kontakt &b) {
        if (a.slag != b.slag)
            return a.slag < b.slag;
        if (a.hash != b.hash)
            return a.hash < b.hash;
        if (const int c = a.text->compare(*b.text); c != 0)
            return c < 0;
        if (a.namn != b.namn)
            return a.namn < b.namn;
        return a.post < b.post;
    });
    struct Hink {
        unsigned slag;
        std::vector<int> poster; // ascending
    };
    std::vector<Hink> namnsakar, möjligaHinkar;
    for (size_t a = 0; a < kontakter.size();) {
        size_t b = a + 1;
        while (b < kontakter.size() && kontakter[b].slag == kontakter[a].slag &&
               kontakter[b].hash == kontakter[a].hash && *kontakter[b].text == *kontakter[a].text)
            ++b;
        if (b - a > 1) {
            bool allaSammaNamn = kontakter[a].namn >= 0;
            for (size_t c = a; c < b;) {
                size_t d = c + 1;
                while (d < b && kontakter[d].namn == kontakter[c].namn)
                    ++d;
                if (d - c < b - a)
                    allaSammaNamn = false;
                if (kontakter[c].namn >= 0 && d - c > 1) {
                    Hink h{kontakter[a].slag, {}};
                    for (size_t e = c; e < d; ++e)
                        h.poster.push_back(kontakter[e].post);
                    namnsakar.push_back(std::move(h));
                }
                c = d;
            }
            // A key shared under different names: a possible duplicate only.
            if (!allaSammaNamn) {
                Hink h{kontakter[a].slag, {}};
                for (size_t e = a; e < b; ++e)
                    h.poster.push_back(kontakter[e].post);
                std::sort(h.poster.begin(), h.poster.end());
                möjligaHinkar.push_back(std::move(h));
            }
        }
        a = b;
    }

    // Sure: alike in every field, or the same name and something shared; the
    // buckets in the order of their first record.
    for (const std::vector<int> &hink : delade(numrera(innehåll)))
        förenaHink(m, hink, AllaFält | (n[size_t(hink.front())].namn.isEmpty() ? 0u : Namn));
    // One UID: the same contact, exported and imported back (changed on the way or not).
    for (const std::vector<int> &hink : uidHinkar)
        förenaHink(m, hink, Uid | (sammaNamn(hink) ? Namn : 0u));
    std::stable_sort(namnsakar.begin(), namnsakar.end(),
                     [](const Hink &a, const Hink &b) { return a.poster.front() < b.poster.front(); });
    // A name and one telephone number are not enough: a parent and child
    // share a home number, namesakes a switchboard. Those stay possible
    // unless most of their fields are alike.
    std::vector<const Hink *> telefonnamnsakar;
    for (const Hink &h : namnsakar) {
        if (h.slag != Telefon)
            förenaHink(m, h.poster, Namn | h.slag);
        else if (förenaLika(m, h.poster, Namn | h.slag, n))
            telefonnamnsakar.push_back(&h);
    }

    std::vector<Grupp> säkra;
    {
        std::vector<int> gruppFör(n.size(), -1);
        for (int i = 0; i < antal; ++i) {
            const int r = m.rot(i);
            if (gruppFör[size_t(r)] < 0) {
                gruppFör[size_t(r)] = int(säkra.size());
                säkra.push_back({true, {}, m.delat(r)});
            }
            säkra[size_t(gruppFör[size_t(r)])].poster.push_back(i);
        }
        säkra.erase(std::remove_if(säkra.begin(), säkra.end(), [](const Grupp &g) { return g.poster.size() < 2; }),
                    säkra.end());
    }

    // Possible: namesakes, or records sharing one address or number, that no
    // sure group already holds whole. The same records found twice are one group.
    std::vector<Grupp> möjliga;
    QHash<QByteArray, size_t> sedda;
    auto möjlig = [&](const std::vector<int> &hink, unsigned delat) {
        const int r = m.rot(hink.front());
        if (std::all_of(hink.begin(), hink.end(), [&](int i) { return m.rot(i) == r; }))
            return;
        const QByteArray nyckel(reinterpret_cast<const char *>(hink.data()), qsizetype(hink.size() * sizeof(int)));
        if (const auto s = sedda.constFind(nyckel); s != sedda.cend()) {
            möjliga[s.value()].delat |= delat;
            return;
        }
        sedda.insert(nyckel, möjliga.size());
        möjliga.push_back({false, hink, delat});
    };
    // Namesakes left apart though they share a number, before the namesakes
    // as a whole: the pair that shares the number is the likelier one.
    for (const Hink *h : telefonnamnsakar)
        möjlig(h->poster, Namn | Telefon);
    for (const std::vector<int> &hink : delade(namn))
        möjlig(hink, Namn);
    for (const Hink &h : möjligaHinkar)
        möjlig(h.poster, h.slag);
    for (const std::vector<int> &hink : uidHinkar)
        möjlig(hink, Uid);

    std::stable_sort(möjliga.begin(), möjliga.end(),
                     [](const Grupp &a, const Grupp &b) { return a.poster.front() < b.poster.front(); });
    säkra.insert(säkra.end(), std::make_move_iterator(möjliga.begin()), std::make_move_iterator(möjliga.end()));
    return säkra;
}

std::vector<Grupp> hitta(const RecordTable &tabell, const QHash<PostId, QString> &kända,
                         const Telefonsiffror::Läsare &läsare) {
    std::vector<int> platser;
    platser.reserve(size_t(tabell.AntalPoster()));
    for (int plats = 0; plats < tabell.antalPlatser(); ++plats)
        if (tabell.iBruk(plats))
            platser.push_back(plats);
    // With any record known by a UID, every record has one: the known one,
    // else the one the export derives (Kontaktfil::uidFör), its namesakes
    // counted in slot order among the records without a known UID. Without
    // any, there is no UID to compare: derived ones never meet.
    std::vector<QString> kändUid;
    std::vector<int> namnsake;
    if (!kända.isEmpty()) {
        kändUid.resize(platser.size());
        namnsake.resize(platser.size(), -1);
        QHash<std::pair<QString, QString>, int> namnsakar;
        for (size_t i = 0; i < platser.size(); ++i) {
            kändUid[i] = kända.value(tabell.id(platser[i]));
            if (kändUid[i].isEmpty())
                namnsake[i] = namnsakar[{tabell.namn(platser[i], 0), tabell.namn(platser[i], 1)}]++;
        }
    }
    // The keys of a large register are made on several threads, each over a
    // part of the slots with a name memory of its own; the table is only read.
    std::vector<Nycklar> n(platser.size());
    const size_t trådar =
        platser.size() < 4000 ? 1 : size_t(std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
    auto gör = [&](size_t del) {
        Post p;
        Namnminne minne;
        const size_t från = platser.size() * del / trådar, till = platser.size() * (del + 1) / trådar;
        for (size_t i = från; i < till; ++i) {
            tabell.läsTill(platser[i], p);
            n[i] = nycklar(p, &minne, läsare);
            if (!kändUid.empty())
                n[i].uid = namnsake[i] < 0 ? kändUid[i] : Kontaktfil::härleddUid(p, namnsake[i]);
        }
    };
    if (trådar == 1) {
        gör(0);
    } else {
        std::vector<std::thread> arbetare;
        for (size_t i = 0; i < trådar; ++i)
            arbetare.emplace_back(gör, i);
        for (std::thread &t : arbetare)
            t.join();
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
    if (delat & Uid)
        delar << QStringLiteral("UID");
    if (delar.isEmpty())
        return {};
    QString text = delar.takeLast();
    if (!delar.isEmpty())
        text = delar.join(QStringLiteral(", ")) + QStringLiteral(" och ") + text;
    return QStringLiteral("samma ") + text;
}

std::vector<bool> finnsRedan(const RecordTable &tabell, const std::vector<Post> &nya) {
    QSet<QByteArray> finns;
    finns.reserve(tabell.AntalPoster());
    Post p;
    for (int plats = 0; plats < tabell.antalPlatser(); ++plats) {
        if (!tabell.iBruk(plats))
            continue;
        tabell.läsTill(plats, p);
        finns.insert(innehållsnyckel(p));
    }
    std::vector<bool> ut;
    ut.reserve(nya.size());
    for (const Post &n : nya)
        ut.push_back(finns.contains(innehållsnyckel(n)));
    return ut;
}

int liknarBefintliga(const RecordTable &tabell, PostId förstaNya, const QHash<PostId, QString> &kända) {
    int antal = 0;
    for (const Grupp &g : hitta(tabell, kända)) {
        if (!g.säker)
            continue;
        int nya = 0;
        for (int plats : g.poster)
            nya += tabell.id(plats) >= förstaNya ? 1 : 0;
        if (nya < int(g.poster.size()))
            antal += nya;
    }
    return antal;
}

} // namespace Matchning
