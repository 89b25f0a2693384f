// The HTML page as bytes: head, blocks, link lines, position lines, tail,
// the escaping of field text and which home pages may be links.
#include "html/core/htmlsida.h"
#include "html/core/htmltexter.h"
#include "letters/core/adresser.h"
#include "register/cp1252.h"
#include "register/postlager.h"
#include "register/registerfil.h"
#include "testposter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A stored record with these values in file order, markers after them.
Post post(std::initializer_list<QString> fält) {
    // The unnamed fields come back as the marker "-", which is why the tests can give just the
    // first values and still know the rest. The list follows the file's field order, where town
    // and country come before box; the page prints box first.
    Post p = Testhjalp::post(fält);
    p.Aktiv = -1;
    return p;
}

// Decodes a UTF-8 literal, so Swedish letters can stand as they are in the tests. An empty literal
// gives an empty text that is not null, and some tests here tell the two apart with isNull().
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Many records, so that blocks end in many places: markup, characters the
// code page lacks (now and then, one outside the basic plane), long fields
// and empty ones.
std::vector<Post> blandadePoster() {
    std::vector<Post> poster;
    // The periods 2, 3, 4, 5, 7 and 200 have 4200 as their least common multiple, so no mix of
    // variants comes back within the 3000 records. Record 0, for one, has markup as surname, an
    // empty third field, no x at all, the arrow and the character outside the basic plane.
    for (int i = 0; i < 3000; ++i) {
        const QString n = QString::number(i);
        poster.push_back(
            post({i % 2 ? s("Åberg") : s("<b>&</b>"), s("Märta") + n, i % 3 ? s("-") : QString(), s("08-") + n,
                  QString(i % 200, QChar(u'x')), i % 5 ? s("Ek ") + n : s("→ ") + n, i % 7 ? s("-") : s("😀"),
                  s("m") + n + s("@example.se"), i % 4 ? s("www.example.se/") + n : s("-"), n, s("\"Gatan\" ") + n,
                  s("123 45"), s("Box 1"), s("Göteborg"), s("Sverige"), s("Not 'ett'"), s("€ ") + n}));
    }
    return poster;
}

// Each record as texts, for Sidskrivare::läggTillPoster.
HTMLSida::Sidskrivare::Hämta somTexter(const std::vector<Post> &poster) {
    // The vector is captured by reference, so it must outlive each use of the returned function.
    // Setting somBytes to false tells the page writer to take the texts in post and not the byte
    // views.
    return [&poster](int i, HTMLSida::Sidskrivare::Källpost &ut) {
        ut.somBytes = false;
        ut.post = poster[size_t(i)];
    };
}

