// The two-way sync against a server whose every answer comes from the input
// (fuzzserver.h): listings by sync-collection and PROPFIND, multiget bodies,
// GET bodies after a 412, status codes, redirects and broken connections. The
// register and its last sync come from the input's first part, one line each:
//   P Efternamn;Förnamn   a record in the next slot
//   -                     a free slot
//   K href etag n flags   a card of the last sync, paired with the record in
//                         slot n ("-": none); flags: a (the record changed
//                         here since), o (a card the register could not show)
//   T token, C ctag, U (the state is not this register's), J (the user says
//   yes to deleting many, here or there), M n (room for n more slots)
// The sync never crashes or hangs, and keeps its promises: when it stops
// before it wrote anything, the register and its state are as they were; a
// record goes only when it counts as deleted; slots and ids agree, every id
// names one record and a new record has a new id; the state's cards name
// records that are there, once each; nothing outside the address book is
// asked for, written or deleted.
#include "fuzzserver.h"
#include "fuzzstod.h"
#include "kontakter/core/vcard.h"
#include "synk/core/multistatus.h"
#include "synk/kort.h"
#include "synk/motor.h"

#include <set>

namespace {

constexpr auto Bok = "/dav/bok/";

Post post(const QByteArray &namn) {
    Post p;
    for (const Fält f : FilOrdning)
        p.*f = Tomt();
    const QList<QByteArray> delar = namn.split(';');
    const QString efter = QString::fromLatin1(delar.value(0)).trimmed().left(40);
    const QString för = QString::fromLatin1(delar.value(1)).trimmed().left(40);
    p.Efternamn = efter.isEmpty() ? Tomt() : efter;
    p.Förnamn = för.isEmpty() ? Tomt() : för;
    p.Aktiv = -1;
    return p;
}

// The path as the server reads it, decoded; whether it lies in the book or is the book.
bool iBoken(const QByteArray &sökväg) {
    const QString väg = QUrl::fromPercentEncoding(sökväg);
    if (!väg.startsWith(QLatin1String(Bok)))
        return false;
    for (const QStringView del : QStringView(väg).split(QLatin1Char('/')))
        if (del == QLatin1String("..") || del == QLatin1String("."))
            return false;
    return true;
}

bool lika(const Synk::Synktillstånd &a, const Synk::Synktillstånd &b) {
    if (a.synkToken != b.synkToken || a.ctag != b.ctag || a.parad != b.parad || a.kort.size() != b.kort.size())
        return false;
    for (size_t i = 0; i < a.kort.size(); ++i)
        if (a.kort[i].post != b.kort[i].post || a.kort[i].href != b.kort[i].href || a.kort[i].etag != b.kort[i].etag ||
            a.kort[i].hash != b.kort[i].hash || a.kort[i].kort != b.kort[i].kort ||
            a.kort[i].oläslig != b.kort[i].oläslig)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16)
        return 0;
    Fuzzserver::Server &server = Fuzzserver::server();
    QList<QByteArray> delar = Fuzzserver::Server::delar(Fuzzstod::bytes(data, size));
    const QByteArray registret = delar.takeFirst();
    server.börja(delar.mid(0, 64));

    Synk::Synkindata in;
    in.tillstånd.bindning.server = QString::fromLatin1(server.bas());
    in.tillstånd.bindning.adressbok = QUrl(QString::fromLatin1(server.bas() + Bok));
    in.tillstånd.bindning.användare = QStringLiteral("anna");
    in.lösenord = QStringLiteral("lösen");
    in.tillstånd.parad = true;
    in.tidsgräns = 2000;
    in.kortPerHämtning = 3;
    in.maxSvar = 1 << 14;
    int merPlats = 1000;
    bool ja = false;
    std::set<QString> egnaHref; // hrefs the state names, wherever they lie
    std::set<int> parade;
    for (const QByteArray &rad : registret.split('\n')) {
        const QByteArray resten = rad.mid(2);
        if (rad.startsWith("P ")) {
            in.platser.push_back(post(resten));
            in.ider.push_back(in.nästaId++);
        } else if (rad == "-") {
            in.platser.emplace_back();
            in.ider.push_back(0);
        } else if (rad.startsWith("K ")) {
            const QList<QByteArray> f = resten.split(' ');
            Synk::Kortpost k;
            // Percent-encoded, as the sync keeps every href.
            k.href = Synk::hrefSökväg(in.tillstånd.bindning.adressbok, QString::fromLatin1(server.ersätt(f.value(0))));
            k.etag = f.value(1);
            bool tal = false;
            const int plats = f.value(2).toInt(&tal);
            const QByteArray flaggor = f.value(3);
            // A record claimed by two cards: the state file's reader trusts no pair then.
            if (tal && plats >= 0 && size_t(plats) < in.platser.size() && !parade.insert(plats).second)
                in.tillstånd.parad = false;
            if (tal && plats >= 0 && size_t(plats) < in.platser.size()) {
                const Post &p = in.platser[size_t(plats)];
                k.post = in.ider[size_t(plats)];
                k.uid = QStringLiteral("uid-%1").arg(plats);
                k.kort = Synk::Kort::nytt(p, k.uid);
                k.hash = flaggor.contains('a') ? QByteArray("ändrad") : Vcard::posthash(p);
            }
            k.oläslig = flaggor.contains('o');
            // The state names each card once.
            if (k.href.isEmpty() || !egnaHref.insert(QUrl::fromPercentEncoding(k.href.toLatin1())).second)
                continue;
            in.tillstånd.kort.push_back(std::move(k));
        } else if (rad.startsWith("T ")) {
            in.tillstånd.synkToken = QString::fromLatin1(resten);
        } else if (rad.startsWith("C ")) {
            in.tillstånd.ctag = QString::fromLatin1(resten);
        } else if (rad == "U") {
            in.tillstånd.parad = false;
        } else if (rad == "J") {
            ja = true;
        } else if (rad.startsWith("M ")) {
            merPlats = qBound(0, resten.toInt(), 1000);
        }
        if (in.platser.size() > 200)
            break;
    }
    in.maxPlatser = int(in.platser.size()) + merPlats;
    in.bekräftaBorttagning = [ja](int antal, int totalt) {
        Fuzzstod::krav(antal > 0 && antal <= totalt);
        return ja;
    };
    in.bekräftaBorttagningPåServern = [ja](int antal, int totalt) {
        Fuzzstod::krav(antal > 0 && antal <= totalt && Synk::mångaBorttagna(antal, totalt));
        return ja;
    };
    const Synk::Synkindata före = in;

