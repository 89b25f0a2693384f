// Comma-separated contact files: the header's names, separators, quoting,
// encodings, the notes for unknown columns, and what the export writes.
#include "kontakter/core/csv.h"

#include <QtTest>

namespace {

Post tom() {
    Post p;
    for (Fält f : FilOrdning)
        p.*f = Tomt();
    return p;
}

QByteArray u8(const char *s) { return QByteArray(s); }

} // namespace

class TestCsv : public QObject {
    Q_OBJECT

private slots:
    void kolumner_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("efternamn");
        QTest::addColumn<QString>("förnamn");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mobil");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("notering2");

        QTest::newRow("Thunderbird")
            << u8("First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Work Phone,Home Phone,"
                  "Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,Home City,Home State,"
                  "Home ZipCode,Home Country,Web Page 1,Notes\r\n"
                  "Anna,Berg,Anna Berg,,anna@x.se,a2@x.se,,08-1,,,070-1,Storg 1,,Umeå,,90325,Sverige,,Hej\r\n")
            << "Berg"
            << "Anna"
            << "anna@x.se"
            << "070-1"
            << "Umeå"
            << "Secondary Email: a2@x.se";
        QTest::newRow("Outlook")
            << u8("\"First Name\",\"Middle Name\",\"Last Name\",\"E-mail Address\",\"Home Street\",\"Home City\","
                  "\"Home Postal Code\",\"Mobile Phone\",\"Business Phone\",\"Company\"\r\n"
                  "\"Per\",\"\",\"Ek\",\"per@x.se\",\"Väg 2\",\"Luleå\",\"97100\",\"072\",\"0920\",\"Firma AB\"\r\n")
            << "Ek"
            << "Per"
            << "per@x.se"
            << "072"
            << "Luleå"
            << "Company: Firma AB";
        QTest::newRow("Google med telefontyper")
            << u8("Name,Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,"
                  "Phone 2 - Type,Phone 2 - Value\n"
                  "Lo Ek,Lo,Ek,* Home,lo@x.se,Work,0920,Mobile,070\n")
            << "Ek"
            << "Lo"
            << "lo@x.se"
            << "070"
            << "-"
            << "E-mail 1 - Type: * Home";
        QTest::newRow("semikolon och svenska namn")
            << u8("Förnamn;Efternamn;E-post;Mobiltelefon;Ort;Okänd\r\nÅsa;Öberg;asa@x.se;073;Kiruna;\r\n") << "Öberg"
            << "Åsa"
            << "asa@x.se"
            << "073"
            << "Kiruna"
            << "-";
        QTest::newRow("våra egna rubriker, gemener")
            << u8("efternamn;förnamn;email;mobil;ort;notering2\r\nA;B;c@x.se;1;Ort;N2\r\n") << "A"
            << "B"
            << "c@x.se"
            << "1"
            << "Ort"
            << "N2";
        QTest::newRow("Windows-1252") << QByteArray("Last Name;First Name\r\n\xD6"
                                                    "berg;\xC5sa\r\n")
                                      << "Öberg"
                                      << "Åsa"
                                      << "-"
                                      << "-"
                                      << "-"
                                      << "-";
        QTest::newRow("UTF-8 med BOM och bara namn")
            << u8("\xEF\xBB\xBFName,E-mail\r\nKarl Johan Ek,k@x.se\r\n") << "Ek"
            << "Karl Johan"
            << "k@x.se"
            << "-"
            << "-"
            << "-";
        QTest::newRow("citat, radbrytning och separator i fält")
            << u8("Last Name,First Name,Notes,City\r\n\"Ek, d.y.\",\"Lo \"\"Lolo\"\"\",\"rad 1\r\nrad 2\",\"A;B\"\r\n")
            << "Ek, d.y."
            << "Lo \"Lolo\""
            << "-"
            << "-"
            << "A;B"
            << "-";
        QTest::newRow("tecken utanför Windows-1252") << u8("Last Name,First Name\r\nWałęsa,Łukasz\r\n") << "Walesa"
                                                     << "Lukasz"
                                                     << "-"
                                                     << "-"
                                                     << "-"
                                                     << "-";
    }
    void kolumner() {
        QFETCH(QByteArray, data);
        const Csv::Läsning l = Csv::läs(data);
        QVERIFY2(l.fel.isEmpty(), qPrintable(l.fel));
        QCOMPARE(int(l.poster.size()), 1);
        const Post &p = l.poster.front();
        QTEST(p.Efternamn, "efternamn");
        QTEST(p.Förnamn, "förnamn");
        QTEST(p.Email, "email");
        QTEST(p.Mobil, "mobil");
        QTEST(p.Ort, "ort");
        QTEST(p.Notering2, "notering2");
    }

    void detaljer() {
        // Notes with a line break become one line; a long note continues in
        // Notering2; rows of blanks are skipped; a short row is read.
        const QByteArray data =
            "Last Name,Notes,Notering2\r\nA,\"rad 1\nrad 2\",\r\n,,\r\nB," + QByteArray(1003, 'n') + ",andra\r\nC\r\n";
        const Csv::Läsning l = Csv::läs(data);
        QCOMPARE(int(l.poster.size()), 3);
        QCOMPARE(l.poster[0].Notering1, QStringLiteral("rad 1 / rad 2"));
        QCOMPARE(l.poster[1].Notering1, QString(1000, u'n'));
        QCOMPARE(l.poster[1].Notering2, QStringLiteral("nnn; andra"));
        QCOMPARE(l.poster[2].Efternamn, QStringLiteral("C"));
        QVERIFY(!l.ersatt[0]);

        // Limits: a row longer than allowed stops with a message, keeping the rows before.
        Csv::Gränser g;
        g.maxRad = 50;
        const Csv::Läsning kort = Csv::läs("Last Name\r\nA\r\n\"" + QByteArray(100, 'x') + "\"\r\nB\r\n", g);
        QCOMPARE(int(kort.poster.size()), 1);
        QVERIFY(kort.fel.contains(u"längre än"));
        g = {};
        g.maxFil = 4;
        QVERIFY(Csv::läs("Last Name\r\nA\r\n", g).fel.contains(u"för stor"));
    }

    void radindelning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rader");
        QTest::addColumn<QStringList>("första");
        QTest::newRow("enkel") << QStringLiteral("a;b;c") << 1
                               << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("tomma fält") << QStringLiteral(";;\r\n") << 1 << QStringList{QString(), QString(), QString()};
        QTest::newRow("citat med allt") << QStringLiteral("\"a;\"\"\r\nb\";c\nd") << 2
                                        << QStringList{QStringLiteral("a;\"\r\nb"), QStringLiteral("c")};
        QTest::newRow("CR ensam") << QStringLiteral("a\rb\r") << 2 << QStringList{QStringLiteral("a")};
        QTest::newRow("citat utan slut") << QStringLiteral("\"a;b") << 1 << QStringList{QStringLiteral("a;b")};
    }
    void radindelning() {
        QFETCH(QString, text);
        const std::vector<QStringList> r = Csv::rader(text, u';');
        QTEST(int(r.size()), "rader");
        QTEST(r.front(), "första");
    }

    void skrivning() {
        Post a = tom();
        a.Efternamn = QStringLiteral("Öberg; d.y.");
        a.Förnamn = QStringLiteral("Lo \"Lolo\"");
        a.Notering1 = QStringLiteral("a,b");
        Post b = tom();
        b.Email = QStringLiteral("x@y.se");
        // Line breaks of every kind inside a value: quoted, so that each stays in its field.
        Post c = tom();
        c.Efternamn = QStringLiteral("ensam\rCR");
        c.Notering1 = QStringLiteral("ensam\nLF");
        c.Notering2 = QStringLiteral("CR\r\nLF");
        const QByteArray ut = Csv::skriv({a, b, c});
        QVERIFY(ut.endsWith("\r\n\"ensam\rCR\";;;;;;;;;;;;;;;\"ensam\nLF\";\"CR\r\nLF\"\r\n"));
        QVERIFY(ut.startsWith("\xEF\xBB\xBF"
                              "Efternamn;Förnamn;Smeknamn;Telhem;Telarbete;Mobil;Fax;Email;Hemsida;"
                              "Personnummer;PostAdress;Postnummer;Ort;Land;Box;Notering1;Notering2\r\n"));
        QVERIFY(ut.contains("\r\n\"Öberg; d.y.\";\"Lo \"\"Lolo\"\"\";;;;;;;;;;;;;;a,b;\r\n"));
        QVERIFY(ut.contains("\r\n;;;;;;;x@y.se;;;;;;;;;\r\n"));

        // Read back: three records, the first two field for field.
        const Csv::Läsning l = Csv::läs(ut);
        QCOMPARE(int(l.poster.size()), 3);
        QCOMPARE(l.poster[0], a);
        QCOMPARE(l.poster[1], b);
        // The third whole, each break read as the import shows a line break in a field.
        Post cLäst = c;
        cLäst.Efternamn = QStringLiteral("ensam / CR");
        cLäst.Notering1 = QStringLiteral("ensam / LF");
        cLäst.Notering2 = QStringLiteral("CR / LF");
        QCOMPARE(l.poster[2], cLäst);
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
