// The main list's filter: telephone digits, which records a filter text lets
// through, in records kept as bytes and as texts, and when a longer text may
// ask only the records shown.
#include "filterstod.h"
#include "register/posttabell.h"
#include "search/core/filtrering.h"
#include "testposter.h"

#include <QtTest>

using Sokning::Filtrering;
using Testhjalp::post;
using Testhjalp::släpps;

namespace {

// Fills the table with seven records whose order is part of the test: the expected lists further
// down name records by their place here, 0 to 6. A record put in anywhere but last shifts those
// numbers, and a new name, town or telephone number can add a match to a row that expects none.
void fyll(RecordTable &t) {
    std::vector<Post> v;
    Post p0 = post(QStringLiteral("Bergström"), QStringLiteral("Erik"));
    p0.Ort = QStringLiteral("Sthlm");
    p0.Telhem = QStringLiteral("070-111 22 33");
    v.push_back(p0);
    Post p1 = post(QStringLiteral("Berg"), QStringLiteral("Anna"));
    p1.Ort = QStringLiteral("Göteborg");
    p1.Mobil = QStringLiteral("+46 70 999 88 77");
    v.push_back(p1);
    Post p2 = post(QStringLiteral("Åberg"), QStringLiteral("Örjan"));
    p2.Ort = QStringLiteral("STHLM");
    // The only text holding "anteckning". The filter row for that word expects no record, which
    // shows that this field is not searched.
    p2.Notering1 = QStringLiteral("dold anteckning");
    v.push_back(p2);
    Post p3 = post(QStringLiteral("Lind"), QStringLiteral("Åsa"));
    p3.Ort = QStringLiteral("Sthlm");
    p3.Telarbete = QStringLiteral("08-12 34 56");
    // "berg" occurs in this record only in the web address, so the row "berg sthlm" finds it
    // through Hemsida and Ort, while record 1, Berg in Göteborg, fails on the second word.
    p3.Hemsida = QStringLiteral("www.berg.se");
    v.push_back(p3);
    // A line break in a note keeps this record as texts.
    Post p4 = post(QStringLiteral("Öst"), QStringLiteral("Per"));
    p4.Fax = QStringLiteral("+46 (0)8 555 66 77");
    p4.Notering2 = QStringLiteral("rad ett\rrad två");
    v.push_back(p4);
    Post p5 = post(QStringLiteral("Müller"), QStringLiteral("René"));
    p5.Ort = QStringLiteral("Malmö");
    v.push_back(p5);
    Post p6 = post(QStringLiteral("Kjær"), QStringLiteral("Søren"));
    p6.Ort = QStringLiteral("Århus");
    v.push_back(p6);
    t.läsIn(v);
}

} // namespace

