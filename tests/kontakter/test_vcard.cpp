// vCard reading, the field mapping both ways, writing and updating a card.
#include "kontakter/core/kontaktfil.h"
#include "kontakter/core/vcard.h"
#include "register/cp1252.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sets each field listed in FilOrdning to the empty marker Tomt(), which the expected values in
// the tests spell "-". Members outside that list, such as Aktiv, keep what the default constructor
// gives them.
Post tom() {
    Post p;
    for (Fält f : FilOrdning)
        p.*f = Tomt();
    return p;
}

// A count other than one is only logged, so the caller's own comparisons decide whether the test
// fails. With no card the result is a default-built one, which keeps front() from being called on
// an empty list.
Vcard::Kort ettKort(const QByteArray &data) {
    Vcard::Läsning l = Vcard::läs(data);
    if (l.kort.size() != 1)
        qWarning() << "kort:" << l.kort.size() << l.fel;
    return l.kort.empty() ? Vcard::Kort() : l.kort.front();
}

// Keeps only the record; a test that needs ersatt, utanPlats or kortuppgifter calls tillPost
// itself.
Post importera(const QByteArray &data) { return Vcard::tillPost(ettKort(data), Vcard::Läge::Import).post; }

// The literals hold Swedish letters as UTF-8 bytes, so they go through fromUtf8 one by one.
QStringList F(std::initializer_list<const char *> fält) {
    QStringList ut;
    for (const char *f : fält)
        ut << QString::fromUtf8(f);
    return ut;
}

// The changed values of a record, per field in the file's order; an empty
// text keeps the field as it was.
QStringList ändra(std::initializer_list<std::pair<Fält, const char *>> värden) {
    QStringList ut;
    for (int i = 0; i < AntalFält; ++i)
        ut << QString();
    // fältnummer turns the member pointer into its place in the file's order. {&Post::Mobil,
    // "070"} fills index 5, counting from Efternamn at 0, and leaves the other entries empty.
    for (const auto &[f, v] : värden)
        ut[fältnummer(f)] = QString::fromUtf8(v);
    return ut;
}

QByteArray kort(const QByteArray &rader) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + rader + "END:VCARD\r\n"; }

// Records of every shape a field can take in the register: empty markers,
// spaces, every escape character, Windows-1252 letters, long notes.
std::vector<Post> allaFormer() {
    std::vector<Post> ut;
    // Several values look like vCard syntax and must come back as plain text: a backslash followed
    // by n is not a line break, BEGIN:VCARD does not open a card, =3D is not decoded, and tel:
    // stays in a phone field, although kartlaggning has it taken off a number marked VALUE=uri.
    const QStringList värden = {
        QStringLiteral("Andersson"),
        QStringLiteral("Åsa-Öberg"),
        QStringLiteral("  blanka  "),
        QStringLiteral("a,b;c\\d:e"),
        QStringLiteral("\\n inte radbrytning"),
        QStringLiteral("€ “citat” ‰ Œ ž"),
        QStringLiteral("\"quote\""),
        QStringLiteral("x"),
        QStringLiteral("BEGIN:VCARD"),
        QStringLiteral("=3D qp-lik"),
        QStringLiteral("tel:+46 8 123"),
        QString(400, u'ö'),
    };
    for (int i = 0; i < 40; ++i) {
        Post p = tom();
        for (int f = 0; f < AntalFält; ++f) {
            // There are 12 values, so the remainder runs from 0 to 14, and 12 to 14 give an empty
            // field. Record 0 has field 4 empty (12), and record 1 starts with 7, "x". As 7 and 15
            // share no factor, 15 records in a row take a field through all the values, before the
            // note lines below replace some.
            const int val = (i * 7 + f * 3) % (värden.size() + 3);
            p.*FilOrdning[size_t(f)] = val < värden.size() ? värden[val] : Tomt();
        }
        // A note of exactly the longest length, in a letter that takes two bytes in UTF-8, shows
        // that the limit counts characters and not bytes. Records 0 and 30 get both notes full.
        if (i % 5 == 0)
            p.Notering1 = QString(Vcard::MaxNotering, u'å');
        if (i % 6 == 0)
            p.Notering2 = QString(Vcard::MaxNotering, u'z');
        ut.push_back(p);
    }
    // Only the second note, only a box, only a nickname.
    Post p = tom();
    // With Notering1 empty, the written note has to carry its NOTERING2 mark, or reading it back
    // would put the text in the first note.
    p.Notering2 = QStringLiteral("bara andra");
    ut.push_back(p);
    p = tom();
    // Only the first part of ADR is filled here, so an address without street or town must still
    // be written.
    p.Box = QStringLiteral("Box 12");
    ut.push_back(p);
    p = tom();
    // A card with a nickname but no name must not have the nickname read back as a name.
    p.Smeknamn = QStringLiteral("Nisse");
    ut.push_back(p);
    // The record with nothing filled in must still give a card that can be read. It brings the
    // list to 44 records.
    ut.push_back(tom());
    return ut;
}

// The text as UTF-16 without a byte order mark.
QByteArray utf16(const QString &text, bool storEndian) {
    // The bytes are split by hand so that the result does not depend on the byte order of the
    // machine: Å (U+00C5) becomes C5 00 in little-endian order and 00 C5 in big-endian.
    QByteArray ut;
    for (QChar c : text) {
        const char hög = char(c.unicode() >> 8), låg = char(c.unicode() & 0xFF);
        ut += storEndian ? hög : låg;
        ut += storEndian ? låg : hög;
    }
    return ut;
}

// A record as an import gives it back: every value trimmed of blanks at
// either end (a value of only blanks empty); the sync keeps it as it is.
Post importerad(Post p) {
    for (Fält f : FilOrdning) {
        // The value "  blanka  " becomes "blanka". A value of only blanks turns into the marker
        // and not into an empty string, since that is how the expected records show an empty
        // field.
        const QString v = (p.*f).trimmed();
        p.*f = v.isEmpty() ? Tomt() : v;
    }
    return p;
}

} // namespace