    const Synk::Synkresultat r = Synk::synkronisera(in);

    // The slots and their ids agree; every id is one record's, below nästaId.
    Fuzzstod::krav(r.platser.size() == r.ider.size());
    std::set<PostId> ider;
    for (size_t i = 0; i < r.platser.size(); ++i) {
        Fuzzstod::krav((r.platser[i].Aktiv != 0) == (r.ider[i] != 0));
        if (r.ider[i] != 0) {
            Fuzzstod::krav(ider.insert(r.ider[i]).second && r.ider[i] < r.nästaId);
            // A record that stays keeps its slot; a new one has an id never handed out before.
            const bool fanns = i < före.ider.size() && före.ider[i] == r.ider[i];
            Fuzzstod::krav(fanns || r.ider[i] >= före.nästaId);
        }
    }
    Fuzzstod::krav(r.nästaId >= före.nästaId && int(r.platser.size()) <= in.maxPlatser);
    // A record is gone only as a deletion, and a changed slot is named.
    int borta = 0;
    for (size_t i = 0; i < före.platser.size(); ++i) {
        if (före.platser[i].Aktiv != 0 && !ider.count(före.ider[i]))
            ++borta;
        if (!(före.platser[i] == r.platser[i]) || före.ider[i] != r.ider[i])
            Fuzzstod::krav(std::binary_search(r.ändradePlatser.begin(), r.ändradePlatser.end(), int(i)));
    }
    for (size_t i = före.platser.size(); i < r.platser.size(); ++i)
        Fuzzstod::krav(std::binary_search(r.ändradePlatser.begin(), r.ändradePlatser.end(), int(i)));
    Fuzzstod::krav(borta <= r.borttagna);
    Fuzzstod::krav(std::is_sorted(r.ändradePlatser.begin(), r.ändradePlatser.end()) &&
                   std::adjacent_find(r.ändradePlatser.begin(), r.ändradePlatser.end()) == r.ändradePlatser.end());
    for (const int p : r.ändradePlatser)
        Fuzzstod::krav(p >= 0 && size_t(p) < r.platser.size());

    // A sync that stopped before it wrote anything changed nothing here.
    if (r.fel && r.skrivande == 0) {
        Fuzzstod::krav(r.platser == före.platser && r.ider == före.ider && r.nästaId == före.nästaId);
        Fuzzstod::krav(lika(r.tillstånd, före.tillstånd) && r.ändradePlatser.empty());
    }

    // The state's cards: each href once, each record named by one card at most and there.
    std::set<QString> hrefs;
    std::set<PostId> paradeIder;
    for (const Synk::Kortpost &k : r.tillstånd.kort) {
        Fuzzstod::krav(hrefs.insert(k.href).second);
        if (k.post != 0 && r.tillstånd.parad)
            Fuzzstod::krav(ider.count(k.post) && paradeIder.insert(k.post).second);
        Fuzzstod::krav(iBoken(k.href.toLatin1()) || egnaHref.count(QUrl::fromPercentEncoding(k.href.toLatin1())));
    }
    // Every request went to the bound server, into the book (or a card the state named).
    for (const Fuzzserver::Förfrågan &f : server.förfrågningar) {
        Fuzzstod::krav(f.värd == server.bas().mid(7));
        Fuzzstod::krav(iBoken(f.sökväg) || egnaHref.count(QUrl::fromPercentEncoding(f.sökväg)));
    }
    server.stäng();
    return 0;
}
