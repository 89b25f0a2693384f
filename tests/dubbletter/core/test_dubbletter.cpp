// Finding duplicates: the folded keys, which records are sure and which only
// possible duplicates, and merging without losing a value.
#include "dubbletter/core/matchning.h"
#include "dubbletter/core/sammanslagning.h"
#include "fodelsedagar/core/fodelsedagar.h"
#include "kontakter/core/kontaktfil.h"
#include "register/variabler.h"
#include "testposter.h"

#include <QTest>

using namespace Matchning;
using namespace Qt::StringLiterals;
using Testhjalp::post;

namespace {

// The record comes in by value, so a shared base such as anna stays unchanged and can be used
// again for the next record. Each pair holds a pointer to a member and its value; a field named
// twice keeps the last one.
Post med(Post p, std::initializer_list<std::pair<Fält, QString>> fält) {
    for (const auto &[f, v] : fält)
        p.*f = v;
    return p;
}

// Keys are made in the order of the records, so an index that hitta puts in a group for these keys
// is also the record's position in poster.
std::vector<Nycklar> nycklarFör(const std::vector<Post> &poster) {
    std::vector<Nycklar> n;
    for (const Post &p : poster)
        n.push_back(nycklar(p));
    return n;
}

// "S 0 1" for a sure group of records 0 and 1, "M 1 2" for a possible one.
QStringList beskrivning(const std::vector<Grupp> &grupper) {
    // Neither the groups nor their members are sorted here, so the comparisons also pin the order
    // in which hitta returns them.
    QStringList ut;
    for (const Grupp &g : grupper) {
        QString rad = g.säker ? u"S"_s : u"M"_s;
        for (int i : g.poster)
            rad += u' ' + QString::number(i);
        ut << rad;
    }
    return ut;
}

} // namespace