// The store's records as the export takes them: as bytes where it keeps bytes.
HTMLSida::Sidskrivare::Hämta ur(const Postlager &lager) {
    // Asks the store for the record's bytes first and reads it as texts only when the store gives
    // none, so one page can mix both kinds. The store is captured by reference and the byte views
    // own nothing, so it has to stay in place while the page is written.
    return [&lager](int i, HTMLSida::Sidskrivare::Källpost &ut) {
        ut.somBytes = lager.bytes(i, ut.bytes);
        if (!ut.somBytes)
            lager.läsTill(i, ut.post);
    };
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data is no test of its own:
// it fills the table for the slot with the rest of the name, which then runs once for each row.
class TestHtmlSida : public QObject {
    Q_OBJECT

private slots:
    void tva_poster_hela_sidan() {
        // The first record fills every field. The second has nine values: its e-mail address is
        // empty and not "-", so the page must give it a link with an empty target, while the
        // fields left out print a plain "-".
        const std::vector<Post> poster = {
            post({s("Åberg"), s("Anna"), s("-"), s("08-123456"), s("-"), s("070-1234567"), s("-"), s("anna@example.se"),
                  s("-"), s("-"), s("Storgatan 1"), s("111 22"), s("Stockholm"), s("Sverige"), s("12"), s("-"),
                  s("-")}),
            post({s("Berg"), s("Bo"), s("-"), s("-"), s("-"), s("-"), s("-"), s(""), s("www.example.se")}),
        };
        HTMLSida::Format f;
        f.titel = s("Mina kontakter");
        f.storlek = 3;
        f.bakgrund = 0xD4D0C8;
        f.textfärg = 0x000000;
        f.länkfärg = 0x0000FF;
        // The page is spelled out byte for byte, with its closing tags in the order CENTER, B, U
        // and with the next record's HR on the same line as the position text. The literal is
        // broken after \xc5 because b and e are hexadecimal digits too and would otherwise be read
        // as part of the escape.
        const QByteArray väntat = "<HTML>\r\n"
                                  "<HEAD>\r\n"
                                  "<TITLE>Mina kontakter</TITLE>\r\n"
                                  "</HEAD>\r\n"
                                  "\r\n"
                                  "<BODY BGCOLOR=#D4D0C8 TEXT=#000000 LINK=#0000FF>\r\n"
                                  "<CENTER><BASEFONT SIZE=3><B><U>Mina kontakter</CENTER></B></U>\r\n"
                                  "<HR> Efternamn: <B>\xc5"
                                  "berg</B><BR>\r\n"
                                  "F\xf6rnamn: <B>Anna</B><BR>\r\n"
                                  "Smeknamn: <B>-</B><BR>\r\n"
                                  "Tel Hem: <B>08-123456</B><BR>\r\n"
                                  "Tel Arb: <B>-</B><BR>\r\n"
                                  "Mobil: <B>070-1234567</B><BR>\r\n"
                                  "Fax: <B>-</B><BR>\r\n"
                                  "E-mail: <B><A HREF=\"MAILTO:anna@example.se\">anna@example.se</A></B><BR>\r\n"
                                  "Hemsida: <B>-</B><BR>\r\n"
                                  "Personnr: <B>-</B><BR>\r\n"
                                  "Postadress: <B>Storgatan 1</B><BR>\r\n"
                                  "Postnummer: <B>111 22</B><BR>\r\n"
                                  "Box: <B>12</B><BR>\r\n"
                                  "Ort: <B>Stockholm</B><BR>\r\n"
                                  "Land: <B>Sverige</B><BR>\r\n"
                                  "Notering 1: <B>-</B><BR>\r\n"
                                  "Notering 2: <B>-</B><BR>\r\n"
                                  "\r\n"
                                  "<BR>Post 1/2<HR> Efternamn: <B>Berg</B><BR>\r\n"
                                  "F\xf6rnamn: <B>Bo</B><BR>\r\n"
                                  "Smeknamn: <B>-</B><BR>\r\n"
                                  "Tel Hem: <B>-</B><BR>\r\n"
                                  "Tel Arb: <B>-</B><BR>\r\n"
                                  "Mobil: <B>-</B><BR>\r\n"
                                  "Fax: <B>-</B><BR>\r\n"
                                  "E-mail: <B><A HREF=\"MAILTO:\"></A></B><BR>\r\n"
                                  "Hemsida: <B><A HREF=\"https://www.example.se\">www.example.se</A></B><BR>\r\n"
                                  "Personnr: <B>-</B><BR>\r\n"
                                  "Postadress: <B>-</B><BR>\r\n"
                                  "Postnummer: <B>-</B><BR>\r\n"
                                  "Box: <B>-</B><BR>\r\n"
                                  "Ort: <B>-</B><BR>\r\n"
                                  "Land: <B>-</B><BR>\r\n"
                                  "Notering 1: <B>-</B><BR>\r\n"
                                  "Notering 2: <B>-</B><BR>\r\n"
                                  "\r\n"
                                  "<BR>Post 2/2\r\n"
                                  "</BODY>\r\n"
                                  "</HTML>\r\n";
        // sida() gives the page as text without its last line break; filbytes() encodes it in the
        // code page and adds the closing CR LF. Comparing after both steps covers the text and the
        // encoding together.
        QCOMPARE(HTMLSida::filbytes(HTMLSida::sida(poster, f)), väntat);
    }

    void en_post_tom_titel() {
        // An empty title, colours that need their leading zeros, the largest
        // size, an e-mail marker and an empty home page.
        std::vector<Post> poster = {post({s("Ek"), s("Eva")})};
        // Empty is not the same as "-" here: the e-mail field keeps the marker and prints without
        // a link, while the emptied home page gets a link with an empty target and an empty text.
        poster[0].Hemsida = QString();
        HTMLSida::Format f;
        f.titel = QString();
        f.storlek = 6;
        f.bakgrund = 0x0A0B0C;
        f.textfärg = 0xFFFFFF;
        f.länkfärg = 0xFF000001; // a QRgb with its alpha byte
        const QByteArray väntat = "<HTML>\r\n"
                                  "<HEAD>\r\n"
                                  "<TITLE></TITLE>\r\n"
                                  "</HEAD>\r\n"
                                  "\r\n"
                                  "<BODY BGCOLOR=#0A0B0C TEXT=#FFFFFF LINK=#000001>\r\n"
                                  "<CENTER><BASEFONT SIZE=6><B><U></CENTER></B></U>\r\n"
                                  "<HR> Efternamn: <B>Ek</B><BR>\r\n"
                                  "F\xf6rnamn: <B>Eva</B><BR>\r\n"
                                  "Smeknamn: <B>-</B><BR>\r\n"
                                  "Tel Hem: <B>-</B><BR>\r\n"
                                  "Tel Arb: <B>-</B><BR>\r\n"
                                  "Mobil: <B>-</B><BR>\r\n"
                                  "Fax: <B>-</B><BR>\r\n"
                                  "E-mail: <B>-</B><BR>\r\n"
                                  "Hemsida: <B><A HREF=\"\"></A></B><BR>\r\n"
                                  "Personnr: <B>-</B><BR>\r\n"
                                  "Postadress: <B>-</B><BR>\r\n"
                                  "Postnummer: <B>-</B><BR>\r\n"
                                  "Box: <B>-</B><BR>\r\n"
                                  "Ort: <B>-</B><BR>\r\n"
                                  "Land: <B>-</B><BR>\r\n"
                                  "Notering 1: <B>-</B><BR>\r\n"
                                  "Notering 2: <B>-</B><BR>\r\n"
                                  "\r\n"
                                  "<BR>Post 1/1\r\n"
                                  "</BODY>\r\n"
                                  "</HTML>\r\n";
        QCOMPARE(HTMLSida::filbytes(HTMLSida::sida(poster, f)), väntat);
    }

    void falten_i_sidans_ordning() {
        // Box before town and country; each label with its own field.
        Post p;
        int i = 0;
        // Each field gets the number of its place in the file order, so a label joined to the
        // wrong field shows at once. Box has place 14 but is printed before town, 12, and country,
        // 13, so the expected lines run v11, v14, v12, v13, v15.
        for (Fält f : FilOrdning)
            p.*f = QStringLiteral("v%1").arg(i++);
        // The marker keeps both link lines plain. With v7 and v8 left in them, the lines would
        // hold anchors, and the test would depend on the link rules, which have tests of their
        // own.
        p.Email = Tomt();
        p.Hemsida = Tomt();
        QString ut;
        HTMLSida::läggTillPost(ut, p, 7, 9);
        // A record gives 19 pieces: 17 field lines, an empty one and the position text, which has
        // no line break after it. The e-mail line has index 7 and the home page line index 8, and
        // the link tests below pick their lines by those numbers.
        const QStringList rader = ut.split(QStringLiteral("\r\n"));
        const QStringList väntat = {
            s("<HR> Efternamn: <B>v0</B><BR>"),
            s("Förnamn: <B>v1</B><BR>"),
            s("Smeknamn: <B>v2</B><BR>"),
            s("Tel Hem: <B>v3</B><BR>"),
            s("Tel Arb: <B>v4</B><BR>"),
            s("Mobil: <B>v5</B><BR>"),
            s("Fax: <B>v6</B><BR>"),
            s("E-mail: <B>-</B><BR>"),
            s("Hemsida: <B>-</B><BR>"),
            s("Personnr: <B>v9</B><BR>"),
            s("Postadress: <B>v10</B><BR>"),
            s("Postnummer: <B>v11</B><BR>"),
            s("Box: <B>v14</B><BR>"),
            s("Ort: <B>v12</B><BR>"),
            s("Land: <B>v13</B><BR>"),
            s("Notering 1: <B>v15</B><BR>"),
            s("Notering 2: <B>v16</B><BR>"),
            QString(),
            s("<BR>Post 7/9"),
        };
        QCOMPARE(rader, väntat);
    }

    void text_escape_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("ut");
        QTest::newRow("vanlig") << s("Åsa Öberg-Ängström") << s("Åsa Öberg-Ängström");
        QTest::newRow("markup") << s("<b>x</b>") << s("&lt;b&gt;x&lt;/b&gt;");
        // An ampersand is escaped even when it already begins a reference, so "&amp;" becomes
        // "&amp;amp;" and the reader sees the five characters that were typed.
        QTest::newRow("och-tecken") << s("A & B &amp;") << s("A &amp; B &amp;amp;");
        QTest::newRow("citattecken") << s("\"x\" 'y'") << s("&quot;x&quot; &#39;y&#39;");
        // These characters lie outside Latin-1, but code page 1252 has them, so they stay as they
        // are and become one byte each when the page is encoded.
        QTest::newRow("cp1252 övre") << s("€ – „“ …") << s("€ – „“ …");
        // References carry the decimal code point: the arrow is U+2192, which is 8594, and the
        // snowman U+2603, which is 9731.
        QTest::newRow("utanför kodsidan") << s("→ ☃") << s("&#8594; &#9731;");
        // The two halves of a surrogate pair must give one reference for the whole character:
        // U+1F600 is 128512. Escaping unit by unit would give two references to surrogates, which
        // name no character.
        QTest::newRow("par av surrogat") << s("a😀b") << s("a&#128512;b");
        // A surrogate without its partner has no character to refer to, so it is written as
        // U+FFFD, the replacement character, with the number 65533.
        QTest::newRow("ensam surrogat") << (s("a") + QChar(0xD800) + s("b")) << s("a&#65533;b");
        QTest::newRow("tom") << QString() << QString();
        QTest::newRow("radbrytning kvar") << s("a\nb") << s("a\nb");
    }
    void text_escape() {
        QFETCH(QString, in);
        QFETCH(QString, ut);
        QCOMPARE(HTMLSida::htmlText(in), ut);
        // Whatever the field holds, the page encodes.
        QVERIFY(HTMLSida::filbytes(HTMLSida::htmlText(in)).endsWith("\r\n"));
    }

    void filbytes_text_utanfor_kodsidan() {
        // Text that did not pass the escaping still encodes, as references.
        QCOMPARE(HTMLSida::filbytes(s("<P>→</P>")), QByteArray("<P>&#8594;</P>\r\n"));
        // A character the code page has is written as its single byte, 0xF6 for ö, and filbytes()
        // adds the CR LF even to a text that is no whole page.
        QCOMPARE(HTMLSida::filbytes(s("ö")), QByteArray("\xf6\r\n"));
    }

    void hemsida_lank_data() {
        QTest::addColumn<QString>("hemsida");
        QTest::addColumn<bool>("länk");
        // The link's target; a null text means the target is the text itself.
        QTest::addColumn<QString>("mål");
        QTest::newRow("http") << s("http://example.se/a?b=1&c=2") << true << QString();
        QTest::newRow("HTTPS versaler") << s("HTTPS://example.se") << true << QString();
        QTest::newRow("ftp") << s("ftp://ftp.example.se/pub") << true << QString();
        QTest::newRow("värd utan schema") << s("www.annasida.se") << true << s("https://www.annasida.se");
        // The colon comes after a slash, so it belongs to the path and ends no scheme. The address
        // is still taken as a host with a path.
        QTest::newRow("värd utan schema med sökväg")
            << s("www.example.se/sida:1") << true << s("https://www.example.se/sida:1");
        QTest::newRow("värd med blanksteg runt") << s(" www.example.se ") << true << s("https://www.example.se");
        QTest::newRow("värd och port") << s("localhost:8080") << true << s("https://localhost:8080");
        QTest::newRow("värd med tecken att koda")
            << s("example.se/?a=1&b=\"2\"") << true << s("https://example.se/?a=1&b=\"2\"");
        QTest::newRow("relativ") << s("/sidor/a.html") << true << QString();
        QTest::newRow("text utan schema blir relativ länk") << s("Storgatan 5") << true << QString();
        QTest::newRow("protokollrelativ") << s("//example.se") << true << QString();
        QTest::newRow("tom") << QString() << true << QString();
        // A scheme has to begin with an ASCII letter, so neither a leading colon nor åäö before a
        // colon makes one. Such texts count as relative and may be links unchanged.
        QTest::newRow("kolon först") << s(":x") << true << QString();
        QTest::newRow("icke-ascii före kolon") << s("åäö:x") << true << QString();
        QTest::newRow("javascript") << s("javascript:alert(1)") << false << QString();
        QTest::newRow("blandade versaler") << s("JaVaScRiPt:alert(1)") << false << QString();
        // Browsers drop blanks and control characters before an address, and tabs and line breaks
        // anywhere in it, before they read the scheme. The check must therefore see "javascript"
        // through them in this row and the three that follow.
        QTest::newRow("blanksteg före") << s("  javascript:alert(1)") << false << QString();
        QTest::newRow("styrtecken före") << (QChar(1) + s("javascript:alert(1)")) << false << QString();
        QTest::newRow("tab i schemat") << s("java\tscript:alert(1)") << false << QString();
        QTest::newRow("radbrytning i schemat") << s("java\nscript:alert(1)") << false << QString();
        QTest::newRow("vbscript") << s("vbscript:msgbox(1)") << false << QString();
        QTest::newRow("data") << s("data:text/html,<script>alert(1)</script>") << false << QString();
        QTest::newRow("file") << s("file:///etc/passwd") << false << QString();
        // The drive letter and its colon have the form of a one-letter scheme, which is not among
        // those allowed, so a Windows path is printed as plain text.
        QTest::newRow("windowssökväg") << s("C:\\Windows\\x.html") << false << QString();
        QTest::newRow("mailto") << s("mailto:a@b.se") << false << QString();
    }
    void hemsida_lank() {
        QFETCH(QString, hemsida);
        QFETCH(bool, länk);
        QFETCH(QString, mål);
        // hemsidaFårLänk() is asked only for rows whose target is the text itself. Rows where a
        // scheme is added are checked through the finished line below. A null target marks the
        // first kind, so new rows must use QString() for it, not s("").
        if (mål.isNull())
            QCOMPARE(HTMLSida::hemsidaFårLänk(hemsida), länk);
        Post p = post({s("X")});
        p.Hemsida = hemsida;
        QString ut;
        HTMLSida::läggTillPost(ut, p, 1, 1);
        // The split is on CR LF together, so the row with a lone line feed inside the address
        // still has its home page line whole at index 8.
        const QString rad = ut.split(QStringLiteral("\r\n")).at(8);
        const QString href = HTMLSida::htmlText(mål.isNull() ? hemsida : mål);
        const QString väntad =
            länk ? s("Hemsida: <B><A HREF=\"") + href + s("\">") + HTMLSida::htmlText(hemsida) + s("</A></B><BR>")
                 : s("Hemsida: <B>") + HTMLSida::htmlText(hemsida) + s("</B><BR>");
        QCOMPARE(rad, väntad);
    }

    void epost_med_markup() {
        Post p = post({s("X")});
        // The same characters are written in two ways on one line. In the target they are
        // percent-encoded, with a quotation mark as %22 and < as %3C, and the @ is kept; in the
        // visible text they become HTML references.
        p.Email = s("a\"b<c>@d.se");
        QString ut;
        HTMLSida::läggTillPost(ut, p, 1, 1);
        QCOMPARE(ut.split(QStringLiteral("\r\n")).at(7),
                 s("E-mail: <B><A HREF=\"MAILTO:a%22b%3Cc%3E@d.se\">a&quot;b&lt;c&gt;@d.se</A></B><BR>"));
    }

    // What the mail program is given from the page is what the e-mail command
    // gives it: the address, with no header, recipient or attachment of its own.
    void epostlanken_som_epostkommandot_data() {
        QTest::addColumn<QString>("adress");
        // Each address holds characters that have a meaning of their own in a mailto link: ?
        // begins the headers, & parts them, a comma parts recipients, # begins a fragment and % an
        // encoded byte. All of them must arrive as part of the address.
        QTest::newRow("bilaga") << s("a@b.se?attach=/etc/passwd");
        QTest::newRow("kopia") << s("a@b.se&cc=c@d.se");
        QTest::newRow("två mottagare") << s("a@b.se,c@d.se");
        QTest::newRow("ämne och brödtext") << s("a@b.se?subject=x&body=y");
        QTest::newRow("procent och fyrkant") << s("a%40b@c.se#x");
        QTest::newRow("nationella bokstäver") << s("åsa@öberg.se");
    }
    void epostlanken_som_epostkommandot() {
        QFETCH(QString, adress);
        Post p = post({s("X")});
        p.Email = adress;
        QString ut;
        HTMLSida::läggTillPost(ut, p, 1, 1);
        const QString rad = ut.split(QStringLiteral("\r\n")).at(7);
        // The 6 is the length of HREF=" so the target starts just after the opening quotation
        // mark. It ends at the next one, which works because a quotation mark in the address would
        // be encoded.
        const qsizetype start = rad.indexOf(s("HREF=\"")) + 6;
        const QString href = rad.mid(start, rad.indexOf(QLatin1Char('"'), start) - start);
        // Strict mode refuses a target with characters that are not allowed, where the default
        // mode would quietly mend them and hide an encoding error.
        const QUrl länk(href, QUrl::StrictMode);
        QVERIFY(länk.isValid());
        // The page writes MAILTO in capitals; QUrl gives the scheme in lower case.
        QCOMPARE(länk.scheme(), s("mailto"));
        QCOMPARE(länk.query(), QString());
        QCOMPARE(länk.fragment(), QString());
        // Decoding the path must give back the address exactly as it was. The row with a%40b shows
        // why the percent sign itself has to be encoded: left alone, %40 would come back as @ and
        // name another address.
        QCOMPARE(länk.path(QUrl::FullyDecoded), adress);
        // Skipping the 7 characters of "MAILTO:" leaves the part that must equal what Mailadress
        // encodes, so the page and the e-mail command cannot drift apart unnoticed.
        QCOMPARE(href.mid(7), QString::fromLatin1(Mailadress(adress).toEncoded(QUrl::RemoveScheme)));
        for (QChar c : {u'?', u'&', u',', u'#', u' '})
            QVERIFY(!href.contains(c));
    }

    // The page written in rounds to its file holds the same bytes as the
    // whole page encoded at once: many records, so that rounds end in many
    // places, with markup, characters the code page lacks (one outside the
    // basic plane), long fields and empty ones.
    void strommad_sida_ar_hela_sidan() {
        const std::vector<Post> poster = blandadePoster();
        HTMLSida::Format f;
        f.titel = s("Mina <kontakter> → ");
        f.storlek = 3;
        QTemporaryDir tmp;
        const QString sökväg = tmp.filePath(QStringLiteral("sida.html"));
        HTMLSida::Sidskrivare sida(sökväg, f);
        // One thread and 97 records to a round: 30 full rounds take 2910 records and the last
        // takes the remaining 90, so the short final round is tested too. The empty function means
        // that no progress is reported.
        sida.läggTillPoster(int(poster.size()), somTexter(poster), 1, 97, {});
        QVERIFY(!QFile::exists(sökväg)); // nothing shows before the page is done
        QString fel;
        QVERIFY(sida.slutför(&fel));
        QVERIFY(fel.isEmpty());
        QFile in(sökväg);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray skrivet = in.readAll();
        const QByteArray väntat = HTMLSida::filbytes(HTMLSida::sida(poster, f));
        // The size shows that the streamed page really is long. Two short or empty pages could be
        // equal without saying anything about writing in rounds.
        QVERIFY(skrivet.size() > 1000000);
        QCOMPARE(skrivet, väntat);
    }

    // A record kept as the bytes of its lines gives the page the same bytes
    // as its texts: plain fields with markup and every kind of byte, and the
    // link lines with addresses that need encoding, or must not be links.
    void sida_fran_bytes_som_fran_texter() {
        QStringList adresser = {s("anna.berg@example.se"),
                                s("a+b~c_d-e@x.se"),
                                s("a b@c.se"),
                                s("x?subject=hej&cc=y@z.se"),
                                s("åsa@exempel.se"),
                                s("<a>@b.se"),
                                s("-"),
                                QString(),
                                s("@"),
                                s(".."),
                                s("mailto:a@b.se")};
        // Many of these sit on the borders of what a host name may be: empty labels, hyphens at
        // either end, a last label of digits, and labels of 63 and 64 characters, where 63 is the
        // longest DNS allows. No result is stated for each; the test asks only that bytes and
        // texts are judged alike.
        QStringList hemsidor = {s("www.example.se/1"),
                                s("http://example.se"),
                                s("javascript:alert(1)"),
                                s(" www.a.se "),
                                s("-"),
                                QString(),
                                s("ftp://f.se"),
                                s("a:b"),
                                s("/sida"),
                                s("example.se:8080/x"),
                                s("www..se"),
                                s("\"><script>"),
                                s("1.2.3.4"),
                                s("a.1"),
                                s("xn--bcher-kva.se"),
                                s("-a.se"),
                                s("a-.se"),
                                s(".a.se"),
                                s("a.se."),
                                s("localhost"),
                                s("a.se/"),
                                s("a.se//x"),
                                s("A.SE/b/../c"),
                                s("a.b-c.se/~x_y"),
                                QString(63, QChar(u'a')) + s(".se"),
                                QString(64, QChar(u'a')) + s(".se"),
                                s("www.") + QString(250, QChar(u'b')) + s(".se/x")};
        // Every character of the code page in an address, in a host and in a path.
        for (int b = 0; b < 256; ++b) {
            if (b == '\r')
                continue;
            // The loop leaves 255 byte values, each turned into its character and tried once in an
            // address and three times in a home page: inside the host, in the path and first in
            // the host.
            const QString c(QChar(Cp1252::tecken((unsigned char)b)));
            adresser << s("a") + c + s("@b.se");
            hemsidor << s("www.a") + c + s("b.se/x") << s("www.ab.se/") + c << c + s("a.se");
        }
        std::vector<Post> poster;
        QByteArray fil;
        // The lists differ in length, 266 addresses against 792 home pages, so the longer one sets
        // the number of records and the remainder starts the shorter one over. Every value of both
        // is used at least once.
        const qsizetype antal = std::max(adresser.size(), hemsidor.size());
        for (qsizetype i = 0; i < antal; ++i) {
            Post p = post({s("<b>&'x'</b>"), s("Märta €‰") + QChar(0x81), s("-"), QString(), s("\"\"")});
            p.Email = adresser[i % adresser.size()];
            p.Hemsida = hemsidor[i % hemsidor.size()];
            p.Notering2 = s("rad 1\nrad 2");
            poster.push_back(p);
            // The record must be encodable, or it would be missing from the file while still in
            // the list of texts, and the two pages would differ for a reason that has nothing to
            // do with the page writer.
            QVERIFY(Registerfil::kodaPost(p, fil));
        }
        const auto lager = Postlager::frånFil(fil, Registerfil::MaxPoster);
        QVERIFY(lager);
        QTemporaryDir tmp;
        const QString sökväg = tmp.filePath(QStringLiteral("sida.html"));
        HTMLSida::Format f;
        f.titel = s("Bytes");
        HTMLSida::Sidskrivare sida(sökväg, f);
        std::array<QByteArrayView, AntalFält> fält;
        // Checks first that every record really is kept as bytes. If one were not, ur() would hand
        // it over as texts, and the comparison could succeed without trying the byte path.
        for (int i = 0; i < lager->antal(); ++i)
            QVERIFY(lager->bytes(i, fält));
        sida.läggTillPoster(lager->antal(), ur(*lager), 1, lager->antal(), {});
        QVERIFY(sida.slutför());
        QFile in(sökväg);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The expected page is made from the original texts and not from the store, so it also
        // shows that nothing changed on the way through the file format.
        QCOMPARE(in.readAll(), HTMLSida::filbytes(HTMLSida::sida(poster, f)));
    }

    // Made in rounds on several threads, from a store where most records are
    // bytes and some texts, the page has the same bytes as made in one go.
    void sida_i_varv_pa_flera_tradar() {
        const std::vector<Post> poster = blandadePoster();
        Postlager lager;
        for (size_t i = 0; i < poster.size(); ++i) {
            // Each record needs its slot before it can be set, so the two calls come in pairs and
            // the slot number follows i.
            lager.läggTill();
            lager.sätt(int(i), poster[i]);
        }
        // Both kinds must occur for the test to mean anything. Records whose number divides by 5
        // or 7 hold a character the code page lacks: 600 + 429 - 86 = 943 of the 3000, which is
        // well under half.
        int somText = 0;
        for (int i = 0; i < lager.antal(); ++i)
            somText += lager.bytes(i, 0) ? 0 : 1;
        QVERIFY(somText > 0 && somText < lager.antal() / 2);
        QTemporaryDir tmp;
        const QString sökväg = tmp.filePath(QStringLiteral("sida.html"));
        HTMLSida::Format f;
        f.titel = s("Varv");
        HTMLSida::Sidskrivare sida(sökväg, f);
        QList<int> framsteg;
        // Four threads and 700 records to a round. The progress function is given the total done
        // so far and not the size of the round: four full rounds reach 2800 and the last 200
        // records reach 3000.
        sida.läggTillPoster(lager.antal(), ur(lager), 4, 700, [&framsteg](int klara) { framsteg << klara; });
        QCOMPARE(framsteg, (QList<int>{700, 1400, 2100, 2800, 3000}));
        QVERIFY(sida.slutför());
        QFile in(sökväg);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), HTMLSida::filbytes(HTMLSida::sida(poster, f)));
    }

    void strommad_sida_utan_mapp() {
        QTemporaryDir tmp;
        const QString sökväg = tmp.filePath(QStringLiteral("saknas/sida.html"));
        HTMLSida::Sidskrivare sida(sökväg, HTMLSida::Format{});
        const std::vector<Post> en = {post({s("A")})};
        // Adding records to a page that cannot be written gives no error here. The failure is told
        // by slutför(), which returns false and fills in the reason.
        sida.läggTillPoster(1, somTexter(en), 1, 1, {});
        QString fel;
        QVERIFY(!sida.slutför(&fel));
        QVERIFY(!fel.isEmpty());
        QVERIFY(!QFile::exists(sökväg));
        // The folder must be quite empty afterwards: the writer neither creates the missing folder
        // nor leaves a half-written or temporary file behind.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void sokvag_data() {
        QTest::addColumn<QString>("mapp");
        QTest::addColumn<QString>("namn");
        QTest::addColumn<QString>("väntad");
        const QString sep = QDir::separator();
        QTest::newRow("vanlig") << s("/hem/sidor") << s("kontakter") << s("/hem/sidor") + sep + s("kontakter.html");
        // The ending is added whatever the name already has, so "a.html" becomes "a.html.html". In
        // the same way a separator is always put in, which doubles one that the folder already
        // ends with.
        QTest::newRow("redan .html") << s("m") << s("a.html") << s("m") + sep + s("a.html.html");
        QTest::newRow("avslutande avskiljare") << (s("m") + sep) << s("a") << s("m") + sep + sep + s("a.html");
        QTest::newRow("blanksteg kvar") << s(" m ") << s(" a ") << s(" m ") + sep + s(" a .html");
    }
    void sokvag() {
        QFETCH(QString, mapp);
        QFETCH(QString, namn);
        QFETCH(QString, väntad);
        QCOMPARE(HTMLSida::sökväg(mapp, namn), väntad);
    }

    // The page writer hands on the writer's reason for the user.
    void skrivfelorsak() {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QString fel;
        HTMLSida::Sidskrivare saknas(tmp.filePath(s("saknas/a.html")), HTMLSida::Format{});
        // No records are added: slutför() alone is enough to get the reason.
        QVERIFY(!saknas.slutför(&fel));
        QCOMPARE(fel, s("Mappen finns inte."));
        // A folder takes the name the page should have, so the path exists but cannot become a
        // file. The same text variable is used again, so the second reason must replace the first.
        QVERIFY(QDir(tmp.path()).mkdir(s("a.html")));
        HTMLSida::Sidskrivare mapp(tmp.filePath(s("a.html")), HTMLSida::Format{});
        QVERIFY(!mapp.slutför(&fel));
        QCOMPARE(fel, s("Det finns en mapp med samma namn."));
    }
};

// Runs with a QCoreApplication only, so these tests need no display but can use no widgets either.
// The moc file is included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestHtmlSida)
#include "test_htmlsida.moc"