// Qt Test runs the private slots as test functions, and one ending in _data supplies the rows for
// the slot of the same name. Two ways of mapping recur. Import trims values, replaces letters
// outside Windows-1252 and gathers what has no field in Notering2, while Synk fills only the
// mapped fields and keeps their text as it stands. Writing is checked both against exact bytes and
// by reading the card back.
class TestVcard : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw file, the number of cards in it and three fields of the first card;
    // "-" stands for a field the card does not fill.
    void lasning_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("kort");
        QTest::addColumn<QString>("efternamn");
        QTest::addColumn<QString>("förnamn");
        QTest::addColumn<QString>("notering");

        // The escaped comma loses its backslash, and the escaped line break becomes " / " because
        // a field holds a single line.
        QTest::newRow("3.0") << kort("N:Berg;Anna;;;\r\nNOTE:Hej\\, du\\nny rad\r\n") << 1 << "Berg"
                             << "Anna"
                             << "Hej, du / ny rad";
        // Unfolding removes the line break and exactly one blank or tab, so a fold in the middle
        // of a word leaves no gap.
        QTest::newRow("vikt med blank och tab") << kort("N:Be\r\n rg;An\r\n\tna;;;\r\n") << 1 << "Berg"
                                                << "Anna"
                                                << "-";
        QTest::newRow("bara LF") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Berg;Anna\nEND:VCARD\n") << 1 << "Berg"
                                 << "Anna"
                                 << "-";
        // Both the byte order mark and the empty lines come before BEGIN and must not hide it.
        QTest::newRow("BOM och blanka rader") << "\xEF\xBB\xBF\r\n\r\n" + kort("N:Berg;Anna\r\n") << 1 << "Berg"
                                              << "Anna"
                                              << "-";
        // A "=" at the end of a line joins it to the next before the bytes are decoded: "=C3=85s="
        // and "tr=C3=B6m" give Åström. The encoding may also stand as a bare parameter, as on
        // NOTE, where =0D=0A counts as one line break.
        QTest::newRow("2.1 quoted-printable med mjuk radbrytning")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=85s=\r\n"
                          "tr=C3=B6m;Ann=\r\na\r\nNOTE;QUOTED-PRINTABLE:rad 1=0D=0Arad 2\r\nEND:VCARD\r\n")
            << 1 << "Åström"
            << "Anna"
            << "rad 1 / rad 2";
        // The literal is split after \xD6 because the b and e that follow are hex digits and would
        // be read as part of the escape.
        QTest::newRow("2.1 Latin-1") << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1:\xD6"
                                                   "berg;\xC5"
                                                   "sa\r\n"
                                                   "END:VCARD\r\n")
                                     << 1 << "Öberg"
                                     << "Åsa"
                                     << "-";
        // Byte 96 cannot begin a letter in UTF-8, so the text falls back to Windows-1252, where it
        // is an en dash.
        QTest::newRow("ogiltig UTF-8 läses som Windows-1252") << kort("N:\x96"
                                                                      "berg;Lena\r\n")
                                                              << 1 << "–berg"
                                                              << "Lena"
                                                              << "-";
        // Without N the display name is split at its last blank: "Ek" is the surname and "Karl
        // Johan" the rest.
        QTest::newRow("utan VERSION och utan N")
            << QByteArray("BEGIN:VCARD\r\nFN:Karl Johan Ek\r\nEND:VCARD\r\n") << 1 << "Ek"
            << "Karl Johan"
            << "-";
        // An N with only empty parts counts as no name. A single word in FN then becomes the first
        // name, not the surname.
        QTest::newRow("ett ord i FN") << kort("FN:Mamma\r\nN:;;;;\r\n") << 1 << "-"
                                      << "Mamma"
                                      << "-";
        // Property names match in any case, and the group before the dot is not part of the name.
        QTest::newRow("gemener och grupp")
            << QByteArray("begin:vcard\r\nversion:4.0\r\nitem1.n:Berg;Anna\r\nend:vcard\r\n") << 1 << "Berg"
            << "Anna"
            << "-";
        // Text between cards is skipped without an error, since lasning requires fel to be empty.
        // Only the first of the three cards has its fields compared.
        QTest::newRow("flera kort och rader utanför")
            << kort("N:A;a\r\n") + "skräp\r\n" + kort("N:B;b\r\n") + kort("N:C;c\r\n") << 3 << "A"
            << "a"
            << "-";
        // The inner END closes the inner card only, so the NOTE after it belongs to the outer one,
        // and the inner N does not replace the outer name.
        QTest::newRow("inbäddat kort") << kort("N:A;a\r\nAGENT:BEGIN:VCARD\r\nN:Inne;i\r\nEND:VCARD\r\nNOTE:efter\r\n")
                                       << 1 << "A"
                                       << "a"
                                       << "efter";
        // A card that the file ends inside still counts, and gives no error.
        QTest::newRow("kort utan END") << QByteArray("BEGIN:VCARD\r\nN:A;a\r\n") << 1 << "A"
                                       << "a"
                                       << "-";
        // The length is given in bytes, 34 characters of two bytes each, because every other byte
        // is zero for most letters and a length found by looking for a zero would stop after the
        // first one. FF FE marks little-endian order.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") +
                                       QByteArray(
                                           reinterpret_cast<const char *>(
                                               QStringLiteral("BEGIN:VCARD\r\nN:Öst;Ia\r\nEND:VCARD\r\n").utf16()),
                                           34 * 2)
                                << 1 << "Öst"
                                << "Ia"
                                << "-";
        // Without a byte order mark, told by the zero bytes, both byte orders.
        const QString text16 = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Åsk;Eva\r\nNOTE:ö\r\nEND:VCARD\r\n");
        QTest::newRow("UTF-16LE utan BOM") << utf16(text16, false) << 1 << "Åsk"
                                           << "Eva"
                                           << "ö";
        QTest::newRow("UTF-16BE utan BOM") << utf16(text16, true) << 1 << "Åsk"
                                           << "Eva"
                                           << "ö";
    }
    void lasning() {
        QFETCH(QByteArray, data);
        // This local name hides the helper kort() for the rest of the function.
        QFETCH(int, kort);
        Vcard::Läsning l = Vcard::läs(data);
        QVERIFY2(l.fel.isEmpty(), qPrintable(l.fel));
        // The count has to be checked before front() below, as a failed comparison returns from
        // the test and an empty list has no first card.
        QCOMPARE(int(l.kort.size()), kort);
        // The sniffing must agree with the reader on every row, including the UTF-16 ones without
        // a mark.
        QVERIFY(Vcard::ärVcard(data));
        const Post p = Vcard::tillPost(l.kort.front(), Vcard::Läge::Import).post;
        QTEST(p.Efternamn, "efternamn");
        QTEST(p.Förnamn, "förnamn");
        QTEST(p.Notering1, "notering");
    }

    void originalraderBehalls() {
        // The data mixes LF and CR LF on purpose: the card must give back the very bytes it was
        // read from, which is what lets an update leave other lines alone.
        const QByteArray data = "BEGIN:VCARD\nVERSION:2.1\nN:A;a\nX-EGEN;TYPE=a:lång\r\n  fortsättning\r\n"
                                "item2.TEL;CELL:1\r\nEND:VCARD\n";
        const Vcard::Kort k = ettKort(data);
        QCOMPARE(k.text(), data);
        QCOMPARE(k.version, QByteArray("2.1"));
        // BEGIN is not counted among the properties, so VERSION is 0, N is 1, X-EGEN is 2 and TEL
        // is 3.
        const Vcard::Egenskap &egen = k.egenskaper[2];
        QCOMPARE(egen.namn, QByteArray("X-EGEN"));
        // Two blanks follow the line break. The first is the fold mark and goes, the second
        // belongs to the text and stays, while rader keeps both.
        QCOMPARE(egen.värde, QStringLiteral("lång fortsättning"));
        QCOMPARE(egen.rader, QByteArray("X-EGEN;TYPE=a:lång\r\n  fortsättning\r\n"));
        const Vcard::Egenskap &tel = k.egenskaper[3];
        QCOMPARE(tel.grupp, QByteArray("item2"));
        // In a 2.1 card the type may stand without TYPE=, and it is compared without regard to
        // case.
        QVERIFY(tel.harTyp(u"cell"));
    }

    void granser() {
        Vcard::Gränser g;
        // The limit applies to the line after unfolding. The two pieces are 65 and 61 bytes, each
        // under 100, but together they pass it.
        g.maxRad = 100;
        Vcard::Läsning l = Vcard::läs(
            kort("N:A;a\r\n") + kort("NOTE:" + QByteArray(60, 'x') + "\r\n " + QByteArray(60, 'y') + "\r\n"), g);
        QCOMPARE(int(l.kort.size()), 1);
        QVERIFY(l.fel.contains(u"Raden 7"));

        // Resetting the limits lets each case below exceed one limit alone.
        g = {};
        g.maxFil = 10;
        l = Vcard::läs(kort("N:A;a\r\n"), g);
        QVERIFY(l.kort.empty());
        QVERIFY(l.fel.contains(u"för stor"));

        g = {};
        g.maxKort = 2;
        l = Vcard::läs(kort("N:A\r\n").repeated(3), g);
        // Reaching the limit on cards keeps those already read and reports the rest through fel.
        QCOMPARE(int(l.kort.size()), 2);
        QVERIFY(l.fel.contains(u"fler än 2 kort"));

        g = {};
        g.maxEgenskaper = 3;
        l = Vcard::läs(kort("N:A\r\nNOTE:1\r\nNOTE:2\r\nNOTE:3\r\n"), g);
        // A card with too many properties is left out whole, not cut short, so nobody imports half
        // a contact.
        QVERIFY(l.kort.empty());
        QVERIFY(l.fel.contains(u"egenskaper"));
    }

    // The rows cover what may come before BEGIN (a byte order mark, blanks, line breaks, a tab),
    // lower case, and a first line without a line end. A semicolon in place of the colon is enough
    // to say no.
    void sniffning_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("vcard");
        QTest::newRow("vanlig") << QByteArray("BEGIN:VCARD\r\n") << true;
        QTest::newRow("BOM och blanka") << QByteArray("\xEF\xBB\xBF \r\n\tbegin:vcard") << true;
        QTest::newRow("registerfil") << QByteArray("Berg\r\nAnna\r\n") << false;
        QTest::newRow("tom") << QByteArray() << false;
        QTest::newRow("CSV") << QByteArray("BEGIN;VCARD\r\n") << false;
    }
    void sniffning() {
        QFETCH(QByteArray, data);
        QTEST(Vcard::ärVcard(data), "vcard");
    }

    void kartlaggning_data() {
        QTest::addColumn<QByteArray>("rader");
        QTest::addColumn<QStringList>("fält"); // "Fält=värde" for every field that is not "-"

        // The type decides the field, whatever the order in the card. With both home and fax, fax
        // wins, and voice says nothing about where a number goes.
        QTest::newRow("telefoner efter typ")
            << QByteArray(
                   "N:A;a\r\nTEL;TYPE=work,voice:2\r\nTEL;TYPE=HOME:1\r\nTEL;CELL:3\r\nTEL;TYPE=\"home,fax\":4\r\n")
            << F({"Efternamn=A", "Förnamn=a", "Telhem=1", "Telarbete=2", "Mobil=3", "Fax=4"});
        // The typed number takes its field first, then the untyped ones fill Telhem, Mobil and
        // Telarbete in that order. With 2 in Telhem, number 1 goes to Mobil and 3 to Telarbete.
        // Number 4 finds no room and is not put in Fax.
        QTest::newRow("otypade fyller första lediga")
            << QByteArray("N:A;a\r\nTEL:1\r\nTEL;TYPE=HOME:2\r\nTEL;VOICE:3\r\nTEL:4\r\n")
            << F({"Efternamn=A", "Förnamn=a", "Telhem=2", "Mobil=1", "Telarbete=3", "Notering2=Telefon: 4"});
        // The tel: prefix of a URI value is removed. A pager has no field, and a second mobile
        // number does not move to another phone field; both become lines labelled with their type.
        QTest::newRow("4.0 uri och extra typer")
            << QByteArray("N:A;a\r\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:+46-70-1\r\nTEL;TYPE=pager:9\r\n"
                          "TEL;TYPE=cell:8\r\n")
            << F({"Efternamn=A", "Förnamn=a", "Mobil=+46-70-1",
                  "Notering2=Telefon (personsökare): 9; Telefon (mobil): 8"});
        // The first address marked as preferred wins over one that stands earlier. The others are
        // numbered from 2 in the order of the card, so a is 2 and c is 3.
        QTest::newRow("föredragen e-post")
            << QByteArray("N:A;a\r\nEMAIL:a@x.se\r\nEMAIL;TYPE=INTERNET,PREF:b@x.se\r\nEMAIL;PREF=1:c@x.se\r\n")
            << F({"Efternamn=A", "Förnamn=a", "Email=b@x.se", "Notering2=E-mail 2: a@x.se; E-mail 3: c@x.se"});
        // The home address fills the fields even though the work address comes first. The parts of
        // ADR are box, extension, street, town, region, postcode and country; extension and region
        // have no field and get lines of their own, and the other address becomes a single line.
        QTest::newRow("hemadress föredras")
            << QByteArray("N:A;a\r\nADR;TYPE=work:;;Jobbv 1;Solna;;17100;Sverige\r\n"
                          "item1.ADR;TYPE=home:Box 5;c/o B;Hemv 2;Ort;Region;12345;Land\r\n")
            << F({"Efternamn=A", "Förnamn=a", "Box=Box 5", "PostAdress=Hemv 2", "Ort=Ort", "Postnummer=12345",
                  "Land=Land",
                  "Notering2=Adresstillägg: c/o B; Region: Region; Adress (arbete): Jobbv 1, 17100 Solna, Sverige"});
        // UID, PRODID and REV leave no trace, nor does the label of a phone that found a field.
        // The lines for organisation, title, birthday and extra nickname come after the others, an
        // order that etikettraderSomEgenskaper also depends on.
        QTest::newRow("övrigt som svenska rader")
            << QByteArray("N:Ek;Per;Olof;Dr;Jr\r\nORG:Firma AB;Sälj\r\nTITLE:Chef\r\nBDAY:1970-01-02\r\n"
                          "NICKNAME:Pelle\r\nNICKNAME:P\r\nURL:https://a.se\r\nURL:https://b.se\r\n"
                          "item3.X-ABLABEL:_$!<Other>!$_\r\nitem3.TEL:5\r\nX-VIKANTO-PERSONNUMMER:19700102-1234\r\n"
                          "UID:1\r\nPRODID:x\r\nREV:1\r\nCATEGORIES:a,b\r\nX-OKAND:v\r\n")
            << F({"Efternamn=Ek", "Förnamn=Per", "Smeknamn=Pelle", "Hemsida=https://a.se", "Personnummer=19700102-1234",
                  "Telhem=5",
                  "Notering2=Mellannamn: Olof; Förled: Dr; Efterled: Jr; Webbadress: https://b.se; "
                  "Kategorier: a,b; X-OKAND: v; Organisation: Firma AB, Sälj; Titel: Chef; "
                  "Födelsedag: 1970-01-02; Smeknamn: P"});
        // Of the 1005 letters 1000 fit in Notering1 and the last five open Notering2, ahead of the
        // line for the second e-mail.
        QTest::newRow("lång notering fortsätter i Notering2")
            << QByteArray("N:A;a\r\nNOTE:" + QByteArray(1005, 'n') + "\r\nEMAIL:a@x.se\r\nEMAIL:b@x.se\r\n")
            << F({"Efternamn=A", "Förnamn=a", "Email=a@x.se", "Notering2=nnnnn; E-mail 2: b@x.se"}) +
                   QStringList{QStringLiteral("Notering1=") + QString(1000, u'n')};
        // The mark decides which note goes where, not the order. A further unmarked note is added
        // to Notering2 with a label, after the marked text.
        QTest::newRow("andra noteringen märkt")
            << QByteArray("N:A;a\r\nNOTE;X-VIKANTO=NOTERING2:två\r\nNOTE:ett\r\nNOTE:tre\r\n")
            << F({"Efternamn=A", "Förnamn=a", "Notering1=ett", "Notering2=två; Notering: tre"});
        // Letters with a near match in Windows-1252 are replaced by it, á is kept as it exists
        // there, and the emoji becomes one "?" although it is two UTF-16 units.
        QTest::newRow("tecken utanför Windows-1252") << QByteArray("N:Wałęsa;Łukasz\r\nNICKNAME:Dvořák 🎻\r\n")
                                                     << F({"Efternamn=Walesa", "Förnamn=Lukasz", "Smeknamn=Dvorák ?"});
    }
    void kartlaggning() {
        QFETCH(QByteArray, rader);
        QFETCH(QStringList, fält);
        const Post p = importera(kort(rader));
        // The expected record starts out empty, so a value that lands in a field the row does not
        // list also fails the test.
        Post väntad = tom();
        // The names must stand in the same order as FilOrdning, because the index found here is
        // used directly in it.
        static const char *const namn[] = {"Efternamn",  "Förnamn",    "Smeknamn", "Telhem",  "Telarbete",
                                           "Mobil",      "Fax",        "Email",    "Hemsida", "Personnummer",
                                           "PostAdress", "Postnummer", "Ort",      "Land",    "Box",
                                           "Notering1",  "Notering2"};
        for (const QString &f : fält) {
            // Only the first "=" separates name and value, so a value may hold more of them.
            const qsizetype lik = f.indexOf(u'=');
            int i = 0;
            while (i < AntalFält && f.left(lik) != QString::fromUtf8(namn[i]))
                ++i;
            // A misspelt field name in a row stops here, before it is used as an index past the
            // end.
            QVERIFY2(i < AntalFält, qPrintable(f));
            väntad.*FilOrdning[size_t(i)] = f.mid(lik + 1);
        }
        for (int i = 0; i < AntalFält; ++i)
            QCOMPARE(p.*FilOrdning[size_t(i)], väntad.*FilOrdning[size_t(i)]);
    }

    void namnOchEtiketter_data() {
        QTest::addColumn<QByteArray>("rader");
        QTest::addColumn<QStringList>("namn"); // Efternamn, Förnamn
        QTest::addColumn<QString>("notering2");
        QTest::addColumn<QStringList>("kortuppgifter");
        const QStringList berg{QStringLiteral("Berg"), QStringLiteral("Anna")};
        // The same words in another order and case say nothing new, so the display name leaves no
        // line.
        QTest::newRow("samma visningsnamn")
            << QByteArray("N:Berg;Anna;;;\r\nFN:anna berg\r\n") << berg << "-" << QStringList{};
        QTest::newRow("annat visningsnamn")
            << QByteArray("N:Berg;Anna;;;\r\nFN:Mamma Anna\r\n") << berg << "Visningsnamn: Mamma Anna" << QStringList{};
        // The display name is also compared with the prefix and middle name put in, so only those
        // two parts give lines.
        QTest::newRow("visningsnamn med mellannamn")
            << QByteArray("N:Berg;Anna;Maria;Dr.;\r\nFN:Dr. Anna Maria Berg\r\n") << berg
            << "Mellannamn: Maria; Förled: Dr." << QStringList{};
        // When the display name equals the organisation it goes whole into Efternamn; it is not
        // split at the blank as a person's name would be.
        QTest::newRow("bara ett företag")
            << QByteArray("N:;;;;\r\nFN:Acer America\r\nORG:Acer America\r\n")
            << QStringList{QStringLiteral("Acer America"), Tomt()} << "Organisation: Acer America" << QStringList{};
        // Properties with the same ALTID are forms of one name. The first form fills the fields
        // and the other is kept once with its language, though it stands in both N and FN.
        QTest::newRow("andra namn (ALTID)")
            << QByteArray("N;ALTID=1;LANGUAGE=sv:Ström;Åke;;;\r\nN;ALTID=1;LANGUAGE=en:Strom;Ake;;;\r\n"
                          "FN;ALTID=1;LANGUAGE=sv:Åke Ström\r\nFN;ALTID=1;LANGUAGE=en:Ake Strom\r\n"
                          "FN:Åke Ström\r\n")
            << QStringList{QStringLiteral("Ström"), QStringLiteral("Åke")} << "Annat namn (en): Ake Strom"
            << QStringList{};
        // The label is compared part by part with the address without regard to case, so "90325
        // UMEÅ" matches Umeå and 90325.
        QTest::newRow("adressetikett som upprepar adressen")
            << QByteArray("N:Berg;Anna\r\nADR;TYPE=HOME:;;Storg 1;Umeå;;90325;Sverige\r\n"
                          "LABEL;TYPE=HOME:Storg 1\\n90325 UMEÅ\\nSverige\r\n")
            << berg << "-" << QStringList{};
        // One part the address lacks, here c/o Ek, keeps the whole label, with its line breaks
        // turned into commas.
        QTest::newRow("adressetikett med mer")
            << QByteArray("N:Berg;Anna\r\nADR:;;Storg 1;Umeå;;90325;\r\nLABEL:c/o Ek\\nStorg 1\\n90325 Umeå\r\n")
            << berg << "Adressetikett: c/o Ek, Storg 1, 90325 Umeå" << QStringList{};
        // KIND:individual and CLASS:PUBLIC are the default values and are not listed.
        // CLASS:PRIVATE and KIND:org are, which puts KIND last in the list although the card
        // starts with one.
        QTest::newRow("uppgifter om kortet")
            << QByteArray("N:Berg;Anna\r\nKIND:individual\r\nCLASS:PRIVATE\r\nSOURCE:https://x.test/a.vcf\r\n"
                          "MAILER:Post 1.0\r\nKIND:org\r\nCLASS:PUBLIC\r\n")
            << berg << "-"
            << QStringList{QStringLiteral("CLASS"), QStringLiteral("SOURCE"), QStringLiteral("MAILER"),
                           QStringLiteral("KIND")};
    }
    void namnOchEtiketter() {
        // A display name, another form of the name and an envelope label are
        // kept where they say something; what describes the card is counted.
        QFETCH(QByteArray, rader);
        const Vcard::Tolkning t = Vcard::tillPost(ettKort(kort(rader)), Vcard::Läge::Import);
        // The extra parentheses are needed because the preprocessor would take the comma inside
        // the braces as one between macro arguments.
        QTEST((QStringList{t.post.Efternamn, t.post.Förnamn}), "namn");
        QTEST(t.post.Notering2, "notering2");
        QTEST(t.kortuppgifter, "kortuppgifter");
        // The sync maps only the fields, and never counts.
        QVERIFY(Vcard::tillPost(ettKort(kort(rader)), Vcard::Läge::Synk).kortuppgifter.isEmpty());
    }

    void importTrimmar() {
        // Blanks around an imported value go (a country of one blank is no
        // country), and so do control characters; the sync keeps the text.
        const QByteArray rader = "N: Berg ;Anna\x07\r\nEMAIL:  anna@example.se \r\nADR:;;Storg 1 ;Umeå;;90325; \r\n"
                                 "NOTE:\x1B[0m hej\\n\r\n";
        // The bell after Anna and the escape character in the note are removed, but the visible
        // "[0m" after the latter stays as text. The line break at the end of the note goes with
        // the blanks.
        const Post p = Vcard::tillPost(ettKort(kort(rader)), Vcard::Läge::Import).post;
        QCOMPARE((QStringList{p.Efternamn, p.Förnamn, p.Email, p.PostAdress, p.Land, p.Notering1}),
                 (QStringList{QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("anna@example.se"),
                              QStringLiteral("Storg 1"), Tomt(), QStringLiteral("[0m hej")}));
        // The same card in the sync's mapping: a country of one blank remains a value and does not
        // become the marker.
        const Post s = Vcard::tillPost(ettKort(kort(rader)), Vcard::Läge::Synk).post;
        QCOMPARE(s.Email, QStringLiteral("  anna@example.se "));
        QCOMPARE(s.Land, QStringLiteral(" "));
    }

    void utanPlatsOchErsatt() {
        const QByteArray foto = "PHOTO;ENCODING=b;TYPE=JPEG:" + QByteArray(200, 'A') + "\r\n";
        // The note is exactly as long as Notering1 allows, so what has no field can only go to
        // Notering2.
        QByteArray rader = "N:Ğ;a\r\nNOTE:" + QByteArray(1000, 'a') + "\r\n" + foto;
        // The first address fills Email and 59 remain. At about 30 characters each they need some
        // 1800, far more than Notering2 holds, so the last ones must end up in utanPlats.
        for (int i = 0; i < 60; ++i)
            rader += "EMAIL:nummer" + QByteArray::number(i) + "@exempel.se\r\n";
        const Vcard::Tolkning t = Vcard::tillPost(ettKort(kort(rader)), Vcard::Läge::Import);
        // Ğ does not exist in Windows-1252 and became G, which sets the flag.
        QVERIFY(t.ersatt);
        QCOMPARE(t.post.Efternamn, QStringLiteral("G"));
        // The photo has no field and is not written as text in the notes; it is reported by a word
        // for its kind.
        QVERIFY(t.utanPlats.contains(QStringLiteral("bild")));
        // The number in the label counts from 1 and the address from 0, so number 60 is nummer59.
        // What did not fit is reported with its label, ready to show.
        QVERIFY(t.utanPlats.contains(QStringLiteral("E-mail 60: nummer59@exempel.se")));
        QVERIFY(t.post.Notering2.size() <= Vcard::MaxNotering);
        QVERIFY(t.post.Notering1.size() <= Vcard::MaxNotering);
        QVERIFY(t.post.Notering2.startsWith(u"E-mail 2: nummer1@exempel.se; "));

        // The sync mapping fills only the mapped fields.
        const Vcard::Tolkning s = Vcard::tillPost(ettKort(kort(rader)), Vcard::Läge::Synk);
        // The addresses beyond the first are neither put in the notes nor reported, since the sync
        // leaves them standing in the card itself.
        QCOMPARE(s.post.Notering2, Tomt());
        QCOMPARE(s.post.Email, QStringLiteral("nummer0@exempel.se"));
        QVERIFY(s.utanPlats.isEmpty());
    }

    void skrivning() {
        Post p = tom();
        p.Efternamn = QStringLiteral("Öberg, d.y.");
        p.Förnamn = QStringLiteral("Åsa");
        p.Mobil = QStringLiteral("070-1");
        p.Telhem = QStringLiteral("08-1");
        p.Telarbete = QStringLiteral("08-2");
        p.Fax = QStringLiteral("08-3");
        p.Personnummer = QStringLiteral("19800101-0000");
        // 300 letters of two bytes force the note to be folded several times, which the loop at
        // the end needs.
        p.Notering1 = QString(300, u'ä');
        const QByteArray text = Vcard::nyttKort(p, QStringLiteral("uid-1"));
        // The phones come in the order of the fields, not in the order they were set above, and
        // fax has no VOICE.
        QVERIFY(text.contains("\r\nTEL;TYPE=HOME,VOICE:08-1\r\nTEL;TYPE=WORK,VOICE:08-2\r\n"
                              "TEL;TYPE=CELL,VOICE:070-1\r\nTEL;TYPE=FAX:08-3\r\n"));
        QVERIFY(text.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
        QVERIFY(text.endsWith("END:VCARD\r\n"));
        QVERIFY(text.contains("\r\nUID:uid-1\r\n"));
        // A comma inside the surname is escaped, while the semicolons between the parts of N are
        // not. FN has the first name before the surname.
        QVERIFY(text.contains("\r\nN:Öberg\\, d.y.;Åsa;;;\r\n"));
        QVERIFY(text.contains("\r\nFN:Åsa Öberg\\, d.y.\r\n"));
        QVERIFY(text.contains("\r\nTEL;TYPE=CELL,VOICE:070-1\r\n"));
        QVERIFY(text.contains("\r\nX-VIKANTO-PERSONNUMMER:19800101-0000\r\n"));
        // An empty field gives no line at all, and its marker must not be written out as a value.
        QVERIFY(!text.contains("EMAIL"));
        QVERIFY(!text.contains(":-\r\n"));
        // Folded at 75 octets, never inside a letter, CR LF only.
        for (const QByteArray &rad : text.split('\n')) {
            // The text ends with a line break, so the last piece of the split is empty.
            if (rad.isEmpty())
                continue;
            QVERIFY(rad.endsWith('\r'));
            QVERIFY2(rad.size() - 1 <= 75, rad.constData());
            // Bytes of the form 10xxxxxx continue a letter in UTF-8. On a folded line the first
            // byte is the blank of the fold, so the one after it is examined.
            QVERIFY((static_cast<unsigned char>(rad.at(rad.startsWith(' ') ? 1 : 0)) & 0xC0) != 0x80);
        }
        QCOMPARE(ettKort(text).uid(), QStringLiteral("uid-1"));
    }

    // Every physical line at most 75 octets, each fold as late as that
    // allows, never inside a letter, and the unfolded line the value again.
    void vikning_data() {
        QTest::addColumn<QString>("värde");
        const QString ascii = QStringLiteral("abcdefghij").repeated(30);
        // "NOTE:" takes 5 octets, so 70 letters give exactly 75 and no fold, and the 71 of the
        // next row give the shortest line that must be folded.
        QTest::newRow("ASCII, precis 75") << ascii.left(70); // "NOTE:" and 70
        QTest::newRow("ASCII, 76") << ascii.left(71);
        QTest::newRow("ASCII, långt") << ascii;
        // After "NOTE:" 35 letters of two bytes fill the line to exactly 75, and a continued line
        // has its blank and 37 letters, also 75.
        QTest::newRow("två byte") << QString(200, u'ö');
        // Letters of three bytes do not fill the line evenly: 23 of them after "NOTE:" make 74
        // octets, and the next one must wait.
        QTest::newRow("tre byte") << QString(120, u'€');
        // One group of "aö€" is 6 bytes, so one or two letters in front move the limit to another
        // place within the group.
        for (int före = 0; före < 3; ++före)
            QTest::addRow("blandat, %d före", före) << QString(före, u'a') + QStringLiteral("aö€").repeated(60);
    }
    void vikning() {
        QFETCH(QString, värde);
        Post p = tom();
        p.Notering1 = värde;
        const QByteArray text = Vcard::nyttKort(p, QStringLiteral("uid-1"));
        const QList<QByteArray> rader = text.split('\n');
        // The text must end with a line break; the loop below counts on the last piece being empty
        // and stops before it, so that rader[i + 1] always exists.
        QVERIFY(rader.last().isEmpty());
        QByteArray note;
        int noteRader = 0;
        bool iNote = false;
        for (qsizetype i = 0; i + 1 < rader.size(); ++i) {
            const QByteArray &rad = rader[i];
            QVERIFY(rad.endsWith('\r'));
            const QByteArray innehåll = rad.chopped(1);
            QVERIFY2(innehåll.size() <= 75, innehåll.constData());
            const QByteArray &nästa = rader[i + 1];
            if (nästa.startsWith(' ')) {
                // The next line's first letter would not have fitted on this one.
                qsizetype bokstav = 2;
                // The loop ends at the index after the first letter, whose length is therefore
                // bokstav - 1. For € it stops at 4, three bytes, and a line of 74 octets passes as
                // 74 + 3 is more than 75.
                while (bokstav < nästa.size() && (static_cast<unsigned char>(nästa[bokstav]) & 0xC0) == 0x80)
                    ++bokstav;
                QVERIFY2(innehåll.size() + bokstav - 1 > 75, innehåll.constData());
                QVERIFY((static_cast<unsigned char>(nästa[1]) & 0xC0) != 0x80);
            }
            // A line that begins with a blank belongs to the note only when the line before it
            // did, as other properties may be folded too.
            iNote = innehåll.startsWith("NOTE:") || (iNote && innehåll.startsWith(' '));
            if (iNote) {
                // The first piece is kept whole with its "NOTE:", and the later ones lose the
                // single blank of the fold.
                note += noteRader > 0 ? innehåll.mid(1) : innehåll;
                ++noteRader;
            }
        }
        QCOMPARE(note, "NOTE:" + värde.toUtf8());
        // Checks both directions: a line that fits in 75 octets is not folded, and a longer one
        // is.
        QCOMPARE(noteRader > 1, note.size() > 75);
        QCOMPARE(Vcard::tillPost(ettKort(text), Vcard::Läge::Synk).post.Notering1, värde);
    }

    void rundtur() {
        for (const Post &p : allaFormer()) {
            const QByteArray text = Vcard::nyttKort(p, Vcard::nyttUid());
            // The same written card goes through both mappings. The sync must give the record back
            // to the letter, while the import is allowed the trimming that importerad describes.
            for (Vcard::Läge läge : {Vcard::Läge::Import, Vcard::Läge::Synk}) {
                const Vcard::Tolkning t = Vcard::tillPost(ettKort(text), läge);
                const Post väntad = läge == Vcard::Läge::Import ? importerad(p) : p;
                for (int i = 0; i < AntalFält; ++i)
                    QCOMPARE(t.post.*FilOrdning[size_t(i)], väntad.*FilOrdning[size_t(i)]);
                // All values in allaFormer exist in Windows-1252 and fit in their fields, so
                // anything reported here would be a loss made by the writing or the reading.
                QVERIFY(!t.ersatt);
                QVERIFY(t.utanPlats.isEmpty());
            }
            // Updating a card with the record it already holds must give the same bytes, or an
            // unchanged contact would look changed.
            QVERIFY(Vcard::uppdatera(text, p) == text);
        }
    }

    // The export has BDAY from a valid identity number, the date only; the
    // sync's card has none, and importing the export gives the record back
    // without a birthday line in the notes.
    void bdayFranPersonnummer() {
        Post p = tom();
        p.Efternamn = QStringLiteral("Ek");
        p.Personnummer = QStringLiteral("811218-9876");
        Post fel = p;
        // Only the check digit differs. For 811218-987 the doubled digits and the rest add up to
        // 44, so the digit must be 6, and with 5 the number is not valid.
        fel.Personnummer = QStringLiteral("811218-9875");
        const QByteArray export_ = Kontaktfil::somVcard({p, fel});
        // One birthday for the two cards: the record whose number fails its check gets none.
        QCOMPARE(export_.count("\r\nBDAY:"), 1);
        QVERIFY(export_.contains("\r\nBDAY:1981-12-18\r\nEND:VCARD\r\n"));
        QVERIFY(!Vcard::nyttKort(p, QStringLiteral("u")).contains("BDAY"));

        const Vcard::Läsning l = Vcard::läs(export_);
        QCOMPARE(l.kort.size(), size_t(2));
        const Vcard::Tolkning t = Vcard::tillPost(l.kort[0], Vcard::Läge::Import);
        // The birthday says the same as the identity number, so the import adds no line for it to
        // Notering2.
        QVERIFY(Vcard::sammaFält(t.post, p));
        // Another program's BDAY that differs from the number is kept as a line.
        QByteArray annan = Vcard::nyttKort(p, QStringLiteral("u"));
        annan.replace("END:VCARD", "BDAY:1982-01-01\r\nEND:VCARD");
        QCOMPARE(Vcard::tillPost(ettKort(annan), Vcard::Läge::Import).post.Notering2,
                 QStringLiteral("Födelsedag: 1982-01-01"));
    }

    // The lines an import makes of BDAY, ORG, TITLE, ROLE and a second
    // NICKNAME go out again as those properties in the export, and come back
    // as the same lines; the rest stays a note. The sync's card keeps the
    // notes whole, as the server's card is read back into them.
    void etikettraderSomEgenskaper_data() {
        QTest::addColumn<QString>("notering");
        QTest::addColumn<QString>("personnummer");
        QTest::addColumn<QByteArrayList>("egenskaper");
        QTest::addColumn<QString>("tillbaka"); // Notering2 after importing the export
        QTest::newRow("allt blir egenskaper")
            << u"Födelsedag: 19880214; Organisation: Åkessons Bygg AB; Titel: VD"_s << u"-"_s
            << QByteArrayList{"BDAY:19880214", "ORG:Åkessons Bygg AB", "TITLE:VD"}
            << u"Födelsedag: 19880214; Organisation: Åkessons Bygg AB; Titel: VD"_s;
        // Labelled lines are picked out from among the others, and what remains is joined again
        // with the semicolon escaped. On import the picked lines come after the note, so the role
        // moves behind the e-mail.
        QTest::newRow("resten är en notering")
            << u"Ring efter 18; Roll: Ägare; E-mail 2: a@b.se; Smeknamn: Bossen"_s << u"-"_s
            << QByteArrayList{"NOTE;X-VIKANTO=NOTERING2:Ring efter 18\\; E-mail 2: a@b.se", "ROLE:Ägare",
                              "NICKNAME:Bossen"}
            << u"Ring efter 18; E-mail 2: a@b.se; Roll: Ägare; Smeknamn: Bossen"_s;
        // The line in the note does not tell whether its comma divided the company from a
        // department, so it is written as an escaped comma in one part and reads back as the same
        // text.
        QTest::newRow("komma i organisationen")
            << u"Organisation: Firma AB, Sälj"_s << u"-"_s << QByteArrayList{"ORG:Firma AB\\, Sälj"}
            << u"Organisation: Firma AB, Sälj"_s;
        // A line becomes a property only with the bare label and, for a birthday, a value that is
        // a date. Otherwise it stays in the note.
        QTest::newRow("inget datum, och en etikett med typ")
            << u"Födelsedag: i maj; Titel (Chef): X"_s << u"-"_s
            << QByteArrayList{"NOTE;X-VIKANTO=NOTERING2:Födelsedag: i maj\\; Titel (Chef): X"}
            << u"Födelsedag: i maj; Titel (Chef): X"_s;
        // A card gets one BDAY. The first line with a date takes it, and a date without a year
        // will do; the second line stays in the note.
        QTest::newRow("en födelsedag, utan år")
            << u"Födelsedag: --02-14; Födelsedag: 1990-01-01"_s << u"-"_s
            << QByteArrayList{"NOTE;X-VIKANTO=NOTERING2:Födelsedag: 1990-01-01", "BDAY:--02-14"}
            << u"Födelsedag: 1990-01-01; Födelsedag: --02-14"_s;
        // The line gives the same day as the identity number, so after the round trip the number
        // alone carries it and the note is empty.
        QTest::newRow("personnumrets dag")
            << u"Födelsedag: 1981-12-18"_s << u"811218-9876"_s << QByteArrayList{"BDAY:1981-12-18"} << u"-"_s;
        // The number's date takes BDAY, so the line that differs stays in the note, where it is
        // not lost.
        QTest::newRow("annan dag än personnumrets")
            << u"Födelsedag: 1990-03-04"_s << u"811218-9876"_s
            << QByteArrayList{"NOTE;X-VIKANTO=NOTERING2:Födelsedag: 1990-03-04", "BDAY:1981-12-18"}
            << u"Födelsedag: 1990-03-04"_s;
    }
    void etikettraderSomEgenskaper() {
        QFETCH(QString, notering);
        QFETCH(QString, personnummer);
        QFETCH(QByteArrayList, egenskaper);
        Post p = tom();
        p.Efternamn = u"Åkesson"_s;
        // The nickname field is filled so that NICKNAME is among the fixed lines, and one from the
        // notes is a second property.
        p.Smeknamn = u"Åke"_s;
        p.Personnummer = personnummer;
        p.Notering2 = notering;
        const QByteArray export_ = Kontaktfil::somVcard({p});
        // Splitting into physical lines works as comparison only because the values are short
        // enough not to be folded.
        QByteArrayList rader = export_.split('\n');
        for (QByteArray &r : rader)
            r = r.trimmed();
        const QByteArrayList början = {"BEGIN:VCARD", "VERSION:3.0", "PRODID:-//Vikanto7//Vikanto7//SV"};
        QCOMPARE(rader.mid(0, 3), början);
        // UID, N, FN, NICKNAME of the field, and the identity number when there is one.
        const qsizetype fasta = 7 + (personnummer == u"-"_s ? 0 : 1);
        // The two left out at the end are END:VCARD and the empty piece after the last line break.
        QCOMPARE(rader.mid(fasta, rader.size() - fasta - 2), egenskaper);
        QCOMPARE(rader.value(rader.size() - 2), QByteArray("END:VCARD"));

        QTEST(Vcard::tillPost(ettKort(export_), Vcard::Läge::Import).post.Notering2, "tillbaka");
        // The sync's card: the note as it stands, and nothing of it as properties.
        const Vcard::Kort synk = ettKort(Vcard::nyttKort(p, u"u"_s));
        // The sync reads Notering2 back from the card, so a line moved out to a property would be
        // gone from the record at the next reading.
        QCOMPARE(Vcard::tillPost(synk, Vcard::Läge::Synk).post.Notering2, notering);
        for (const char *namn : {"BDAY", "ORG", "TITLE", "ROLE"})
            QVERIFY(!synk.första(namn));
    }

    // A server card cut off or mangled comes back with its lines apart: the
    // card written with a changed record is these bytes, reads back as that
    // record, keeps its UID and, written again, is the same.
    void uppdateraTrasigtKort_data() {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QStringList>("ändrat"); // per field in the file's order; empty keeps the card's
        QTest::addColumn<QByteArray>("väntat");

        const QStringList namnOchMobil = ändra({{&Post::Efternamn, "Ek"}, {&Post::Mobil, "070"}});
        // The lines added to a card that has no name, in the order they are written. A display
        // name is made along with N.
        const QByteArray ek = "N:Ek;;;;\r\nFN:Ek\r\nTEL;TYPE=CELL,VOICE:070\r\n";
        // Cut off without a line end: its BEGIN, or its last line before END.
        QTest::newRow("bara BEGIN") << QByteArray("BEGIN:VCARD") << namnOchMobil
                                    << "BEGIN:VCARD\r\n" + ek + "END:VCARD\r\n";
        QTest::newRow("sista raden")
            << QByteArray("BEGIN:VCARD\r\nFN:Anna Berg") << namnOchMobil
            << QByteArray("BEGIN:VCARD\r\nFN:Anna Ek\r\nN:Ek;Anna;;;\r\nTEL;TYPE=CELL,VOICE:070\r\nEND:VCARD\r\n");
        // Lines that are not rewritten keep their LF, and the rewritten or added ones get CR LF.
        // The untyped number fills Telhem and is written with that type once the phones change.
        QTest::newRow("LF och sista raden")
            << QByteArray("BEGIN:VCARD\nN:Berg;Anna\nTEL:1") << namnOchMobil
            << QByteArray("BEGIN:VCARD\nN:Ek;Anna;;;\r\nTEL;TYPE=HOME,VOICE:1\r\nFN:Anna Ek\r\n"
                          "TEL;TYPE=CELL,VOICE:070\r\nEND:VCARD\r\n");
        // Cut off inside a card within the card (a 2.1 AGENT, or a BEGIN): what
        // is added goes before that card, not into it; a card within that was
        // closed stays before what is added.
        QTest::newRow("inre kort utan END")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nUID:u1\r\nN:Berg;Anna\r\nAGENT:BEGIN:VCARD\r\nFN:Per\r\n")
            << namnOchMobil
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nUID:u1\r\nN:Ek;Anna;;;\r\nFN:Anna Ek\r\n"
                          "TEL;TYPE=CELL,VOICE:070\r\nAGENT:BEGIN:VCARD\r\nFN:Per\r\nEND:VCARD\r\n");
        // A lone CR also ends a line. The second BEGIN opens an inner card, so the UID in it is
        // not the outer card's.
        QTest::newRow("BEGIN i BEGIN") << QByteArray("BEGIN:VCARD\rBEGIN:VCARD\r\nUID:u2\r\n") << namnOchMobil
                                       << "BEGIN:VCARD\r" + ek + "BEGIN:VCARD\r\nUID:u2\r\nEND:VCARD\r\n";
        QTest::newRow("inre kort slutet")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Per\r\nEND:VCARD\r\n")
            << namnOchMobil
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Per\r\nEND:VCARD\r\n" + ek + "END:VCARD\r\n";
        // A last quoted-printable value whose soft line break would take in
        // the next line: what is added goes before it.
        QTest::newRow("mjukt radbyte före END")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\nNOTE;ENCODING=QUOTED-PRINTABLE:rad=\r\n"
                          "END:VCARD\r\n")
            << ändra({{&Post::Mobil, "070"}, {&Post::Hemsida, "x.se"}})
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\nTEL;TYPE=CELL,VOICE:070\r\nURL:x.se\r\n"
                          "NOTE;ENCODING=QUOTED-PRINTABLE:rad=\r\nEND:VCARD\r\n");
        // The last line lacks a line end and also ends in a soft break. It gets CR LF before END,
        // and the new lines stand ahead of it.
        QTest::newRow("mjukt radbyte sist")
            << QByteArray("BEGIN:VCARD\nUID:u3\nX-A;QUOTED-PRINTABLE:=C3=") << namnOchMobil
            << "BEGIN:VCARD\nUID:u3\n" + ek + "X-A;QUOTED-PRINTABLE:=C3=\r\nEND:VCARD\r\n";
        // The soft break takes in the empty line after it, so the two are kept together and the
        // new line goes before both.
        QTest::newRow("mjukt radbyte och tom rad")
            << QByteArray("BEGIN:VCARD\r\nN:Berg;Anna\r\nX-A;ENCODING=QUOTED-PRINTABLE:a==\r\n\r\nEND:VCARD\r\n")
            << ändra({{&Post::Fax, "08-1"}})
            << QByteArray("BEGIN:VCARD\r\nN:Berg;Anna\r\nTEL;TYPE=FAX:08-1\r\nX-A;ENCODING=QUOTED-PRINTABLE:a==\r\n"
                          "\r\nEND:VCARD\r\n");
    }

    void uppdateraTrasigtKort() {
        QFETCH(QByteArray, server);
        QFETCH(QStringList, ändrat);
        QFETCH(QByteArray, väntat);
        // The record starts from what the card itself gives, so only the fields named in the row
        // differ and the other lines have no reason to change.
        Post p = Vcard::tillPost(ettKort(server), Vcard::Läge::Synk).post;
        for (int i = 0; i < AntalFält; ++i)
            if (!ändrat[i].isEmpty())
                p.*FilOrdning[size_t(i)] = ändrat[i];
        // The result is dereferenced at once; every row has at least a BEGIN, so there is a card
        // to update.
        const QByteArray ny = *Vcard::uppdatera(server, p);
        QCOMPARE(ny, väntat);
        QVERIFY(Vcard::sammaFält(Vcard::tillPost(ettKort(ny), Vcard::Läge::Synk).post, p));
        QCOMPARE(ettKort(ny).uid(), ettKort(server).uid());
        // A second update must find nothing to do, or each sync would write the card anew.
        QCOMPARE(*Vcard::uppdatera(ny, p), ny);
    }

    void uppdateraBehallerOkant() {
        const QByteArray server = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc\r\nN:Berg;Anna;Maria;;\r\nFN:Anna Berg\r\n"
                                  "X-OKAND;X-P=1:behåll\\, mig\r\nitem1.EMAIL;TYPE=INTERNET:a@x.se\r\n"
                                  "item1.X-ABLABEL:privat\r\nEMAIL:b@x.se\r\nTEL:1\r\nTEL:2\r\n"
                                  "PHOTO;ENCODING=b:QUJD\r\nNOTE:lång\r\n rad\r\nEND:VCARD\r\n";
        Post p = Vcard::tillPost(ettKort(server), Vcard::Läge::Synk).post;
        QCOMPARE(p.Telhem, QStringLiteral("1"));
        QCOMPARE(p.Mobil, QStringLiteral("2"));
        // The untyped numbers, the folded note and the grouped e-mail all survive, as nothing is
        // rewritten when the record matches the card.
        QCOMPARE(*Vcard::uppdatera(server, p), server);

        // A changed e-mail rewrites only its own line.
        p.Email = QStringLiteral("ny@x.se");
        QByteArray ny = *Vcard::uppdatera(server, p);
        QByteArray väntad = server;
        väntad.replace("item1.EMAIL;TYPE=INTERNET:a@x.se", "item1.EMAIL;TYPE=INTERNET:ny@x.se");
        QCOMPARE(ny, väntad);

        // A new field is added before END, a cleared one removed; the
        // untyped numbers get the type of the field they fill.
        p = Vcard::tillPost(ettKort(server), Vcard::Läge::Synk).post;
        // With TEL:1 gone the untyped 2 would be read as Telhem, the first free field. It is
        // therefore written with the type CELL to stay in Mobil.
        p.Telhem = Tomt();
        p.Fax = QStringLiteral("9");
        p.Efternamn = QStringLiteral("Ek");
        p.Ort = QStringLiteral("Umeå");
        ny = *Vcard::uppdatera(server, p);
        QVERIFY(!ny.contains("TEL:1\r\n"));
        QVERIFY(ny.contains("\r\nTEL;TYPE=CELL,VOICE:2\r\n"));
        QVERIFY(ny.contains("\r\nTEL;TYPE=FAX:9\r\n"));
        // Maria has no field in the record, so the part is taken over from the old N. In FN only
        // the surname is exchanged.
        QVERIFY(ny.contains("\r\nN:Ek;Anna;Maria;;\r\n"));
        QVERIFY(ny.contains("\r\nFN:Anna Ek\r\n"));
        QVERIFY(ny.contains("\r\nADR;TYPE=HOME:;;;Umeå;;;\r\n"));
        for (const char *behåll : {"X-OKAND;X-P=1:behåll\\, mig\r\n", "item1.X-ABLABEL:privat\r\n", "EMAIL:b@x.se\r\n",
                                   "PHOTO;ENCODING=b:QUJD\r\n", "NOTE:lång\r\n rad\r\n", "UID:abc\r\n"})
            QVERIFY2(ny.contains(behåll), behåll);
        QVERIFY(ny.endsWith("END:VCARD\r\n"));
        // Reading the new card back must give exactly the changed record, which also proves that
        // no untyped number has slipped into another field.
        const Post igen = Vcard::tillPost(ettKort(ny), Vcard::Läge::Synk).post;
        QVERIFY(Vcard::sammaFält(igen, p));
        QCOMPARE(*Vcard::uppdatera(ny, p), ny);

        // Clearing the e-mail also clears the next one, which would move up.
        p.Email = Tomt();
        ny = *Vcard::uppdatera(server, p);
        QVERIFY(Vcard::sammaFält(Vcard::tillPost(ettKort(ny), Vcard::Läge::Synk).post, p));

        // Notes, both ways.
        p = Vcard::tillPost(ettKort(server), Vcard::Läge::Synk).post;
        p.Notering1 = QStringLiteral("ett");
        p.Notering2 = QStringLiteral("två");
        ny = *Vcard::uppdatera(server, p);
        // The folded old note is replaced as a whole, its continuation line included, and the
        // second note follows with its mark.
        QVERIFY(ny.contains("\r\nNOTE:ett\r\nNOTE;X-VIKANTO=NOTERING2:två\r\nEND:VCARD"));
        QVERIFY(Vcard::sammaFält(Vcard::tillPost(ettKort(ny), Vcard::Läge::Synk).post, p));

        // Without a card there is nothing to update and the result is empty, which the callers
        // above skip testing for.
        QVERIFY(!Vcard::uppdatera("inget kort", p));
    }

    // Another card of the same person into this one: what no field maps to
    // goes before END, once, with its own lines; nothing of the card itself.
    void tillfoga_data() {
        QTest::addColumn<bool>("harFoto");
        QTest::addColumn<QByteArray>("annat");
        QTest::addColumn<QByteArray>("tillagt");
        // None of the three kinds belongs to a field. CATEGORIES comes along although the card has
        // one already, because the value differs.
        const QByteArray okänt = "X-TVA:två\r\nIMPP:xmpp:a@x.se\r\nCATEGORIES:familj\r\n";
        QTest::newRow("okända egenskaper") << false << okänt << okänt;
        // The test itself puts UID, REV, PRODID, N and FN in the other card, so no extra lines are
        // needed to show that they stay out.
        QTest::newRow("namn, uid, rev och prodid aldrig") << false << QByteArray() << QByteArray();
        QTest::newRow("det som redan finns")
            << false << QByteArray("X-ETT:ett\r\nCATEGORIES:vänner\r\n") << QByteArray();
        QTest::newRow("den kartlagda e-posten stannar, den andra följer med")
            << false << QByteArray("EMAIL:b@x.se\r\nEMAIL:c@x.se\r\n") << QByteArray("EMAIL:c@x.se\r\n");
        QTest::newRow("foto när kortet saknar")
            << false << QByteArray("PHOTO;ENCODING=b:QUJD\r\n") << QByteArray("PHOTO;ENCODING=b:QUJD\r\n");
        // One photo is enough, even when the pictures differ; a birthday in the next row follows
        // the same rule.
        QTest::newRow("foto när kortet har ett") << true << QByteArray("PHOTO;ENCODING=b:QUJD\r\n") << QByteArray();
        QTest::newRow("en födelsedag till") << false << QByteArray("BDAY:1981-02-02\r\n") << QByteArray();
        // item1 is already in use for the phone, so the incoming group gets the first free name on
        // both its lines. Otherwise the label would attach itself to the number.
        QTest::newRow("upptagen grupp byter namn")
            << false << QByteArray("item1.X-SOCIAL:anna\r\nitem1.X-ABLABEL:social\r\n")
            << QByteArray("item2.X-SOCIAL:anna\r\nitem2.X-ABLABEL:social\r\n");
        // The e-mail is mapped and stays out, and a label without its property has nothing to
        // describe.
        QTest::newRow("etikett till kartlagd egenskap")
            << false << QByteArray("item3.EMAIL:b@x.se\r\nitem3.X-ABLABEL:hem\r\n") << QByteArray();
        QTest::newRow("vikt rad") << false << QByteArray("X-LANG:en lång\r\n rad\r\n")
                                  << QByteArray("X-LANG:en lång\r\n rad\r\n");
        QTest::newRow("efter en tom rad") << false << QByteArray("\r\nX-TVA:två\r\n") << QByteArray("X-TVA:två\r\n");
        // A continuation after an empty line is no line of its own: it would
        // join the line before it, and keep the number out only the first time.
        QTest::newRow("fortsättning efter tom rad")
            << false << QByteArray("TEL:\r\r\n\n :\r\n") << QByteArray("TEL:\r");
    }
    void tillfoga() {
        QFETCH(bool, harFoto);
        QFETCH(QByteArray, annat);
        QFETCH(QByteArray, tillagt);
        // The card has its own e-mail, a phone in group item1, a category and a birthday, so that
        // the rows can collide with each of them.
        const QByteArray här = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\n"
                               "EMAIL:a@x.se\r\nitem1.X-ABLABEL:jobb\r\nitem1.TEL:1\r\nX-ETT:ett\r\n"
                               "CATEGORIES:vänner\r\nBDAY:1980-01-01\r\n" +
                               QByteArray(harFoto ? "PHOTO;ENCODING=b:WFla\r\n" : "") + "END:VCARD\r\n";
        const QByteArray där = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:b\r\nREV:20240101T000000Z\r\nPRODID:-//x//y\r\n"
                               "N:Berg;Anna;;;\r\nFN:Anna Berg\r\n" +
                               annat + "END:VCARD\r\n";
        const auto ut = Vcard::tillfoga(här, där);
        QVERIFY(ut);
        QByteArray väntat = här;
        väntat.replace("END:VCARD\r\n", tillagt + "END:VCARD\r\n");
        QCOMPARE(*ut, väntat);
        // Once in, nothing more comes the second time.
        QCOMPARE(*Vcard::tillfoga(*ut, där), *ut);
        // The record read from the card must be the same before and after, since only what has no
        // field may be added.
        QVERIFY(Vcard::sammaFält(Vcard::tillPost(ettKort(*ut), Vcard::Läge::Synk).post,
                                 Vcard::tillPost(ettKort(här), Vcard::Läge::Synk).post));
        QVERIFY(!Vcard::tillfoga("inget kort", där));
        // Another text without a card adds nothing but is no failure, whereas a missing receiving
        // card gives an empty result.
        QCOMPARE(*Vcard::tillfoga(här, "inget kort"), här);
    }

    // What would fill a field of the card stays out: the card shows the
    // record it showed, and the rest of the other card still comes along.
    void tillfogaFyllerIngetFalt() {
        const QByteArray här = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\nEND:VCARD\r\n";
        const QByteArray där = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:b\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\n"
                               "EMAIL:b@x.se\r\nitem1.EMAIL:c@x.se\r\nitem1.X-ABLABEL:hem\r\nX-TVA:två\r\n"
                               "END:VCARD\r\n";
        QByteArray väntat = här;
        väntat.replace("END:VCARD", "X-TVA:två\r\nEND:VCARD");
        QCOMPARE(*Vcard::tillfoga(här, där), väntat);
    }

    void uppdatera21() {
        const QByteArray server =
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=85s;A\r\n"
            "TEL;CELL;PREF:1\r\nEND:VCARD\r\n";
        Post p = Vcard::tillPost(ettKort(server), Vcard::Läge::Synk).post;
        QCOMPARE(p.Efternamn, QStringLiteral("Ås"));
        p.Efternamn = QStringLiteral("Öst");
        const QByteArray ny = *Vcard::uppdatera(server, p);
        // The rewritten line is plain UTF-8, so the quoted-printable parameter must go or the new
        // text would be decoded wrongly. CHARSET still holds and is kept.
        QVERIFY(ny.contains("\r\nN;CHARSET=UTF-8:Öst;A;;;\r\n"));
        // The phone was not changed and keeps its 2.1 parameters without TYPE=.
        QVERIFY(ny.contains("\r\nTEL;CELL;PREF:1\r\n"));
        QVERIFY(Vcard::sammaFält(Vcard::tillPost(ettKort(ny), Vcard::Läge::Synk).post, p));
    }

    void teckenbyte_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("ut");
        QTest::addColumn<bool>("ersatt");
        QTest::newRow("Windows-1252 orört")
            << QStringLiteral("Åsa Öberg € ‰ Œ ß ø") << QStringLiteral("Åsa Öberg € ‰ Œ ß ø") << false;
        // Ł has no decomposition into L and an accent in Unicode, so removing accents is not
        // enough for it; the same is true of Đ in the Croatian row.
        QTest::newRow("polska") << QStringLiteral("Łukasz Wałęsa") << QStringLiteral("Lukasz Walesa") << true;
        // Only the letter that is missing from Windows-1252 loses its accent: ř becomes r and á
        // stays.
        QTest::newRow("tjeckiska") << QStringLiteral("Dvořák") << QStringLiteral("Dvorák") << true;
        QTest::newRow("turkiska") << QStringLiteral("Ağaoğlu ılık") << QStringLiteral("Agaoglu ilik") << true;
        QTest::newRow("kroatiska") << QStringLiteral("Đurđević") << QStringLiteral("Durdevic") << true;
        // Letter and ring are two characters that are first put together as å. Nothing is lost, so
        // it does not count as a replacement.
        QTest::newRow("sammansatt å blir ett tecken")
            << QStringLiteral("a\u030Angstr\u00F6m") << QStringLiteral("ångström") << false;
        // The thumb and its skin tone are two code points but one visible sign, and give one "?",
        // whereas the Cyrillic letters give one each.
        QTest::newRow("emoji och annan skrift")
            << QStringLiteral("Hej 👍🏽 Иван") << QStringLiteral("Hej ? ????") << true;
        // One character may become two, so the text can grow longer than it was.
        QTest::newRow("ligatur") << QStringLiteral("ﬁn") << QStringLiteral("fin") << true;
        // Joiners and variation selectors are removed without a "?", but the change is still
        // reported.
        QTest::newRow("osynliga") << QStringLiteral("a\u200Db\uFE0F") << QStringLiteral("ab") << true;
        QTest::newRow("minus och bindestreck") << QStringLiteral("1−2‐3") << QStringLiteral("1-2-3") << true;
    }
    void teckenbyte() {
        QFETCH(QString, in);
        const Teckenbyte::Resultat r = Teckenbyte::tillCp1252(in);
        QTEST(r.text, "ut");
        QTEST(r.ersatt, "ersatt");
        // Whatever the input, the result must be possible to encode in the register's character
        // set.
        QVERIFY(Cp1252::koda(r.text).has_value());
    }

    // A large file is read in parts on several threads; the records are the
    // same, in the same order, as one reading gives, also when a card in the
    // middle is left open (which sends it back to one reading).
    void storFilIDelar() {
        std::vector<Post> poster;
        // 40 rounds of 44 records, 1760 in all, to get past the size checked below.
        for (int i = 0; i < 40; ++i)
            for (const Post &p : allaFormer())
                poster.push_back(p);
        QByteArray data = Kontaktfil::somVcard(poster);
        QVERIFY(data.size() > (1 << 20));
        for (bool trasig : {false, true}) {
            // The break is made in the second round, in the same data. The added card has no END,
            // so the cards after it can no longer be told apart by looking at one part alone.
            if (trasig)
                data.insert(data.size() / 2, "BEGIN:VCARD\r\nN:Öppen;Kvar\r\n");
            const Kontaktfil::Import delvis = Kontaktfil::läs(data, QStringLiteral("a.vcf"));
            std::vector<Post> enLäsning;
            const Vcard::Läsning l = Vcard::läs(data);
            for (const Vcard::Kort &k : l.kort)
                enLäsning.push_back(Vcard::tillPost(k, Vcard::Läge::Import).post);
            QCOMPARE(delvis.poster.size(), enLäsning.size());
            QVERIFY(delvis.poster == enLäsning);
            // The flags for replaced letters run parallel to the records, one for each, also when
            // the parts are put together.
            QCOMPARE(delvis.ersatt.size(), enLäsning.size());
            // Only the whole file can be compared with the records it was made from; the broken
            // one is held against the single reading alone.
            if (!trasig)
                for (size_t i = 0; i < poster.size(); ++i)
                    QCOMPARE(delvis.poster[i], importerad(poster[i]));
        }
    }

    void hash() {
        Post a = tom();
        a.Efternamn = QStringLiteral("ab");
        a.Förnamn = QStringLiteral("c");
        Post b = a;
        // Aktiv is not a field of the card, so changing it must not make the contact look changed.
        b.Aktiv = -1;
        QCOMPARE(Vcard::posthash(a), Vcard::posthash(b));
        QCOMPARE(Vcard::posthash(a).size(), 64);
        // The two records have the same letters in a row, "ab" + "c" and "a" + "bc", so the hash
        // must also take in where one field ends and the next begins.
        b.Efternamn = QStringLiteral("a");
        b.Förnamn = QStringLiteral("bc");
        QVERIFY(Vcard::posthash(a) != Vcard::posthash(b));
        QVERIFY(Vcard::nyttUid() != Vcard::nyttUid());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The include of the moc output
// after it is required because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestVcard)
#include "test_vcard.moc"
