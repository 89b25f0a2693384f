/*
 * Works out how several records become one and carries the result into the register.
 * värdenMedPoster reduces a field to its distinct values, and a position in that list is what
 * förvalFör proposes, what a Val carries and what slåIhop reads, so they must be given the same
 * records in the same order and the same läsare. slåIhop changes only its own copy and reports the
 * lines that found no room in fickInte. SlåIhop is the step that writes to the table, so a caller
 * looks at fickInte before going on to it.
 */
#include "dubbletter/core/sammanslagning.h"

#include "dubbletter/core/matchning.h"
#include "editing/core/infotabell.h"
#include "kontakter/core/noteringar.h"
#include "kontakter/core/personnummer.h"
#include "register/variabler.h"

#include <QDate>
#include <QSet>
#include <algorithm>

namespace Sammanslagning {

namespace {

bool harVärde(const QString &v) { return !v.isEmpty() && !ärTomt(v); }

bool ärTelefon(Fält f) { return f == &Post::Telhem || f == &Post::Telarbete || f == &Post::Mobil || f == &Post::Fax; }

bool ärAnteckning(Fält f) { return f == &Post::Notering1 || f == &Post::Notering2; }

// What two values of a field are compared by: a telephone number as a
// number, an identity number by its digits, the rest as written.
QString jämförelse(Fält f, const QString &v, const Telefonsiffror::Läsare &läsare) {
    // A value without a key is compared as written. The extension "1234" has fewer than 6 digits
    // and so no key; without the fallback it would equal every other short number.
    QString nyckel;
    if (ärTelefon(f))
        nyckel = Matchning::telefonnyckel(v, läsare);
    else if (f == &Post::Personnummer)
        nyckel = Matchning::personnummernyckel(v);
    return nyckel.isEmpty() ? v : nyckel;
}

// The lines of a note, as Noteringar joins them.
QStringList rader(const QString &anteckning) {
    QStringList ut;
    if (!harVärde(anteckning))
        return ut;
    // Blank pieces fall away, so "a; ; b" gives the two lines "a" and "b".
    for (const QString &r : anteckning.split(QStringLiteral("; ")))
        if (!r.trimmed().isEmpty())
            ut << r.trimmed();
    return ut;
}

// "Födelsedag: 1950-01-05", "E-mail 2: a@b.se": a short label, then ": ".
bool ärEtikettrad(const QString &rad) {
    const qsizetype kolon = rad.indexOf(QStringLiteral(": "));
    // kolon > 0 also makes sure that rad[0] exists. "Födelsedag: 1950-01-05" has its colon at
    // index 10 and counts as labelled; "10: ring" does not, as it starts with a digit.
    return kolon > 0 && kolon <= 40 && rad[0].isLetter() && !rad.left(kolon).contains(u';');
}

QString frånPost(Fält f, int post) { return fältnamn(f) + QStringLiteral(" från post %1: ").arg(post + 1); }

} // namespace

QString fältnamn(Fält f) {
    if (f == &Post::Notering1)
        return QStringLiteral("Anteckning 1");
    if (f == &Post::Notering2)
        return QStringLiteral("Anteckning 2");
    // The & that marks a label's shortcut key is taken out; a field without a label in the table
    // gives an empty string.
    for (const Infotabell::Ruta &r : Infotabell::Rutor)
        if (r.fält == f && r.etikett)
            return QString::fromUtf16(r.etikett).remove(u'&');
    return {};
}

std::vector<Värde> värdenMedPoster(const std::vector<Post> &poster, Fält f, const Telefonsiffror::Läsare &läsare) {
    std::vector<Värde> ut;
    std::vector<QString> nycklar;
    // nycklar and ut grow in step, so a key's position is also its value's. If records 0 and 2
    // hold one number written two ways, the result is one value with record 0's text and poster
    // {0, 2}. As k rises, poster is ascending without sorting and front() is the first holder.
    for (int k = 0; k < int(poster.size()); ++k) {
        const QString &v = poster[size_t(k)].*f;
        if (!harVärde(v))
            continue;
        const QString nyckel = jämförelse(f, v, läsare);
        const auto it = std::find(nycklar.begin(), nycklar.end(), nyckel);
        if (it == nycklar.end()) {
            nycklar.push_back(nyckel);
            ut.push_back({v, {k}});
        } else {
            ut[size_t(it - nycklar.begin())].poster.push_back(k);
        }
    }
    return ut;
}

std::vector<QString> värden(const std::vector<Post> &poster, Fält f, const Telefonsiffror::Läsare &läsare) {
    std::vector<QString> ut;
    for (Värde &v : värdenMedPoster(poster, f, läsare))
        ut.push_back(std::move(v.text));
    return ut;
}

int förval(const std::vector<QString> &v) {
    if (v.empty())
        return -1;
    int bäst = 0;
    // The strict comparison lets the earlier value win a tie: lengths 5, 8, 8 give index 1.
    for (int i = 1; i < int(v.size()); ++i)
        if (v[size_t(i)].size() > v[size_t(bäst)].size())
            bäst = i;
    return bäst;
}

Val förvalFör(const std::vector<Post> &poster, const Telefonsiffror::Läsare &läsare) {
    Val val{};
    for (int i = 0; i < AntalFält; ++i) {
        const Fält f = FilOrdning[size_t(i)];
        const std::vector<QString> v = värden(poster, f, läsare);
        val[size_t(i)] = förval(v);
        if (f != &Post::Personnummer)
            continue;
        // A valid identity number before a longer text that is none.
        const QDate idag = QDate::currentDate();
        std::vector<QString> giltiga;
        // Values that are not valid stay as empty strings, so that a position in giltiga is still
        // a position in v: if only the third is valid, förval answers 2.
        for (const QString &n : v)
            giltiga.push_back(Personnummer::tolka(n, idag).giltigt() ? n : QString());
        if (std::any_of(giltiga.begin(), giltiga.end(), [](const QString &n) { return !n.isEmpty(); }))
            val[size_t(i)] = förval(giltiga);
    }
    return val;
}

Resultat slåIhop(const std::vector<Post> &poster, const Val &val, const Telefonsiffror::Läsare &läsare) {
    Resultat r;
    r.post.Aktiv = -1;
    std::array<std::vector<Värde>, AntalFält> alla;
    std::array<int, AntalFält> valt{};
    QSet<QString> behållnaNummer;
    // This pass settles every field before a line is written. A number dropped from one telephone
    // field may be the one picked in a later field, and behållnaNummer must know it by then.
    for (int i = 0; i < AntalFält; ++i) {
        const Fält f = FilOrdning[size_t(i)];
        alla[size_t(i)] = värdenMedPoster(poster, f, läsare);
        const auto &v = alla[size_t(i)];
        int k = val[size_t(i)];
        // A pick out of range falls back on förval. For a field without values that is -1, and the
        // field gets Tomt().
        if (k < 0 || k >= int(v.size())) {
            std::vector<QString> texter;
            for (const Värde &x : v)
                texter.push_back(x.text);
            k = förval(texter);
        }
        valt[size_t(i)] = k;
        r.post.*f = k < 0 ? Tomt() : v[size_t(k)].text;
        if (k >= 0) {
            r.källor[size_t(i)] = v[size_t(k)].poster;
            if (ärTelefon(f))
                behållnaNummer.insert(jämförelse(f, v[size_t(k)].text, läsare));
        }
    }
    // The lines the notes hold already, so that none is written twice.
    QSet<QString> finns;
    for (Fält f : {&Post::Notering1, &Post::Notering2})
        for (const QString &rad : rader(r.post.*f))
            finns.insert(rad);
    // prövad: the caller has already looked for the line among them.
    const auto lägg = [&](const QString &rad, const std::vector<int> &från, bool prövad = false) {
        if (!prövad && finns.contains(rad))
            return;
        finns.insert(rad);
        // The notes as they were before the addition: the one whose text differs afterwards took
        // the line, and från joins its sources.
        const QString n1 = r.post.Notering1, n2 = r.post.Notering2;
        if (!Noteringar::läggTill(r.post, rad)) {
            r.fickInte << rad;
            return;
        }
        r.rader << rad;
        for (Fält f : {&Post::Notering1, &Post::Notering2}) {
            if (r.post.*f == (f == &Post::Notering1 ? n1 : n2))
                continue;
            std::vector<int> &källor = r.källor[size_t(fältnummer(f))];
            källor.insert(källor.end(), från.begin(), från.end());
            std::sort(källor.begin(), källor.end());
            källor.erase(std::unique(källor.begin(), källor.end()), källor.end());
        }
    };
    for (int i = 0; i < AntalFält; ++i) {
        const Fält f = FilOrdning[size_t(i)];
        const auto &v = alla[size_t(i)];
        for (int k = 0; k < int(v.size()); ++k) {
            if (k == valt[size_t(i)])
                continue;
            const Värde &x = v[size_t(k)];
            if (ärTelefon(f) && behållnaNummer.contains(jämförelse(f, x.text, läsare)))
                continue;
            if (!ärAnteckning(f)) {
                // The first holder is named, counted from 1: a value held by the records at index
                // 1 and 3 is written "från post 2".
                lägg(frånPost(f, x.poster.front()) + Noteringar::enRad(x.text), x.poster);
                continue;
            }
            // A note's labelled lines stay as they are, where the birthday
            // list and the export read them; its other lines are named.
            for (const QString &rad : rader(Noteringar::enRad(x.text))) {
                if (finns.contains(rad))
                    continue;
                // The bare line is remembered, so that the same line in another note is skipped
                // even when it was written with a prefix here. lägg would then refuse a labelled
                // line as present already, hence prövad.
                finns.insert(rad);
                lägg(ärEtikettrad(rad) ? rad : frånPost(f, x.poster.front()) + rad, x.poster, true);
            }
        }
    }
    return r;
}

void SlåIhop(Variabler &v, int behållenPlats, const Post &sammanslagen, const std::vector<int> &borttagnaPlatser) {
    RecordTable &tabell = v.PostLista;
    const auto iBruk = [&tabell](int plats) {
        return plats >= 0 && plats < tabell.antalPlatser() && tabell.iBruk(plats);
    };
    // Without a kept slot in use nothing is freed either, or the other records would go with none
    // to take their values.
    if (!iBruk(behållenPlats))
        return;
    tabell.sättPost(behållenPlats, sammanslagen);
    for (int plats : borttagnaPlatser)
        if (plats != behållenPlats && iBruk(plats))
            tabell.taBort(plats);
}

} // namespace Sammanslagning
