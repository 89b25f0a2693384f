// What goes out of the register to other programs: the QR code's card and
// what is left out of it, the plain text line, the dragged file's name, and
// the one mail link to many.
#include "dela/core/delning.h"
#include "kontakter/core/vcard.h"
#include "testposter.h"

#include <QUrl>
#include <QtTest>

namespace {

using Testhjalp::post;

// The tests build records in memory, pass them to the Delning functions and compare the exact
// bytes or text returned; no window is needed. This record has every field the QR card's steps
// depend on: an identity number that must never come out, two notes and an address that go when
// space runs short, and contact details that stay. The other tests make smaller records with
// post(), surname first, where "-" stands for a name not filled in.
Post anna() {
    Post p = post(QStringLiteral("Andersson"), QStringLiteral("Anna"));
    p.Telhem = QStringLiteral("08-12 34 56");
    p.Mobil = QStringLiteral("070-123 45 67");
    p.Email = QStringLiteral("anna@example.se");
    p.Hemsida = QStringLiteral("www.example.se");
    p.Personnummer = QStringLiteral("19800101-1234");
    p.PostAdress = QStringLiteral("Storgatan 1");
    p.Postnummer = QStringLiteral("123 45");
    p.Ort = QStringLiteral("Åby");
    p.Notering1 = QStringLiteral("Träffades på kursen");
    p.Notering2 = QStringLiteral("Andra noten");
    return p;
}

} // namespace

class TestDelning : public QObject {
    Q_OBJECT

private slots:
    // The export's own card without the identity number; when it is too
    // large, the notes go first, then the address, and the caller is told.
    void qrkort_data() {
        // The limits are bytes and are fitted to the card of anna(): 300 holds it without the
        // notes, 250 only when the address is gone too. A change to that record's length can move
        // a row to another step.
        QTest::addColumn<int>("gräns");
        // Held as int, so that the enum needs no metatype of its own to be a column.
        QTest::addColumn<int>("utelämnat");
        QTest::addColumn<bool>("noter");
        QTest::addColumn<bool>("adress");
        QTest::newRow("allt ryms") << 100000 << int(Delning::Utelämnat::Inget) << true << true;
        QTest::newRow("utan noteringar") << 300 << int(Delning::Utelämnat::Noteringar) << false << true;
        QTest::newRow("utan noteringar och adress")
            << 250 << int(Delning::Utelämnat::NoteringarOchAdress) << false << false;
    }
    void qrkort() {
        QFETCH(int, gräns);
        QFETCH(int, utelämnat);
        QFETCH(bool, noter);
        QFETCH(bool, adress);
        const Post p = anna();
        // What fits is decided by the function passed in; qrkort tries smaller cards until it says
        // yes. Here it is a plain byte limit.
        const auto kort =
            Delning::qrkort(p, QStringLiteral("uid-1"), [gräns](QByteArrayView d) { return d.size() <= gräns; });
        QCOMPARE(int(kort.utelämnat), utelämnat);
        QVERIFY(kort.vcard.size() <= gräns);
        QVERIFY(!kort.vcard.contains("19800101"));
        QVERIFY(!kort.vcard.contains("PERSONNUMMER"));
        // The identity number begins with the birth date, so a birthday in the card would give
        // part of it away.
        QVERIFY(!kort.vcard.contains("BDAY"));
        QCOMPARE(kort.vcard.contains("Träffades"), noter);
        // The second note has a property of its own in the card, so both are checked.
        QCOMPARE(kort.vcard.contains("NOTERING2"), noter);
        QCOMPARE(kort.vcard.contains("ADR;"), adress);
        // The rest is the export's card of the same record, line for line.
        Post väntad = p;
        // The expected card is made by blanking the same fields and using the ordinary export with
        // the same UID, so the two cards must stay identical byte for byte.
        väntad.Personnummer = Tomt();
        if (!noter)
            väntad.Notering1 = väntad.Notering2 = Tomt();
        if (!adress)
            väntad.PostAdress = väntad.Postnummer = väntad.Ort = Tomt();
        QCOMPARE(kort.vcard, Vcard::nyttKort(väntad, QStringLiteral("uid-1")));
        for (const char *del :
             {"N:Andersson;Anna;;;", "FN:Anna Andersson", "TEL;TYPE=HOME,VOICE:08-12 34 56",
              "TEL;TYPE=CELL,VOICE:070-123 45 67", "EMAIL;TYPE=INTERNET:anna@example.se", "URL:www.example.se"})
            QVERIFY2(kort.vcard.contains(del), del);
    }

