// Comma-separated contact files: the header's names, separators, quoting,
// encodings, the notes for unknown columns, and what the export writes.
#include "fodelsedagar/core/fodelsedagar.h"
#include "kontakter/core/csv.h"

#include <QtTest>

namespace {

// Each field gets the text that the reader stores for a missing value, the "-" in the tables
// below. Expected records start from this one, so that whole records can be compared after setting
// just the fields that matter.
Post tom() {
    Post p;
    for (Fält f : FilOrdning)
        p.*f = Tomt();
    return p;
}

// Takes the bytes up to the first NUL, so a value with a NUL inside must be built with an explicit
// length, as one row of importerade_varden_data is.
QByteArray u8(const char *s) { return QByteArray(s); }

// The text as UTF-16 without a byte order mark, little endian.
QByteArray utf16le(const QString &text) {
    QByteArray ut;
    for (QChar c : text) {
        // The low byte goes first: "Ö", U+00D6, becomes D6 00. ASCII text gets a zero as every
        // second byte.
        ut += char(c.unicode() & 0xFF);
        ut += char(c.unicode() >> 8);
    }
    return ut;
}

} // namespace

// The tests of one theme come as a pair: the function ending in _data fills a table, and QtTest
// runs its partner once for each row. Most go through Csv::läs and compare whole fields; the
// export tests write first and then read their own output back.
class TestCsv : public QObject {
    Q_OBJECT

private slots:
    // A "-" in these rows means that the field must be empty. The last column shows what became of
    // values without a field of their own.
    void kolumner_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("efternamn");
        QTest::addColumn<QString>("förnamn");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mobil");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("notering2");