class TestDubbletter : public QObject {
    Q_OBJECT

private slots:
    // Each row gives two written forms of one kind of value and whether they count as the same.
    // Where a and b are identical but lika is false, the row can pass only if the key is empty.
    void nycklarna_data() {
        QTest::addColumn<QString>("slag");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("lika");
        QTest::newRow("bindestreck och blanksteg") << u"namn"_s << u"Anna-Karin"_s << u"anna karin"_s << true;
        QTest::newRow("accenter och versaler") << u"namn"_s << u"ÖBERG"_s << u"oberg"_s << true;
        QTest::newRow("olika namn") << u"namn"_s << u"Anna"_s << u"Anne"_s << false;
        // A lone hyphen must give an empty name key; otherwise all records without a name would
        // match each other.
        QTest::newRow("tomt namn") << u"namn"_s << u"-"_s << u"-"_s << false;
        QTest::newRow("+46") << u"tel"_s << u"+46 70 123 45 67"_s << u"070-123 45 67"_s << true;
        QTest::newRow("0046 och (0)") << u"tel"_s << u"0046 (0)70-1234567"_s << u"0701234567"_s << true;
        // The zero kept after the country code has to go, so that this form and the domestic one
        // meet in one key.
        QTest::newRow("+46 med nolla") << u"tel"_s << u"+46 070 123 45 67"_s << u"070 123 45 67"_s << true;
        // The digits after the country code are those of the domestic number, so a key that simply
        // dropped any country code would fail here.
        QTest::newRow("annat land") << u"tel"_s << u"+47 70 123 45 67"_s << u"070 123 45 67"_s << false;
        // The digits agree once the hyphen is gone, yet a number this short must not count as
        // shared.
        QTest::newRow("anknytning") << u"tel"_s << u"1234"_s << u"12-34"_s << false;
        QTest::newRow("e-post versaler") << u"epost"_s << u" Anna@Exempel.SE"_s << u"anna@exempel.se"_s << true;
        QTest::newRow("e-post utan @") << u"epost"_s << u"anna"_s << u"anna"_s << false;
        // The key must not depend on the century: 19800101-1234 and 800101-1234 are one identity
        // number.
        QTest::newRow("personnummer med sekel") << u"pnr"_s << u"19800101-1234"_s << u"800101-1234"_s << true;
        QTest::newRow("personnummer olika") << u"pnr"_s << u"800101-1234"_s << u"800101-1235"_s << false;
        QTest::newRow("personnummer tomt") << u"pnr"_s << u"-"_s << u"-"_s << false;
    }
    void nycklarna() {
        QFETCH(QString, slag);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, lika);
        // The same text is passed as both parts of the name. A kind not listed here falls through
        // to the identity number key, so a new kind needs its own branch.
        const auto nyckel = [&](const QString &v) {
            if (slag == u"namn")
                return namnnyckel(v, v);
            if (slag == u"tel")
                return telefonnyckel(v);
            if (slag == u"epost")
                return epostnyckel(v);
            return personnummernyckel(v);
        };
        const QString ka = nyckel(a), kb = nyckel(b);
        // Two empty keys are equal as strings, so the check for emptiness is what keeps missing
        // values from counting as a match.
        QCOMPARE(!ka.isEmpty() && ka == kb, lika);
    }

    void grupper_data() {
        QTest::addColumn<std::vector<Post>>("poster");
        QTest::addColumn<QStringList>("väntat");
        const Post anna = post(u"Svensson"_s, u"Anna"_s);
        QTest::newRow("samma namn, inget delat") << std::vector<Post>{med(anna, {{&Post::Mobil, u"070-111 11 11"_s}}),
                                                                      med(anna, {{&Post::Mobil, u"070-222 22 22"_s}})}
                                                 << QStringList{u"M 0 1"_s};
        QTest::newRow("samma mobil, olika personnummer")
            << std::vector<Post>{med(anna, {{&Post::Mobil, u"0701234567"_s}, {&Post::Personnummer, u"800101-1234"_s}}),
                                 med(anna, {{&Post::Mobil, u"0701234567"_s}, {&Post::Personnummer, u"900101-1234"_s}})}
            << QStringList{u"M 0 1"_s};
        // B shares a number with A and an address with C, and A and C have
        // different identity numbers: the sure group holds only one of them.
        QTest::newRow("kedja över två personnummer")
            << std::vector<Post>{med(anna, {{&Post::Mobil, u"0701234567"_s}, {&Post::Personnummer, u"800101-1234"_s}}),
                                 med(anna, {{&Post::Mobil, u"0701234567"_s}, {&Post::Email, u"anna@exempel.se"_s}}),
                                 med(anna,
                                     {{&Post::Email, u"anna@exempel.se"_s}, {&Post::Personnummer, u"900101-1234"_s}})}
            << QStringList{u"S 1 2"_s, u"M 0 1"_s, u"M 0 1 2"_s};
        QTest::newRow("samma e-post, olika namn")
            << std::vector<Post>{med(anna, {{&Post::Email, u"info@firma.se"_s}}),
                                 med(post(u"Berg"_s, u"Olle"_s), {{&Post::Email, u"INFO@firma.se"_s}})}
            << QStringList{u"M 0 1"_s};
        QTest::newRow("lika i alla fält, utan namn")
            << std::vector<Post>{Testhjalp::allaTomma(), Testhjalp::allaTomma(), post(u"Berg"_s, u"Olle"_s)}
            << QStringList{u"S 0 1"_s};
        QTest::newRow("olika personer") << std::vector<Post>{anna, post(u"Berg"_s, u"Olle"_s)} << QStringList{};
    }
    void grupper() {
        QFETCH(std::vector<Post>, poster);
        QFETCH(QStringList, väntat);
        QCOMPARE(beskrivning(hitta(nycklarFör(poster))), väntat);
    }

    // A name and one shared telephone number are not enough for "Säkra":
    // people who share a name also share homes and switchboards. More makes
    // them sure: an e-mail address, an identity number, a second number, or
    // most fields alike. delat: what the group's line says.
    void naraNamnsakar_data() {
        QTest::addColumn<std::vector<Post>>("poster");
        QTest::addColumn<QString>("väntat");
        QTest::addColumn<QString>("delat");
        const Post hem = med(post(u"Lind"_s, u"Erik"_s), {{&Post::Telhem, u"08-12 34 56"_s},
                                                          {&Post::PostAdress, u"Storgatan 1"_s},
                                                          {&Post::Postnummer, u"123 45"_s},
                                                          {&Post::Ort, u"Sollentuna"_s}});
        QTest::newRow("förälder och barn, ett hemnummer")
            << std::vector<Post>{med(hem, {{&Post::Mobil, u"070-111 11 11"_s}, {&Post::Email, u"erik@lind.se"_s}}),
                                 med(hem, {{&Post::Mobil, u"073-222 22 22"_s}, {&Post::Email, u"erik.jr@skolan.se"_s}})}
            << u"M 0 1"_s << u"samma namn och telefonnummer"_s;
        QTest::newRow("namnar på en växel")
            << std::vector<Post>{med(post(u"Nilsson"_s, u"Karin"_s), {{&Post::Telarbete, u"+46 8 700 00 00"_s},
                                                                      {&Post::Mobil, u"070-333 33 33"_s},
                                                                      {&Post::Ort, u"Stockholm"_s}}),
                                 med(post(u"Nilsson"_s, u"Karin"_s), {{&Post::Telarbete, u"08-700 00 00"_s},
                                                                      {&Post::Mobil, u"070-444 44 44"_s},
                                                                      {&Post::Ort, u"Solna"_s}})}
            << u"M 0 1"_s << u"samma namn och telefonnummer"_s;
        QTest::newRow("namn och ett nummer, inget mer")
            << std::vector<Post>{med(post(u"Svensson"_s, u"Anna"_s), {{&Post::Mobil, u"070-123 45 67"_s}}),
                                 med(post(u"svensson"_s, u"anna"_s), {{&Post::Telhem, u"+46 70 1234567"_s}})}
            << u"M 0 1"_s << u"samma namn och telefonnummer"_s;
        QTest::newRow("och samma e-post")
            << std::vector<Post>{med(hem, {{&Post::Email, u"Erik@Lind.se"_s}, {&Post::Mobil, u"070-111 11 11"_s}}),
                                 med(hem, {{&Post::Email, u"erik@lind.se"_s}, {&Post::Mobil, u"073-222 22 22"_s}})}
            << u"S 0 1"_s << u"samma namn, telefonnummer och e-postadress"_s;
        QTest::newRow("och samma personnummer")
            << std::vector<Post>{med(hem, {{&Post::Personnummer, u"19500105-1233"_s}}),
                                 med(hem, {{&Post::Personnummer, u"500105-1233"_s}, {&Post::Mobil, u"070-1"_s}})}
            << u"S 0 1"_s << u"samma namn, telefonnummer och personnummer"_s;
        QTest::newRow("två delade nummer")
            << std::vector<Post>{med(post(u"Ek"_s, u"Bo"_s),
                                     {{&Post::Telhem, u"08-12 34 56"_s}, {&Post::Mobil, u"070-555 55 55"_s}}),
                                 med(post(u"Ek"_s, u"Bo"_s), {{&Post::Telhem, u"+46 (0)8 12 34 56"_s},
                                                              {&Post::Mobil, u"0046 70 555 55 55"_s},
                                                              {&Post::Email, u"bo@ek.se"_s}})}
            << u"S 0 1"_s << u"samma namn och telefonnummer"_s;
        // The same person typed twice: address and number alike, an e-mail
        // address added to one of them.
        QTest::newRow("de flesta fälten lika")
            << std::vector<Post>{hem, med(hem, {{&Post::Email, u"erik@lind.se"_s}, {&Post::Ort, u"SOLLENTUNA "_s}})}
            << u"S 0 1"_s << u"samma namn och telefonnummer"_s;
    }
    void naraNamnsakar() {
        QFETCH(std::vector<Post>, poster);
        QFETCH(QString, väntat);
        QFETCH(QString, delat);
        const std::vector<Grupp> g = hitta(nycklarFör(poster));
        QCOMPARE(beskrivning(g), QStringList{väntat});
        QCOMPARE(Matchning::delatText(g.front().delat), delat);
    }

    // Thousands of namesakes at one switchboard stay possible duplicates,
    // found in one go (each compared with a few, not with every other).
    void mangaPaEnVaxel() {
        std::vector<Post> poster;
        for (int i = 0; i < 5000; ++i)
            poster.push_back(med(post(u"Nilsson"_s, u"Karin"_s), {{&Post::Telarbete, u"08-700 00 00"_s},
                                                                  {&Post::Mobil, u"070-%1"_s.arg(1000000 + i)}}));
        const std::vector<Grupp> g = hitta(nycklarFör(poster));
        QCOMPARE(g.size(), size_t(1));
        QVERIFY(!g.front().säker);
        QCOMPARE(g.front().poster.size(), size_t(5000));
    }

    // Namesakes who share no number, address or identity number are never
    // sure duplicates, however many there are.
    void tusenParNamnsakar() {
        std::vector<Post> poster;
        for (int i = 0; i < 1000; ++i)
            for (int j = 0; j < 2; ++j) {
                // n is unique over all 2000 records, while i is shared by the two namesakes. For i
                // = 3 and j = 1, n is 7: mobile 070-1000007, home 08-2000007 and identity number
                // 800104-1001, where the namesake has 1000 at the end.
                const int n = 2 * i + j;
                poster.push_back(med(post(u"Efternamn%1"_s.arg(i), u"Förnamn"_s),
                                     {{&Post::Mobil, u"070-%1"_s.arg(1000000 + n)},
                                      {&Post::Telhem, u"08-%1"_s.arg(2000000 + n)},
                                      {&Post::Email, u"person%1@exempel.se"_s.arg(n)},
                                      {&Post::Personnummer, u"%1-%2"_s.arg(800101 + i).arg(1000 + j)},
                                      {&Post::PostAdress, u"Gatan %1"_s.arg(n)}}));
            }
        const std::vector<Grupp> g = hitta(nycklarFör(poster));
        QCOMPARE(std::count_if(g.begin(), g.end(), [](const Grupp &x) { return x.säker; }), 0);
        // One possible group per surname: the pairs are found, but none is joined with another
        // pair.
        QCOMPARE(g.size(), size_t(1000));
    }

    // A table large enough to have its keys made on several threads gives
    // the groups the records give in one go, in slots.
    void storTabell() {
        std::vector<Post> poster;
        for (int i = 0; i < 3000; ++i) {
            // Records i and i + 1500 get the same name but different mobile texts.
            Post p = med(post(u"Efternamn%1"_s.arg(i % 1500), u"Förnamn"_s), {{&Post::Mobil, u"070-%1"_s.arg(i)}});
            // 1500 is divisible by 3, so both namesakes get the address or neither does: 0 and
            // 1500 share delad0, while 1 and 1501 share only their name.
            if (i % 3 == 0)
                p.Email = u"delad%1@exempel.se"_s.arg(i % 1500);
            poster.push_back(p);
        }
        Variabler v;
        v.PostLista.läsIn(poster);
        // The gap makes slot and position differ: from here on a record's position in iBruk is one
        // less than its slot. Record 7 has no shared address, so the number of sure groups is not
        // affected.
        v.PostLista.taBort(7);
        std::vector<Post> iBruk;
        std::vector<int> platser;
        for (int plats = 0; plats < v.PostLista.antalPlatser(); ++plats)
            if (v.PostLista.iBruk(plats)) {
                iBruk.push_back(v.PostLista.post(plats));
                platser.push_back(plats);
            }
        std::vector<Grupp> väntat = hitta(nycklarFör(iBruk));
        // The vector form of hitta answers with positions in iBruk. They are turned into slots,
        // which is what the table form answers with, before the two are compared.
        for (Grupp &g : väntat)
            for (int &i : g.poster)
                i = platser[size_t(i)];
        QCOMPARE(beskrivning(hitta(v.PostLista)), beskrivning(väntat));
        // Of the 1500 pairs, every third shares an address, which gives 500. The check keeps the
        // comparison above from passing on two equally empty results.
        QCOMPARE(std::count_if(väntat.begin(), väntat.end(), [](const Grupp &x) { return x.säker; }), 500);
    }

    // The last part is joined with "och" and those before it with commas. AllaFält takes over the
    // whole text, even when other flags are set.
    void delatText() {
        QCOMPARE(Matchning::delatText(Namn | Telefon | Epost), u"samma namn, telefonnummer och e-postadress"_s);
        QCOMPARE(Matchning::delatText(Namn), u"samma namn"_s);
        QCOMPARE(Matchning::delatText(AllaFält | Namn), u"lika i alla fält"_s);
    }

    // A record known by a UID (its sync card's or the card's it was imported
    // from) and the record the export derives that UID for are one contact,
    // whatever else changed; so are two records known by one UID, under
    // other names too, but never two identity numbers. Without any known UID
    // nothing is compared by UID.
    void uidGrupper() {
        // This is the record in slot 0 and also the content that a UID is derived from further
        // down, so the two must stay the same.
        const Post anna = med(post(u"Svensson"_s, u"Anna"_s), {{&Post::Mobil, u"070-111 11 11"_s}});
        Variabler v;
        v.PostLista.läsIn({anna, post(u"Berg"_s, u"Olle"_s),
                           med(post(u"Svensson"_s, u"Anna"_s), {{&Post::Mobil, u"070-222 22 22"_s}}),
                           post(u"Ek"_s, u"Bo"_s),
                           med(post(u"Al"_s, u"Siv"_s), {{&Post::Personnummer, u"800101-1234"_s}}),
                           med(post(u"Al"_s, u"Siv"_s), {{&Post::Personnummer, u"900101-1234"_s}})});
        // The known UIDs are keyed by record id and not by slot, so each slot has to be
        // translated.
        const auto id = [&v](int plats) { return v.PostLista.id(plats); };
        // Without UIDs the two Annas and the two Sivs are mere namesakes, and slots 1 and 3 have
        // nothing in common.
        QCOMPARE(beskrivning(hitta(v.PostLista)), (QStringList{u"M 0 2"_s, u"M 4 5"_s}));
        // Slot 2 resembles slot 0, but only as a possible duplicate, and such likenesses are not
        // counted.
        QCOMPARE(liknarBefintliga(v.PostLista, id(2)), 0);

        // Slot 0 has no entry of its own: it is matched because slot 2 is known by the UID derived
        // from slot 0's content. Slots 1 and 3 share a UID under different names, and slots 4 and
        // 5 share one despite different identity numbers.
        const QHash<PostId, QString> kända = {{id(2), Kontaktfil::härleddUid(anna, 0)},
                                              {id(1), u"kort-1"_s},
                                              {id(3), u"kort-1"_s},
                                              {id(4), u"kort-2"_s},
                                              {id(5), u"kort-2"_s}};
        const std::vector<Grupp> g = hitta(v.PostLista, kända);
        QCOMPARE(beskrivning(g), (QStringList{u"S 0 2"_s, u"S 1 3"_s, u"M 4 5"_s}));
        QCOMPARE(Matchning::delatText(g[0].delat), u"samma namn och UID"_s);
        QCOMPARE(Matchning::delatText(g[1].delat), u"samma UID"_s);
        // The shared UID is still named in the text although the identity numbers keep the group
        // from being sure.
        QCOMPARE(Matchning::delatText(g[2].delat), u"samma namn och UID"_s);
        // Slots 2 to 5 as the ones just imported: Anna's and Ek's are like records there before.
        QCOMPARE(liknarBefintliga(v.PostLista, id(2), kända), 2);
    }

    // The result is an index into the values: -1 when there are none, otherwise the longest, and
    // the first of those equally long.
    void forval_data() {
        QTest::addColumn<QStringList>("värden");
        QTest::addColumn<int>("väntat");
        QTest::newRow("inga") << QStringList{} << -1;
        QTest::newRow("det längre") << QStringList{u"070-1"_s, u"070-123 45 67"_s} << 1;
        QTest::newRow("lika långa: den första") << QStringList{u"abc"_s, u"def"_s} << 0;
    }
    void forval() {
        QFETCH(QStringList, värden);
        QFETCH(int, väntat);
        QCOMPARE(Sammanslagning::förval(std::vector<QString>(värden.begin(), värden.end())), väntat);
    }

    // Every value not picked becomes a line in the notes; values alike and
    // empty markers are not repeated.
    void sammanslagningBehallerAllt() {
        const Post a = med(post(u"Svensson"_s, u"Anna"_s), {{&Post::Mobil, u"070-123 45 67"_s},
                                                            {&Post::Email, u"anna@hem.se"_s},
                                                            {&Post::Telhem, u"08-11 11 11"_s},
                                                            {&Post::Notering1, u"Träffades 2019"_s}});
        const Post b = med(post(u"Svensson"_s, u"Anna"_s), {{&Post::Mobil, u"070-123 45 67"_s},
                                                            {&Post::Email, u"anna.svensson@jobb.se"_s},
                                                            {&Post::Telhem, u"08-22 22 22"_s},
                                                            {&Post::Ort, u"Uppsala"_s}});
        const Post c = med(post(u"Svensson"_s, u"Anna"_s), {{&Post::Telhem, u"08-33 33 33"_s}});
        const std::vector<Post> poster{a, b, c};
        Sammanslagning::Val val = Sammanslagning::förvalFör(poster);
        QCOMPARE(val[size_t(fältnummer(&Post::Email))], 1); // the longer address
        val[size_t(fältnummer(&Post::Telhem))] = 1;         // the user picks the second number

        const Sammanslagning::Resultat r = Sammanslagning::slåIhop(poster, val);
        QCOMPARE(r.post.Email, u"anna.svensson@jobb.se"_s);
        QCOMPARE(r.post.Telhem, u"08-22 22 22"_s);
        QCOMPARE(r.post.Ort, u"Uppsala"_s);
        QCOMPARE(r.post.Mobil, u"070-123 45 67"_s);
        QCOMPARE(r.post.Notering1, u"Träffades 2019"_s);
        QCOMPARE(r.rader, (QStringList{u"Tel hem från post 1: 08-11 11 11"_s, u"Tel hem från post 3: 08-33 33 33"_s,
                                       u"E-mail från post 1: anna@hem.se"_s}));
        QCOMPARE(
            r.post.Notering2,
            u"Tel hem från post 1: 08-11 11 11; Tel hem från post 3: 08-33 33 33; E-mail från post 1: anna@hem.se"_s);
        QVERIFY(r.fickInte.isEmpty());
        // Where each saved value comes from: the mobile number from the two
        // records that hold it, the town from one record only.
        QCOMPARE(r.källor[size_t(fältnummer(&Post::Mobil))], (std::vector<int>{0, 1}));
        QCOMPARE(r.källor[size_t(fältnummer(&Post::Ort))], std::vector<int>{1});
        QCOMPARE(r.källor[size_t(fältnummer(&Post::Notering2))], (std::vector<int>{0, 2}));
        QVERIFY(r.källor[size_t(fältnummer(&Post::Fax))].empty());
    }

    // A number written two ways is one value, kept once: in its own field,
    // and not again as a note line when another field keeps it.
    void ettNummerEnGang() {
        const Post a = med(post(u"Svensson"_s, u"Anna"_s),
                           {{&Post::Mobil, u"+46 70 100 10 20"_s}, {&Post::Telhem, u"08-11 11 11"_s}});
        const Post b = med(post(u"Svensson"_s, u"Anna"_s),
                           {{&Post::Mobil, u"070-100 10 20"_s}, {&Post::Telhem, u"070-100 10 20"_s}});
        const std::vector<Post> poster{a, b};
        QCOMPARE(Sammanslagning::värden(poster, &Post::Mobil), std::vector<QString>{u"+46 70 100 10 20"_s});
        const Sammanslagning::Resultat r = Sammanslagning::slåIhop(poster, Sammanslagning::förvalFör(poster));
        QCOMPARE(r.post.Mobil, u"+46 70 100 10 20"_s);
        // The home field keeps the longer number; the other one, the mobile
        // number, is in the mobile field already.
        QCOMPARE(r.post.Telhem, u"070-100 10 20"_s);
        QCOMPARE(r.rader, QStringList{u"Tel hem från post 1: 08-11 11 11"_s});
    }

    // The preselected choices never move a birthday out of where the
    // birthday list reads it: a valid identity number before a longer text,
    // a note's "Födelsedag:" line kept as a line of its own; the other note
    // lines named by their note and record, none repeated.
    void fodelsedagenStannar() {
        const QDate idag(2026, 6, 1);
        const Post a = med(post(u"Ek"_s, u"Bo"_s), {{&Post::Notering2, u"Födelsedag: 1950-01-05"_s},
                                                    {&Post::Notering1, u"Ring efter fem; Granne med Lena"_s},
                                                    {&Post::Personnummer, u"500105-1233"_s}});
        const Post b = med(post(u"Ek"_s, u"Bo"_s), {{&Post::Notering2, u"Träffades på kursen i Lund 2019"_s},
                                                    {&Post::Notering1, u"Kund sedan år 2010; Ring efter fem"_s},
                                                    {&Post::Personnummer, u"500105 (inte säkert)"_s}});
        for (const Post &p : {a, b}) {
            const std::vector<Post> poster{p == a ? a : b, p == a ? b : a};
            const Sammanslagning::Resultat r = Sammanslagning::slåIhop(poster, Sammanslagning::förvalFör(poster));
            QCOMPARE(r.post.Personnummer, u"500105-1233"_s);
            const auto f = Fodelsedag::födelsedag(r.post, idag);
            QVERIFY(f);
            QCOMPARE(f->datum, QDate(1950, 1, 5));
            Post utanPnr = r.post;
            utanPnr.Personnummer = Tomt();
            const auto frånAnteckning = Fodelsedag::födelsedag(utanPnr, idag);
            QVERIFY2(frånAnteckning, qPrintable(r.post.Notering2));
            QCOMPARE(frånAnteckning->datum, QDate(1950, 1, 5));
            const QString allt = r.post.Notering1 + u"; "_s + r.post.Notering2;
            QCOMPARE(allt.count(u"Ring efter fem"_s), 1);
            QVERIFY(!allt.contains(u": Födelsedag"_s));
            QVERIFY(r.rader.contains(u"Anteckning 1 från post %1: Granne med Lena"_s.arg(p == a ? 1 : 2)));
        }
        const std::vector<Post> poster{a, b};
        const Sammanslagning::Resultat r = Sammanslagning::slåIhop(poster, Sammanslagning::förvalFör(poster));
        QCOMPARE(r.post.Notering2, u"Träffades på kursen i Lund 2019; Person nr från post 2: 500105 (inte säkert); "
                                   u"Anteckning 1 från post 1: Granne med Lena; Födelsedag: 1950-01-05"_s);
        QCOMPARE(r.post.Notering1, u"Kund sedan år 2010; Ring efter fem"_s);
    }

    // When the notes are full, the lines that do not fit are named and the
    // merge is not to be made.
    void fulltIAnteckningarna() {
        const QString långt(1000, u'x');
        const std::vector<Post> poster{
            med(post(u"Berg"_s, u"Olle"_s),
                {{&Post::Notering1, långt}, {&Post::Notering2, långt}, {&Post::Fax, u"08-1"_s}}),
            med(post(u"Berg"_s, u"Olle"_s), {{&Post::Fax, u"08-2"_s}})};
        const Sammanslagning::Resultat r = Sammanslagning::slåIhop(poster, Sammanslagning::förvalFör(poster));
        QCOMPARE(r.fickInte, QStringList{u"Fax från post 2: 08-2"_s});
    }

    // The kept record keeps its slot and id; the others are gone.
    void sammanslagningITabellen() {
        Variabler v;
        v.PostLista.läsIn({post(u"Svensson"_s, u"Anna"_s), post(u"Berg"_s, u"Olle"_s), post(u"Svensson"_s, u"Anna"_s)});
        const PostId id = v.PostLista.id(0);
        Post sammanslagen = post(u"Svensson"_s, u"Anna"_s);
        sammanslagen.Mobil = u"0701234567"_s;
        // The merged record is handed over ready-made: it replaces the one in slot 0, and the
        // slots in the list are removed.
        Sammanslagning::SlåIhop(v, 0, sammanslagen, {2});
        QCOMPARE(v.AntalPoster(), 2);
        QCOMPARE(v.PostLista.id(0), id);
        QCOMPARE(v.PostLista.fält(0, &Post::Mobil), u"0701234567"_s);
        // The slot is left unused, and with it gone the remaining Anna has no namesake to be
        // grouped with.
        QVERIFY(!v.PostLista.iBruk(2));
        QCOMPARE(beskrivning(hitta(v.PostLista)), QStringList{});
    }
};

// These tests use no widgets, so they run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestDubbletter)
#include "test_dubbletter.moc"