    // When even the smallest card is refused, the result is an empty vcard. A caller has to check
    // for that before drawing.
    void qrkort_ryms_inte() {
        const auto kort = Delning::qrkort(anna(), QStringLiteral("u"), [](QByteArrayView) { return false; });
        QVERIFY(kort.vcard.isEmpty());
    }

    void textrad_data() {
        QTest::addColumn<Post>("post");
        QTest::addColumn<QString>("rad");
        Post a = post(QStringLiteral("Andersson"), QStringLiteral("Anna"));
        a.Mobil = QStringLiteral("070-123 45 67");
        a.Email = QStringLiteral("anna@example.se");
        QTest::newRow("namn, mobil, e-mail") << a << QStringLiteral("Anna Andersson, 070-123 45 67, anna@example.se");
        Post b = a;
        b.Telhem = QStringLiteral("08-1");
        // The mobile number copied from the record above is still there, but only one number goes
        // into the line and the home number comes first.
        QTest::newRow("första numret") << b << QStringLiteral("Anna Andersson, 08-1, anna@example.se");
        Post c = post(QStringLiteral("Berg"), QStringLiteral("-"));
        c.Email = QStringLiteral("b@x.se");
        QTest::newRow("bara efternamn") << c << QStringLiteral("Berg, b@x.se");
        Post d = post(QStringLiteral("Berg"), QStringLiteral("Ola"));
        // A line break inside a field would split the record over two lines, so it is expected to
        // become a blank.
        d.Telarbete = QStringLiteral("08-2\n08-3");
        QTest::newRow("radbrytning blir blanksteg") << d << QStringLiteral("Ola Berg, 08-2 08-3");
        QTest::newRow("inget alls") << Testhjalp::allaTomma() << QStringLiteral("(utan namn)");
    }
    void textrad() {
        QFETCH(Post, post);
        QFETCH(QString, rad);
        QCOMPARE(Delning::textrad(post), rad);
    }

    // Every record ends with a line break, the last one too.
    void textrader() {
        QCOMPARE(Delning::textrader(
                     {post(QStringLiteral("A"), QStringLiteral("a")), post(QStringLiteral("B"), QStringLiteral("b"))}),
                 QStringLiteral("a A\nb B\n"));
    }

    void filnamn_data() {
        QTest::addColumn<QString>("efternamn");
        QTest::addColumn<QString>("förnamn");
        QTest::addColumn<int>("antal");
        QTest::addColumn<QString>("namn");
        QTest::newRow("en") << "Andersson"
                            << "Anna" << 1 << "Anna Andersson.vcf";
        QTest::newRow("flera") << "Andersson"
                               << "Anna" << 3 << "3 kontakter.vcf";
        // Slashes become underscores, so the result is a single file name and not a path. Dots in
        // the middle are left alone.
        QTest::newRow("snedstreck") << "../../etc/x"
                                    << "A/B" << 1 << "A_B .._.._etc_x.vcf";
        // A leading dot is removed, since it would make the file hidden on Unix.
        QTest::newRow("punkt först") << "-"
                                     << ".dold" << 1 << "dold.vcf";
        QTest::newRow("utan namn") << "-"
                                   << "-" << 1 << "Kontakt.vcf";
        // Each of the eight characters after Ö becomes one underscore, while the Swedish letters
        // are kept.
        QTest::newRow("tecken") << "Ö:*?\"<>|\\"
                                << "Åsa" << 1 << "Åsa Ö________.vcf";
    }
    void filnamn() {
        QFETCH(QString, efternamn);
        QFETCH(QString, förnamn);
        QFETCH(int, antal);
        QFETCH(QString, namn);
        const std::vector<Post> poster(size_t(antal), post(efternamn, förnamn));
        QCOMPARE(Delning::filnamn(poster), namn);
    }