        // The second e-mail address has no field, so it goes into the notes under its column's own
        // name. The display name is just the two names together and leaves no trace.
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
        // Every cell is in quotes here, and the empty middle name leaves nothing behind. The
        // company has no field and becomes a line in the notes.
        QTest::newRow("Outlook")
            << u8("\"First Name\",\"Middle Name\",\"Last Name\",\"E-mail Address\",\"Home Street\",\"Home City\","
                  "\"Home Postal Code\",\"Mobile Phone\",\"Business Phone\",\"Company\"\r\n"
                  "\"Per\",\"\",\"Ek\",\"per@x.se\",\"Väg 2\",\"Luleå\",\"97100\",\"072\",\"0920\",\"Firma AB\"\r\n")
            << "Ek"
            << "Per"
            << "per@x.se"
            << "072"
            << "Luleå"
            << "Organisation: Firma AB";
        // The type stands in its own column before each value and decides the field, not the
        // position: the first number is for work, so the second one becomes the mobile number.
        // Lines end with a single LF.
        QTest::newRow("Google med telefontyper")
            << u8("Name,Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,"
                  "Phone 2 - Type,Phone 2 - Value\n"
                  "Lo Ek,Lo,Ek,* Home,lo@x.se,Work,0920,Mobile,070\n")
            << "Ek"
            << "Lo"
            << "lo@x.se"
            << "070"
            << "-"
            << "-";
        // The separator is found from the file itself. The unknown column has no value in this row
        // and therefore gives no note.
        QTest::newRow("semikolon och svenska namn")
            << u8("Förnamn;Efternamn;E-post;Mobiltelefon;Ort;Okänd\r\nÅsa;Öberg;asa@x.se;073;Kiruna;\r\n") << "Öberg"
            << "Åsa"
            << "asa@x.se"
            << "073"
            << "Kiruna"
            << "-";
        // Column names match regardless of case. With the column Notering2 present the value goes
        // straight into that field, without a label before it.
        QTest::newRow("våra egna rubriker, gemener")
            << u8("efternamn;förnamn;email;mobil;ort;notering2\r\nA;B;c@x.se;1;Ort;N2\r\n") << "A"
            << "B"
            << "c@x.se"
            << "1"
            << "Ort"
            << "N2";
        // The private address is empty, so the one for work takes the field and the third goes to
        // the notes. For web addresses the home page has a value, so the one for work becomes a
        // note.
        QTest::newRow("Roundcube-namn")
            << u8("First Name,Last Name,Email Home,Email Work,Email Other,Home Mobile,Website Home Page,Website Work,"
                  "City\r\nEva,Lind,,eva@jobb.test,eva@annat.test,076-5,https://eva.test,https://jobb.test,Visby\r\n")
            << "Lind"
            << "Eva"
            << "eva@jobb.test"
            << "076-5"
            << "Visby"
            << "Email Other: eva@annat.test; Website Work: https://jobb.test";
        // The single bytes D6 and C5 are "Ö" and "Å" in Windows-1252 but broken as UTF-8, so the
        // reader has to fall back. The literal is split because "be" would otherwise be read as
        // further digits of the hex escape.
        QTest::newRow("Windows-1252") << QByteArray("Last Name;First Name\r\n\xD6"
                                                    "berg;\xC5sa\r\n")
                                      << "Öberg"
                                      << "Åsa"
                                      << "-"
                                      << "-"
                                      << "-"
                                      << "-";
        // With no byte order mark the encoding must be recognised from the bytes alone.
        QTest::newRow("UTF-16 utan BOM") << utf16le(QStringLiteral("Last Name,First Name\r\nÖberg,Åsa\r\n")) << "Öberg"
                                         << "Åsa"
                                         << "-"
                                         << "-"
                                         << "-"
                                         << "-";
        // The mark must be taken off first, or the first column's name would not be recognised. A
        // name in one piece is split at its last blank: "Ek" becomes the surname and "Karl Johan"
        // the first name.
        QTest::newRow("UTF-8 med BOM och bara namn")
            << u8("\xEF\xBB\xBFName,E-mail\r\nKarl Johan Ek,k@x.se\r\n") << "Ek"
            << "Karl Johan"
            << "k@x.se"
            << "-"
            << "-"
            << "-";
        // A comma, a line break and a doubled quote inside quotes belong to the value. The
        // semicolon in "A;B" divides nothing, as this file is separated by commas. Notes fill the
        // first notes field, so the second stays empty.
        QTest::newRow("citat, radbrytning och separator i fält")
            << u8("Last Name,First Name,Notes,City\r\n\"Ek, d.y.\",\"Lo \"\"Lolo\"\"\",\"rad 1\r\nrad 2\",\"A;B\"\r\n")
            << "Ek, d.y."
            << "Lo \"Lolo\""
            << "-"
            << "-"
            << "A;B"
            << "-";
        // Letters outside Windows-1252 are replaced by their base letter where there is one,
        // rather than by a question mark: "ł" becomes "l" and "ę" becomes "e".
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
        // Checked first so that a failed reading shows its own message instead of a wrong count.
        QVERIFY2(l.fel.isEmpty(), qPrintable(l.fel));
        // Must stand before front below, which is undefined for an empty vector.
        QCOMPARE(int(l.poster.size()), 1);
        const Post &p = l.poster.front();
        // QTEST compares with the column of that name in the current row of the table.
        QTEST(p.Efternamn, "efternamn");
        QTEST(p.Förnamn, "förnamn");
        QTEST(p.Email, "email");
        QTEST(p.Mobil, "mobil");
        QTEST(p.Ort, "ort");
        QTEST(p.Notering2, "notering2");
    }

    void visningsnamn_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("namn"); // Efternamn, Förnamn
        QTest::addColumn<QString>("notering2");
        // The same words in another order say nothing new, so no note is made.
        QTest::newRow("samma") << u8("First Name,Last Name,Display Name\r\nAnna,Berg,Berg Anna\r\n")
                               << QStringList{QStringLiteral("Berg"), QStringLiteral("Anna")} << "-";
        // A display name with other words than the two names would be lost without the note.
        QTest::newRow("annat") << u8("First Name,Last Name,Display Name\r\nAnna,Berg,Mormor\r\n")
                               << QStringList{QStringLiteral("Berg"), QStringLiteral("Anna")} << "Visningsnamn: Mormor";
        // A display name that equals the company is not a person's name, so it is kept whole as
        // the surname instead of being split into "Acer" and "America". The company is still
        // noted.
        QTest::newRow("bara ett företag (Thunderbird)")
            << u8("First Name,Last Name,Display Name,Company\r\n,,Acer America,Acer America\r\n")
            << QStringList{QStringLiteral("Acer America"), Tomt()} << "Organisation: Acer America";
        // Without a company to compare with, the display name is taken as a person's and split at
        // the last blank.
        QTest::newRow("bara ett namn") << u8("First Name,Last Name,Display Name\r\n,,Karl Johan Ek\r\n")
                                       << QStringList{QStringLiteral("Ek"), QStringLiteral("Karl Johan")} << "-";
    }
    void visningsnamn() {
        QFETCH(QByteArray, data);
        const Csv::Läsning l = Csv::läs(data);
        QCOMPARE(int(l.poster.size()), 1);
        QTEST((QStringList{l.poster.front().Efternamn, l.poster.front().Förnamn}), "namn");
        QTEST(l.poster.front().Notering2, "notering2");
    }

    void svenskaAdresskolumner() {
        // Outlook in Swedish names the home address's parts in brackets.
        const Csv::Läsning l = Csv::läs(
            u8("\"Förnamn\";\"Efternamn\";\"E-postadress\";\"Gatuadress (hem)\";\"Postnummer (hem)\";"
               "\"Ort (hem)\";\"Land/region (hem)\";\"Postbox (hem)\";\"Telefon (hem)\";\"Mobiltelefon\";"
               "\"Fax, hem\";\"Arbetstelefon\"\r\n"
               "\"Åke\";\"Ström\";\"ake@x.se\";\"Byv. 3\";\"98132\";\"Kiruna\";\"Sverige\";\"Box 4\";\"0980-1\";"
               "\"070-9\";\"0980-2\";\"0980-3\"\r\n"));
        QCOMPARE(int(l.poster.size()), 1);
        const Post &p = l.poster.front();
        // The file has twelve columns, and each fills a field of its own. The phone numbers differ
        // in their last digit, so two swapped columns would show, and the empty field at the end
        // proves that nothing was left over for the notes.
        QCOMPARE((QStringList{p.Förnamn, p.Efternamn, p.Email, p.PostAdress, p.Postnummer, p.Ort, p.Land, p.Box,
                              p.Telhem, p.Mobil, p.Fax, p.Telarbete, p.Notering2}),
                 (QStringList{QStringLiteral("Åke"), QStringLiteral("Ström"), QStringLiteral("ake@x.se"),
                              QStringLiteral("Byv. 3"), QStringLiteral("98132"), QStringLiteral("Kiruna"),
                              QStringLiteral("Sverige"), QStringLiteral("Box 4"), QStringLiteral("0980-1"),
                              QStringLiteral("070-9"), QStringLiteral("0980-2"), QStringLiteral("0980-3"), Tomt()}));
    }

    void googleTelefoner_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("telefoner"); // Telhem, Telarbete, Mobil, Fax
        QTest::addColumn<QString>("notering2");
        // "Main" comes before "Home" in the file, but Home claims the home field by its type, so
        // 08-22 has to take the one for work, which no other number asks for. The pager and
        // "Other" go to the notes although the fax field is free.
        QTest::newRow("personsökare och huvudnummer före de typade")
            << u8("Name,Given Name,Family Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,"
                  "Phone 3 - Type,Phone 3 - Value,Phone 4 - Type,Phone 4 - Value,Phone 5 - Type,Phone 5 - Value\n"
                  "Ravi Kumar,Ravi,Kumar,Pager,0740-11,Main,08-22,Home,08-33,* Mobile,070-44,Other,031-55\n")
            << QStringList{QStringLiteral("08-33"), QStringLiteral("08-22"), QStringLiteral("070-44"), Tomt()}
            << "Telefon (personsökare): 0740-11; Telefon (annat): 031-55";
        // "Work Fax" must be taken as a fax and not as a number for work. The second mobile number
        // finds its field filled and becomes a note; it does not spill over into the empty home
        // field.
        QTest::newRow("nyare layout med Label")
            << u8("First Name,Last Name,Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,"
                  "Phone 3 - Label,Phone 3 - Value,Phone 4 - Label,Phone 4 - Value\n"
                  "Mia,Lund,Work Fax,08-9,Mobile,073-1,Mobile,073-2,Work,08-7\n")
            << QStringList{Tomt(), QStringLiteral("08-7"), QStringLiteral("073-1"), QStringLiteral("08-9")}
            << "Telefon (mobil): 073-2";
        // The number without a type gets what is left after the typed ones: Home has taken its
        // field, and the mobile field is filled before the one for work. A label of the user's own
        // fits no field, so it is kept as the word in brackets.
        QTest::newRow("utan typ och egen etikett")
            << u8("First Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Phone 3 - Type,"
                  "Phone 3 - Value\nOla,,011-1,Stugan,0470-2,Home,011-3\n")
            << QStringList{QStringLiteral("011-3"), Tomt(), QStringLiteral("011-1"), Tomt()}
            << "Telefon (Stugan): 0470-2";
    }
    void googleTelefoner() {
        // Each number by its own type first; the general ones into what is
        // left; the rest into the notes with their type.
        QFETCH(QByteArray, data);
        const Csv::Läsning l = Csv::läs(data);
        QCOMPARE(int(l.poster.size()), 1);
        const Post &p = l.poster.front();
        QTEST((QStringList{p.Telhem, p.Telarbete, p.Mobil, p.Fax}), "telefoner");
        QTEST(p.Notering2, "notering2");
    }

    void flerVardenICell() {
        // Google joins the values of one kind in one cell: the first fills
        // the field, the others go into the notes, numbered or with their type.
        const QByteArray data =
            "Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Website 1 - Type,"
            "Website 1 - Value,Address 1 - Street,Address 1 - City,Address 1 - Postal Code,Address 1 - Country,"
            "Group Membership\n"
            "Ravi,Kumar,* Home,ravi@example.test ::: ravi2@example.test ::: r3@example.test,Mobile,"
            "070-1 ::: 070-2,,https://a.test ::: https://b.test,Storg 1 ::: Lillg 2,Umeå ::: Luleå,"
            "90325 ::: 97100,Sverige ::: Norge,* myContacts ::: Vänner\n";
        const Csv::Läsning l = Csv::läs(data);
        // Several values in a cell make one record with more notes, not several records.
        QCOMPARE(int(l.poster.size()), 1);
        const Post &p = l.poster.front();
        QCOMPARE(p.Email, QStringLiteral("ravi@example.test"));
        QCOMPARE(p.Mobil, QStringLiteral("070-1"));
        QCOMPARE(p.Hemsida, QStringLiteral("https://a.test"));
        // Just the first value of each cell reaches the fields, so the four parts belong to the
        // same address.
        QCOMPARE((QStringList{p.PostAdress, p.Ort, p.Postnummer, p.Land}),
                 (QStringList{QStringLiteral("Storg 1"), QStringLiteral("Umeå"), QStringLiteral("90325"),
                              QStringLiteral("Sverige")}));
        // Cells are read in step: the second street, postal code, town and country together make
        // "Adress 2". Numbering starts at 2 because the first value is in the field. A second
        // phone number is labelled by its type instead of a number.
        QCOMPARE(p.Notering2.split(QStringLiteral("; ")),
                 (QStringList{
                     QStringLiteral("Telefon (mobil): 070-2"), QStringLiteral("E-mail 2: ravi2@example.test"),
                     QStringLiteral("E-mail 3: r3@example.test"), QStringLiteral("Webbadress 2: https://b.test"),
                     QStringLiteral("Adress 2: Lillg 2, 97100 Luleå, Norge"), QStringLiteral("Kategorier: Vänner")}));

        // Our own file keeps such a value whole.
        Post egen = tom();
        // The same separator that is split in the test's first half. The header written by
        // Csv::skriv marks the file as our own, and there the text is part of the value.
        egen.Email = QStringLiteral("a@x.se ::: b@x.se");
        QCOMPARE(Csv::läs(Csv::skriv({egen})).poster, std::vector<Post>{egen});
    }

    // Google's bookkeeping is read for what it says: the "*" of the primary
    // e-mail address, the groups without "* myContacts", the type columns
    // as the words of their values' lines, the birthday as the line the
    // birthday list reads; none of them is copied as text.
    void googleBokforing() {
        // The second row leaves most columns empty but has as many cells as the header. It shows
        // that types without values give no lines.
        const QByteArray data = u8(
            "Given Name,Family Name,Birthday,Group Membership,E-mail 1 - Type,E-mail 1 - Value,E-mail 2 - Type,"
            "E-mail 2 - Value,Organization 1 - Type,Organization 1 - Name,Organization 1 - Title,Relation 1 - Type,"
            "Relation 1 - Value,Event 1 - Type,Event 1 - Value,Custom Field 1 - Type,Custom Field 1 - Value,"
            "Website 1 - Type,Website 1 - Value,Address 1 - Type,Address 1 - City\n"
            "Åke,Åkesson,1988-02-14,* myContacts ::: * starred ::: Bokklubben,Work,ake@jobb.se,* Home,ake@hem.se,"
            "Work,Åkessons Bygg AB,VD,Spouse,Eva,Anniversary,2010-06-12,Skostorlek,44,Blog,https://ake.se,Home,Umeå\n"
            "Bo,Ek,,* myContacts,* Other,bo@x.se,,,,,,,,,,,,,,,\n");
        const Csv::Läsning l = Csv::läs(data);
        QVERIFY2(l.fel.isEmpty(), qPrintable(l.fel));
        QCOMPARE(int(l.poster.size()), 2);
        const Post &p = l.poster[0];
        // The star, not the order, decides: the address for work stands first in the file, but "*
        // Home" is the primary one and takes the field.
        QCOMPARE(p.Email, QStringLiteral("ake@hem.se"));
        QCOMPARE(p.Hemsida, QStringLiteral("https://ake.se"));
        QCOMPARE(p.Ort, QStringLiteral("Umeå"));
        // "* starred" is translated and "* myContacts" left out. An event or custom field is
        // labelled by its type, and a relation gets it in brackets. The types of the organisation,
        // the web address and the postal address leave nothing behind.
        QCOMPARE(p.Notering2.split(QStringLiteral("; ")),
                 (QStringList{QStringLiteral("E-mail 2: ake@jobb.se"), QStringLiteral("Födelsedag: 1988-02-14"),
                              QStringLiteral("Kategorier: Stjärnmärkt, Bokklubben"),
                              QStringLiteral("Organisation: Åkessons Bygg AB"), QStringLiteral("Titel: VD"),
                              QStringLiteral("Relation (Spouse): Eva"), QStringLiteral("Årsdag: 2010-06-12"),
                              QStringLiteral("Skostorlek: 44")}));
        // Ties the wording of the note to the code that looks for it: a changed label or date
        // format here would make imported birthdays disappear from the birthday list.
        QCOMPARE(Fodelsedag::födelsedag(p, QDate(2027, 1, 1))->datum, QDate(1988, 2, 14));
        QCOMPARE(l.poster[1].Email, QStringLiteral("bo@x.se"));
        // A person who is only in "* myContacts" gets no line of categories at all, not one with
        // an empty value.
        QCOMPARE(l.poster[1].Notering2, Tomt());

        // Outlook's "0/0/00" is no birthday; a text that is no date is kept.
        const Csv::Läsning o = Csv::läs(u8("First Name,Birthday\r\nA,0/0/00\r\nB,2/14/1988\r\n"));
        // The other row of the same file shows the difference: "2/14/1988" is kept in the notes
        // just as it was written.
        QCOMPARE(o.poster[0].Notering2, Tomt());
        QCOMPARE(o.poster[1].Notering2, QStringLiteral("Födelsedag: 2/14/1988"));
    }

    // The export's header names each column as Outlook in Swedish does, in
    // the column table Google's and Outlook's files are read by: a file with
    // those columns in another order (so not read as our own) still fills
    // every field from its column.
    void rubrikerLasesSomKolumner() {
        Post p = tom();
        // Each field gets a value of its own, "v0", "v1" and so on, so that two columns that
        // changed places would be seen.
        for (size_t i = 0; i < FilOrdning.size(); ++i)
            p.*FilOrdning[i] = QStringLiteral("v%1").arg(i);
        QStringList rubrik = Csv::rubriker();
        // Number 3 in the field order is Telhem, and its heading differs from the field's name.
        // This pins down that the headings are the readable names.
        QCOMPARE(rubrik.value(3), QStringLiteral("Hemtelefon"));
        QStringList rad;
        for (size_t i = 0; i < FilOrdning.size(); ++i)
            rad << p.*FilOrdning[i];
        // Header and values are turned round together, so each value still stands under its own
        // heading. With the order changed the reader must find the columns by name.
        std::reverse(rubrik.begin(), rubrik.end());
        std::reverse(rad.begin(), rad.end());
        // Joined by hand, without quotes. That works because the separator is a semicolon: the
        // commas in headings such as "Fax, arbete" do not divide anything.
        const QString text = rubrik.join(u';') + QStringLiteral("\r\n") + rad.join(u';') + QStringLiteral("\r\n");
        const Csv::Läsning l = Csv::läs(text.toUtf8());
        QCOMPARE(l.poster, std::vector<Post>{p});

        // A file of the earlier export, with the field names as its header, is still our own.
        const QByteArray förr = u8("Efternamn;Förnamn;Smeknamn;Telhem;Telarbete;Mobil;Fax;Email;Hemsida;Personnummer;"
                                   "PostAdress;Postnummer;Ort;Land;Box;Notering1;Notering2\r\n"
                                   "'=1;'+46 8;;;;;;;;;;;;;;;\r\n");
        // Only our own files have the protecting apostrophe taken off, so "=1" shows that the old
        // header was recognised.
        QCOMPARE(Csv::läs(förr).poster.front().Efternamn, QStringLiteral("=1"));
        // Here the apostrophe stays. The export puts none before a phone number written like this,
        // so one found there must belong to the value.
        QCOMPARE(Csv::läs(förr).poster.front().Förnamn, QStringLiteral("'+46 8"));
    }

    void detaljer() {
        // Notes with a line break become one line; a long note continues in
        // Notering2; rows of blanks are skipped; a short row is read.
        const QByteArray data =
            "Last Name,Notes,Notering2\r\nA,\"rad 1\nrad 2\",\r\n,,\r\nB," + QByteArray(1003, 'n') + ",andra\r\nC\r\n";
        const Csv::Läsning l = Csv::läs(data);
        // Four rows follow the header, but the one with just commas gives no record. The last,
        // with a single cell, is read with its other fields empty.
        QCOMPARE(int(l.poster.size()), 3);
        QCOMPARE(l.poster[0].Notering1, QStringLiteral("rad 1 / rad 2"));
        // The first notes field takes 1000 characters. The remaining three of the 1003 go first in
        // the second field, before the text that the file had for it.
        QCOMPARE(l.poster[1].Notering1, QString(1000, u'n'));
        QCOMPARE(l.poster[1].Notering2, QStringLiteral("nnn; andra"));
        QCOMPARE(l.poster[2].Efternamn, QStringLiteral("C"));
        QVERIFY(!l.ersatt[0]);

        // Limits: a row longer than allowed stops with a message, keeping the rows before.
        Csv::Gränser g;
        // The limit is lowered so that a short text can pass it. The quoted row of a hundred
        // characters stops the reading: A before it is kept, and B after it is not read.
        g.maxRad = 50;
        const Csv::Läsning kort = Csv::läs("Last Name\r\nA\r\n\"" + QByteArray(100, 'x') + "\"\r\nB\r\n", g);
        QCOMPARE(int(kort.poster.size()), 1);
        QVERIFY(kort.fel.contains(u"längre än"));
        // Back to the default limits, so that the next reading can fail on the file size alone.
        g = {};
        // The file is longer than four bytes, so it is refused because of its size.
        g.maxFil = 4;
        QVERIFY(Csv::läs("Last Name\r\nA\r\n", g).fel.contains(u"för stor"));
    }

    void oavslutat_citat_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("efternamn");
        QTest::addColumn<int>("rad");
        QTest::newRow("mitt i filen") << u8("First Name,Last Name\r\nAnna,Berg\r\nPer,\"Ek\r\nLo,Ek\r\nIda,Ros\r\n")
                                      << QStringList{QStringLiteral("Berg")} << 3;
        QTest::newRow("efter en citerad radbrytning") << u8("Last Name;Notes\r\nA;\"rad 1\nrad 2\"\r\nB;x\r\n\"C;y\r\n")
                                                      << QStringList{QStringLiteral("A"), QStringLiteral("B")} << 5;
        // With the header itself broken there are no column names to read by, so no record comes
        // out.
        QTest::newRow("i rubriken") << u8("Last Name,\"Notes\r\nA,B\r\n") << QStringList{} << 1;
    }
    void oavslutat_citat() {
        // A quote that is never closed would swallow the rest of the file into
        // one value: what came before it is read, and the message says where.
        QFETCH(QByteArray, data);
        QFETCH(QStringList, efternamn);
        QFETCH(int, rad);
        const Csv::Läsning l = Csv::läs(data);
        QStringList lästa;
        for (const Post &p : l.poster)
            lästa << p.Efternamn;
        // Both halves matter: the rows before the open quote are kept even though an error is
        // reported.
        QCOMPARE(lästa, efternamn);
        QCOMPARE(l.fel, QStringLiteral("Filen tar slut inne i ett fält inom citattecken, som börjar på rad %1: "
                                       "citattecknet som avslutar fältet saknas. Posterna före den posten lästes.")
                            .arg(rad));
    }

    void importerade_varden_data() {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("lagrat");
        QTest::newRow("blanka runt") << u8("  anna@example.se ") << "anna@example.se";
        QTest::newRow("bara blanka") << u8("   ") << "-";
        // The bytes C2 A0 are a no-break space, which is trimmed like an ordinary blank.
        QTest::newRow("hårt mellanslag") << u8("\xC2\xA0Umeå\xC2\xA0") << "Umeå";
        // The length is given because the text would otherwise end at its NUL. Eleven bytes are
        // the ten written ones and the literal's own ending NUL, which is removed as well. The
        // last letter stands apart since "\x07a" would be one escape. Of the colour code just ESC
        // disappears; "[1m" is ordinary text.
        QTest::newRow("NUL, ESC och BEL") << QByteArray("A\0n\x1B[1mn\x07"
                                                        "a",
                                                        11)
                                          << "An[1mna";
        // A tab parts words, so it is turned into a blank instead of being removed like other
        // control characters. The one at the end is then trimmed.
        QTest::newRow("tab blir blank") << u8("Anna\tBerg\t") << "Anna Berg";
        // The control characters from 80 to 9F take two bytes in UTF-8: C2 85 is the single
        // character 85.
        QTest::newRow("DEL och C1") << u8("x\x7Fy\xC2\x85"
                                          "z")
                                    << "xyz";
        // When nothing is left after the removal, the field counts as empty rather than holding an
        // empty text.
        QTest::newRow("bara styrtecken") << u8("\x07\x1B") << "-";
        // Three figures held together by two joiners are seen as one picture, so they become one
        // question mark and not five.
        QTest::newRow("emoji med sammanfogning") << u8("Lo \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                                       "\xF0\x9F\x91\xA7 Ek")
                                                 << "Lo ? Ek";
        // The flag is made of two characters and the thumb of a hand and a skin tone, which gives
        // two visible signs and two question marks.
        QTest::newRow("flagga och hudton")
            << u8("\xF0\x9F\x87\xB8\xF0\x9F\x87\xAA\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD") << "??";
        // Without a joiner between them the two pictures are counted separately.
        QTest::newRow("två emoji") << u8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80") << "??";
        // "ř" is not in Windows-1252 and loses its accent. The "a" with a separate ring is put
        // together into "å", which the register can hold, so that accent remains.
        QTest::newRow("bokstav med accent kvar") << u8("Dvo\xC5\x99"
                                                       "a\xCC\x8A")
                                                 << "Dvorå";
    }
    void importerade_varden() {
        // Values from a file are stored trimmed, without control characters,
        // and with one "?" for each character a reader sees that the register
        // cannot hold.
        QFETCH(QByteArray, cell);
        // The quotes let blanks and control characters reach the reader as part of the cell. The
        // "x" gives the row another value, so there is a record to look at also when the cell
        // comes out empty.
        const Csv::Läsning l = Csv::läs("Last Name;First Name\r\n\"" + cell + "\";x\r\n");
        QCOMPARE(int(l.poster.size()), 1);
        QTEST(l.poster.front().Efternamn, "lagrat");
    }

    void utanRubrikrad() {
        // A file that begins with data has no header: nothing is read, and the reason says so.
        const QString skäl = QStringLiteral("Filen saknar rubrikrad: den första raden namnger ingen kolumn som "
                                            "Vikanto7 känner igen, till exempel \"First Name\", \"E-mail Address\" "
                                            "eller \"Förnamn\".");
        // Three ways to lack a header: data from the first line on, a file with nothing in it, and
        // a first row with names that are not known. All give the same reason.
        for (const QByteArray &data : {QByteArray("Anna;Berg;070-1\r\nBo;Ek;070-2\r\n"), QByteArray(),
                                       QByteArray("Företag AB,Kontor\r\nx,y\r\n")}) {
            const Csv::Läsning l = Csv::läs(data);
            QCOMPARE(l.poster.size(), size_t(0));
            QCOMPARE(l.fel, skäl);
            // The quick check must agree with the full reading, so that a file it turns down is
            // one that läs refuses too.
            QVERIFY(!Csv::harRubrik(data));
        }
        // Empty lines before the header are skipped, and one known name is enough: "x" means
        // nothing, but "E-post" does.
        QVERIFY(Csv::harRubrik("\r\n\r\nx;E-post\r\n"));
    }

    void tomma_poster() {
        // A row of blanks is a record, and so is a record with no value at
        // all from our own file; only a row of nothing is skipped.
        const Csv::Läsning l = Csv::läs("Last Name;First Name\r\n  ;\t\r\n;\r\n\r\nB;\r\n");
        // Four lines follow the header. Blanks and a tab make a record; a lone separator and an
        // empty line do not; B is the second record.
        QCOMPARE(int(l.poster.size()), 2);
        QCOMPARE(l.poster[0], tom());
        QCOMPARE(l.poster[1].Efternamn, QStringLiteral("B"));

        Post b = tom();
        b.Förnamn = QStringLiteral("Bo");
        // Empty records stand first and last, where a lost one would be noticed least.
        const std::vector<Post> poster = {tom(), b, tom()};
        const QByteArray ut = Csv::skriv(poster);
        // An empty record cannot be written as bare separators, because the reader skips such a
        // row. The quoted empty text in the first cell is what makes it count, followed by 16
        // separators for 17 fields.
        QVERIFY(ut.contains("\r\n\"\";;;;;;;;;;;;;;;;\r\n"));
        QCOMPARE(Csv::läs(ut).poster, poster);
    }

    // The second column is the exact text of the cell in the file. A cell that begins with an
    // apostrophe there, but not in the first column, is one that the export had to protect.
    void formler_data() {
        QTest::addColumn<QString>("värde");
        QTest::addColumn<QByteArray>("cell");
        // The apostrophe goes on first and the quoting is done afterwards, so it ends up inside
        // the quotes. The quotes in the value are doubled.
        QTest::newRow("likhetstecken") << "=HYPERLINK(\"http://x.test\",\"a\")"
                                       << QByteArray("\"'=HYPERLINK(\"\"http://x.test\"\",\"\"a\"\")\"");
        QTest::newRow("snabel-a") << "@cmd|' /C calc'!A0" << QByteArray("'@cmd|' /C calc'!A0");
        QTest::newRow("plus med text") << "+1+cmd|'/C calc'!A0" << QByteArray("'+1+cmd|'/C calc'!A0");
        QTest::newRow("minus med text") << "-2-x" << QByteArray("'-2-x");
        // Begins with a plus but is left alone: the groups of one and two digits keep it from
        // being read as a number, and it holds nothing that could be calculated.
        QTest::newRow("telefonnummer") << "+46 8 123 45 67" << QByteArray("+46 8 123 45 67");
        QTest::newRow("telefon med parentes") << "+46 (0)70-123 45 67" << QByteArray("+46 (0)70-123 45 67");
        // A spreadsheet would make a number of this, so it is protected although the value looks
        // harmless.
        QTest::newRow("negativt tal") << "-12,5" << QByteArray("'-12,5");
        // What LibreOffice would read as a number and so change: "+46701234567"
        // as 46701234567, "-08 123" as -8123 (blanks between thousands), the
        // leading zero of "0701234567" lost.
        QTest::newRow("nummer med plus") << "+46701234567" << QByteArray("'+46701234567");
        QTest::newRow("minus och tusental") << "-08 123" << QByteArray("'-08 123");
        QTest::newRow("inledande nolla") << "0701234567" << QByteArray("'0701234567");
        QTest::newRow("nolla i tusental") << "08 123 456" << QByteArray("'08 123 456");
        QTest::newRow("nummer med streck") << "070-123 45 67" << QByteArray("070-123 45 67");
        // Two digits after the blank are not a group of thousands, so the text stays as it is.
        // Compare "08 123 456", where the groups have three digits and the zero in front would be
        // lost.
        QTest::newRow("postnummer") << "903 25" << QByteArray("903 25");
        // A single zero, like the one before a decimal comma in the next row, loses nothing when
        // it is read as a number.
        QTest::newRow("noll") << "0" << QByteArray("0");
        QTest::newRow("decimaltal") << "0,5" << QByteArray("0,5");
        // The value has an apostrophe of its own before something that is protected. It gets
        // another, so that taking one off at import gives back the original.
        QTest::newRow("apostrof före tal") << "'0701234567" << QByteArray("''0701234567");
        QTest::newRow("bara plus") << "+" << QByteArray("'+");
        QTest::newRow("apostrof före formel") << "'=1+1" << QByteArray("''=1+1");
        // What follows the apostrophe needs no protection, so none is added. The import must apply
        // the same rule and leave this one in place, or it would remove a character of the value.
        QTest::newRow("apostrof före nummer") << "'+46 8" << QByteArray("'+46 8");
        QTest::newRow("vanlig apostrof") << "'t Hooft" << QByteArray("'t Hooft");
        QTest::newRow("bara apostrofer") << "''" << QByteArray("''");
    }
    void formler() {
        // A cell a spreadsheet would run as a formula is written with an
        // apostrophe before it, which our own import takes off again.
        QFETCH(QString, värde);
        QFETCH(QByteArray, cell);
        Post p = tom();
        // The same value goes into the first and the last field, so that the cell is tried both at
        // the beginning of a line and just before its end.
        p.Efternamn = värde;
        p.Notering2 = värde;
        const QByteArray ut = Csv::skriv({p});
        // Part 1 is the row after the header, as no value in the table has a line break. The 16
        // separators between the cells are those of 17 fields, and the CR is left over from
        // splitting at LF.
        QCOMPARE(ut.split('\n').value(1), cell + ";;;;;;;;;;;;;;;;" + cell + "\r");
        // The round trip must hold for every value, protected or not. That is what makes the
        // apostrophe harmless within our own files.
        QCOMPARE(Csv::läs(ut).poster, std::vector<Post>{p});
        // Another program's file keeps the apostrophe: it is part of the value there.
        if (cell.startsWith('\''))
            QCOMPARE(Csv::läs("Last Name;First Name\r\n" + cell + ";x\r\n").poster.front().Efternamn,
                     QString::fromUtf8(cell));
    }

    void radindelning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rader");
        QTest::addColumn<QStringList>("första");
        QTest::newRow("enkel") << QStringLiteral("a;b;c") << 1
                               << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // Two separators make three empty cells, and the line end after them does not begin
        // another row.
        QTest::newRow("tomma fält") << QStringLiteral(";;\r\n") << 1 << QStringList{QString(), QString(), QString()};
        // Inside the quotes the separator and the line break are text, and the doubled quote is
        // one. The row therefore ends after "c", and "d" is the second.
        QTest::newRow("citat med allt") << QStringLiteral("\"a;\"\"\r\nb\";c\nd") << 2
                                        << QStringList{QStringLiteral("a;\"\r\nb"), QStringLiteral("c")};
        // A CR without LF ends a row too, and the last one adds no empty row.
        QTest::newRow("CR ensam") << QStringLiteral("a\rb\r") << 2 << QStringList{QStringLiteral("a")};
        // The splitting itself gives no error: it returns what it has, without the opening quote.
        // The message about the missing quote comes from Csv::läs.
        QTest::newRow("citat utan slut") << QStringLiteral("\"a;b") << 1 << QStringList{QStringLiteral("a;b")};
    }
    void radindelning() {
        QFETCH(QString, text);
        const std::vector<QStringList> r = Csv::rader(text, u';');
        // Compared before front is used on the next line, but front also needs at least one row,
        // which each text in the table gives.
        QTEST(int(r.size()), "rader");
        QTEST(r.front(), "första");
    }

    void skrivning() {
        Post a = tom();
        // Holds the separator and must therefore be quoted. The first name below needs quotes
        // because of its own quotes, while the comma in the notes needs none.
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
        // The record is last in the file, so its row can be checked from the end. Each break is
        // written as it is, CR, LF or both; it is not turned into the line end of the file.
        QVERIFY(ut.endsWith("\r\n\"ensam\rCR\";;;;;;;;;;;;;;;\"ensam\nLF\";\"CR\r\nLF\"\r\n"));
        // The byte order mark tells a spreadsheet that the text is UTF-8. In the source it is a
        // literal of its own, because the "E" after it would count as a hex digit of the escape.
        QVERIFY(ut.startsWith("\xEF\xBB\xBF"
                              "Efternamn;Förnamn;Smeknamn;Hemtelefon;Arbetstelefon;Mobiltelefon;Fax, arbete;"
                              "E-postadress;Webbsida;Personnummer;Gatuadress, hem;Postnummer, hem;Ort, hem;"
                              "Land/region, hem;Postbox, hem;Anteckningar;Anteckningar 2\r\n"));
        // Empty fields are written as nothing between the separators. The "-" that stands for them
        // in memory does not reach the file.
        QVERIFY(ut.contains("\r\n\"Öberg; d.y.\";\"Lo \"\"Lolo\"\"\";;;;;;;;;;;;;;a,b;\r\n"));
        // The e-mail address is field 7 counted from 0, so seven separators stand before it and
        // nine after.
        QVERIFY(ut.contains("\r\n;;;;;;;x@y.se;;;;;;;;;\r\n"));

        // Read back: three records, the first two field for field.
        const Csv::Läsning l = Csv::läs(ut);
        QCOMPARE(int(l.poster.size()), 3);
        QCOMPARE(l.poster[0], a);
        QCOMPARE(l.poster[1], b);
        // The third whole, each break read as the import shows a line break in a field.
        Post cLäst = c;
        // Any kind of break becomes a blank, a slash and a blank, and CR followed by LF counts as
        // one. This is the one difference from what was written, so the rest is still compared as
        // a whole record.
        cLäst.Efternamn = QStringLiteral("ensam / CR");
        cLäst.Notering1 = QStringLiteral("ensam / LF");
        cLäst.Notering2 = QStringLiteral("CR / LF");
        QCOMPARE(l.poster[2], cLäst);
    }
};

// These tests use no widgets, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