// Qt Test runs each slot once for every row its _data twin adds. The filter tests build their own
// table each time, so no row depends on another.
class TestFiltrering : public QObject {
    Q_OBJECT

private slots:
    void telefonsiffror_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("siffror");
        QTest::newRow("streck och blanka") << "070-111 22 33"
                                           << "0701112233";
        QTest::newRow("+46") << "+46 70 111 22 33"
                             << "0701112233";
        // The country code becomes the leading 0, so the bracketed 0 has to go: keeping both would
        // give 00701112233.
        QTest::newRow("+46 (0)") << "+46 (0)70-111 22 33"
                                 << "0701112233";
        QTest::newRow("0046") << "0046701112233"
                              << "0701112233";
        // A foreign number keeps its country code, with the plus sign written as 00.
        QTest::newRow("annat land") << "+47 22 33 44 55"
                                    << "004722334455";
        // The bar keeps two numbers in one field apart. Without it, a search for 5607 would match
        // across the end of 08123456 and the start of 0701112233.
        QTest::newRow("två nummer") << "08-12 34 56 / 070-111 22 33"
                                    << "08123456|0701112233";
        QTest::newRow("ord omkring") << "ring 08.12 hem"
                                     << "0812";
        QTest::newRow("inga siffror") << "-"
                                      << "";
    }
    // The digits are taken from UTF-16 text and from Latin-1 bytes, and both overloads must agree,
    // since a record may be kept in either form.
    void telefonsiffror() {
        QFETCH(QString, text);
        QFETCH(QString, siffror);
        QCOMPARE(QString::fromStdString(Sokning::telefonsiffror(QStringView(text))), siffror);
        QCOMPARE(QString::fromStdString(Sokning::telefonsiffror(QByteArrayView(text.toLatin1()))), siffror);
    }

    void slapper_igenom_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("väntade");
        QTest::newRow("tom") << "  " << std::vector<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("två ord, i olika fält") << "berg sthlm" << std::vector<int>{0, 2, 3};
        QTest::newRow("versaler och blanka") << " BERG   göteborg " << std::vector<int>{1};
        QTest::newRow("svenska bokstäver") << "ÅSA" << std::vector<int>{3};
        QTest::newRow("anteckningar söks inte") << "anteckning" << std::vector<int>{};
        QTest::newRow("nummer utan avdelare") << "0701112233" << std::vector<int>{0};
        QTest::newRow("nummer i grupper") << "070 111 22 33" << std::vector<int>{0};
        QTest::newRow("+46 för 0") << "+46701112233" << std::vector<int>{0};
        QTest::newRow("0 för +46") << "070-999" << std::vector<int>{1};
        QTest::newRow("post som texter") << "085556677" << std::vector<int>{4};
        QTest::newRow("del av nummer") << "123" << std::vector<int>{3};
        // Records 0, 2 and 3 are all in Sthlm, but only 3 has the number: 08-12 34 56 is compared
        // as 08123456, so 08123 matches across the dash and the blank.
        QTest::newRow("ord och nummer") << "sthlm 08123" << std::vector<int>{3};
        // Record 1 has 999 in its mobile number but lies in Göteborg, so no record meets both
        // words.
        QTest::newRow("inget stämmer på alla ord") << "sthlm 999" << std::vector<int>{};
        // Accents fold away; å, ä and ö count as a and o only while the box holds none of them.
        QTest::newRow("o för ö") << "bergstrom" << std::vector<int>{0};
        QTest::newRow("ö bara ö") << "ström" << std::vector<int>{0};
        // The folding is decided for the whole box, not word by word. Taken singly, "strom" and
        // "ö" would each find Bergström; together, the ö makes the o in "strom" count as a plain
        // o, and record 0 drops out.
        QTest::newRow("o inte i en ruta med ö") << "strom ö" << std::vector<int>{};
        QTest::newRow("a för å, ä i samma ruta") << "aberg orjan" << std::vector<int>{2};
        QTest::newRow("å bara å") << "å" << std::vector<int>{2, 3, 6};
        QTest::newRow("o för Ö, post som texter") << "ost" << std::vector<int>{4};
        QTest::newRow("Ö, post som texter") << "ÖST" << std::vector<int>{4};
        QTest::newRow("é och ü utan accent") << "rene muller" << std::vector<int>{5};
        QTest::newRow("é skrivet som é") << "RENÉ" << std::vector<int>{5};
        QTest::newRow("ø som ö, æ som ä") << "sören kjär" << std::vector<int>{6};
        QTest::newRow("ø och æ utan ö och ä") << "soren kjar" << std::vector<int>{6};
        // An o followed by the combining diaeresis must count as the single letter ö.
        QTest::newRow("ö som o och två punkter") << QStringLiteral("stro\u0308m") << std::vector<int>{0};
        QTest::newRow("ö i rutan, o i posten") << "malmö" << std::vector<int>{5};
    }
    void slapper_igenom() {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, väntade);
        RecordTable t;
        fyll(t);
        // Makes sure record 4 really takes the path for texts; otherwise the rows that expect it
        // would pass without testing that path.
        QVERIFY(!t.radbytes(4, &Post::Efternamn, &Post::Box)); // kept as texts
        const Filtrering f(text);
        QCOMPARE(släpps(t, f), väntade);
        // The filter can be asked about a Post or about a place in the table. Both must answer
        // alike for every record, also those the row expects to be held back.
        for (int plats = 0; plats < t.antalPlatser(); ++plats)
            QCOMPARE(f.släpperIgenom(t.post(plats)), f.släpperIgenom(t, plats));
    }

    void smalare_an_data() {
        QTest::addColumn<QString>("förra");
        QTest::addColumn<QString>("ny");
        QTest::addColumn<bool>("smalare");
        QTest::newRow("längre ord") << "ber"
                                    << "berg" << true;
        QTest::newRow("kortare ord") << "berg"
                                     << "ber" << false;
        QTest::newRow("ett ord till") << "sthlm"
                                      << "berg sthlm" << true;
        QTest::newRow("ett ord mindre") << "berg sthlm"
                                        << "sthlm" << false;
        QTest::newRow("versal") << "berg"
                                << "BERGS" << true;
        QTest::newRow("längre nummer") << "070"
                                       << "070-1" << true;
        // A longer text need not be narrower: +46 is read as a leading 0 but any other country
        // code as 00 and its digits, so the digits of "+46" do not continue those of "+4".
        QTest::newRow("+4 blir +46") << "+4"
                                     << "+46" << false;
        // A lone dash holds no digits, so it cannot act as the beginning of a number.
        QTest::newRow("streck i ett nummer") << "-"
                                             << "070-1" << false;
        // An empty filter shows every record, so there is nothing to gain from asking only those
        // shown; the expected answer is false.
        QTest::newRow("från tom") << ""
                                  << "a" << false;
        // o matches ö until the box holds an ö: another folding asks every record again.
        QTest::newRow("ö efter o") << "strom"
                                   << "ström" << false;
        QTest::newRow("samma vikning") << "ström"
                                       << "strömberg" << true;
    }
    // The new filter is the one asked and the old one is the argument. A true answer lets the list
    // skip records already hidden, so it is also tested against the table; a false answer promises
    // nothing about the results.
    void smalare_an() {
        QFETCH(QString, förra);
        QFETCH(QString, ny);
        QFETCH(bool, smalare);
        QCOMPARE(Filtrering(ny).smalareÄn(Filtrering(förra)), smalare);
        if (smalare) {
            // What the new text lets through, the old one did.
            RecordTable t;
            fyll(t);
            const auto gamla = släpps(t, Filtrering(förra));
            // Looks for a record that the new text lets through but the old one held back: such a
            // record would be missing from a list narrowed from the records shown.
            for (int plats : släpps(t, Filtrering(ny)))
                QVERIFY(std::find(gamla.begin(), gamla.end(), plats) != gamla.end());
        }
    }
};

QTEST_GUILESS_MAIN(TestFiltrering)
#include "test_filtrering.moc"