    // Every address once, in the blind copy, encoded so that it stays one
    // address; the records without one are named.
    void massutskick() {
        Post a = post(QStringLiteral("A"), QStringLiteral("Anna"));
        a.Email = QStringLiteral("anna@example.se");
        Post b = post(QStringLiteral("B"), QStringLiteral("Bo"));
        b.Email = QStringLiteral("bo+x@example.se");
        Post dubblett = post(QStringLiteral("A2"), QStringLiteral("Anna"));
        // Differs from the first address only in case, so it counts as the same; the spelling met
        // first is kept.
        dubblett.Email = QStringLiteral("ANNA@example.se");
        Post utan = post(QStringLiteral("C"), QStringLiteral("Cia"));
        Post elak = post(QStringLiteral("D"), QStringLiteral("Dan"));
        // Holds the characters that have a meaning in a mail link. Unencoded, the comma would add
        // a recipient and "&cc=" a header.
        elak.Email = QStringLiteral("d@x.se,e@x.se&cc=f@x.se?body=hej#x %");
        const Delning::Massutskick m = Delning::massutskick({a, utan, b, dubblett, elak});
        // The list keeps the addresses as written in the records; only the link is encoded.
        QCOMPARE(m.adresser,
                 (QStringList{QStringLiteral("anna@example.se"), QStringLiteral("bo+x@example.se"), elak.Email}));
        QCOMPARE(m.utan, QStringList{QStringLiteral("Cia C")});
        QCOMPARE(m.länk, QByteArray("mailto:?bcc=anna@example.se,bo+x@example.se,"
                                    "d@x.se%2Ce@x.se%26cc%3Df@x.se%3Fbody%3Dhej%23x%20%25"));
        const QUrl url = QUrl::fromEncoded(m.länk, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // An empty path means there is no open To address.
        QVERIFY(url.path().isEmpty());
        QVERIFY(m.fårPlats());
        QVERIFY(Delning::massutskick({utan}).länk.isEmpty());
    }

    void massutskick_granser_data() {
        QTest::addColumn<int>("antal");
        QTest::addColumn<int>("längd");
        QTest::addColumn<bool>("får");
        QTest::newRow("50 adresser") << 50 << 10 << true;
        // 51 addresses of 10 characters make a link of only 12 + 510 + 50 = 572, so it is the
        // count that stops this row.
        QTest::newRow("51 adresser") << 51 << 10 << false;
        // "mailto:?bcc=" is 12 characters, each address and its comma the rest.
        QTest::newRow("2000 tecken") << 2 << (2000 - 12 - 1) / 2 << true;
        // The two lengths are 993 and 994: 12 + 993 + 1 + 993 = 1999 is let through, 12 + 994 + 1
        // + 994 = 2001 is not.
        QTest::newRow("2001 tecken") << 2 << (2000 - 12 - 1) / 2 + 1 << false;
    }
    void massutskick_granser() {
        QFETCH(int, antal);
        QFETCH(int, längd);
        QFETCH(bool, får);
        std::vector<Post> poster;
        for (int i = 0; i < antal; ++i) {
            Post p = post(QStringLiteral("E"), QStringLiteral("F"));
            // The number makes each address different; equal ones would be merged and the count
            // would be wrong. With length 10 the first is "000@xxxxxx", and none of its characters
            // grow when encoded.
            const QString början = QStringLiteral("%1@").arg(i, 3, 10, QLatin1Char('0'));
            p.Email = början + QString(längd - början.size(), u'x');
            poster.push_back(p);
        }
        const auto m = Delning::massutskick(poster);
        QCOMPARE(m.fårPlats(), får);
    }
};

QTEST_GUILESS_MAIN(TestDelning)
#include "test_delning.moc"
