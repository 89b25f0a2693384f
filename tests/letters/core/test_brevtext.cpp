// The letter template's bytes and the addresses handed to the desktop.
#include "letters/core/adresser.h"
#include "letters/core/brevtext.h"
#include "testmiljo.h"

#include <QtTest>

namespace {

// 22 lines, each with CR LF.
QByteArray rader(const QList<QByteArray> &r) {
    // CR LF is added after each line, the last one included, so a list of 22 entries gives exactly
    // 22 line ends and the expected text finishes with one.
    QByteArray ut;
    for (const QByteArray &rad : r)
        ut += rad + "\r\n";
    return ut;
}

// Indent of the date line, which is these 15 spaces, then the sender's town, a space and the date.
const QByteArray femton(15, ' ');

} // namespace

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a test, except those ending in _data. A _data slot runs before
// its namesake and fills a table, and the test then runs once per row. QFETCH finds a column by
// name and type, so a column renamed in one must be renamed in the other.
class TestBrevtext : public QObject {
    Q_OBJECT

private slots:
    void mallbytes_data() {
        // Five boxes for the receiver, then the same five for the sender: first name, surname,
        // street, town, postal code. The letter prints postal code before town, so boxes "Malmö",
        // "211 22" come out as "211 22 Malmö".
        QTest::addColumn<QStringList>("rutor"); // the ten boxes, receiver first
        QTest::addColumn<QByteArray>("väntat");

        // Expected bytes are one per letter, such as C5 for Å, not UTF-8. The literal is split
        // after \xD6 because a hex escape takes every hex digit that follows, and the b and e of
        // "berg" would be read as part of it.
        QTest::newRow("alla rutor, nationella bokstäver")
            << QStringList{QStringLiteral("Åsa"),   QStringLiteral("Öberg"),   QStringLiteral("Storgatan 1"),
                           QStringLiteral("Malmö"), QStringLiteral("211 22"),  QStringLiteral("Per"),
                           QStringLiteral("Ek"),    QStringLiteral("Vägen 2"), QStringLiteral("Lund"),
                           QStringLiteral("222 33")}
            << rader({"\xC5sa \xD6"
                      "berg",
                      "Storgatan 1",
                      "211 22 Malm\xF6",
                      "",
                      femton + "Lund 2026-12-22",
                      "",
                      "",
                      "Hej \xC5sa!",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "Med v\xE4nlig h\xE4lsning",
                      "",
                      "",
                      "Per Ek",
                      "V\xE4gen 2",
                      "222 33 Lund"});

        // Empty boxes drop no lines and no separators. The date line keeps the space after the
        // missing town, and the sender's name and postal lines shrink to a single space, so the
        // letter still has 22 lines. A dash is ordinary text.
        QTest::newRow("tom avsändare, streck som ort")
            << QStringList{QStringLiteral("Bo"),
                           QStringLiteral("Al"),
                           QStringLiteral("-"),
                           QStringLiteral("-"),
                           QStringLiteral("-"),
                           {},
                           {},
                           {},
                           {},
                           {}}
            << rader({"Bo Al", "-", "- -", "", femton + " 2026-12-22",      "", "", "Hej Bo!", "", "", "", "",
                      "",      "",  "",    "", "Med v\xE4nlig h\xE4lsning", "", "", " ",       "", " "});

        // Nothing is trimmed or quoted: " A " plus the separating space gives two spaces before
        // "B", and the greeting becomes "Hej  A !". The euro sign must be byte 80, which holds in
        // Windows-1252 but not in Latin-1.
        QTest::newRow("blanka och citattecken oförändrade")
            << QStringList{QStringLiteral(" A "), QStringLiteral("\"B\""), QStringLiteral("c/o X"), QStringLiteral("Y"),
                           QStringLiteral("1"),   QStringLiteral("é"),     QStringLiteral("ü"),     QStringLiteral("€"),
                           QStringLiteral("Z"),   QStringLiteral("9")}
            << rader({" A  \"B\"",
                      "c/o X",
                      "1 Y",
                      "",
                      femton + "Z 2026-12-22",
                      "",
                      "",
                      "Hej  A !",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "Med v\xE4nlig h\xE4lsning",
                      "",
                      "",
                      "\xE9 \xFC",
                      "\x80",
                      "9 Z"});
    }

    void mallbytes() {
        QFETCH(QStringList, rutor);
        QFETCH(QByteArray, väntat);
        // The boxes are matched to the struct's fields by position, so the order of the fields in
        // Brevfält is part of what this test relies on. Each row must supply ten strings, since
        // the indexes run to 9.
        const Brevfält f{rutor[0], rutor[1], rutor[2], rutor[3], rutor[4],
                         rutor[5], rutor[6], rutor[7], rutor[8], rutor[9]};
        const auto bytes = Brevmallbytes(f, QStringLiteral("2026-12-22"));
        // QVERIFY leaves the test function on failure, so the result is not dereferenced below
        // when it is empty.
        QVERIFY(bytes.has_value());
        QCOMPARE(*bytes, väntat);
        // Counted apart from the comparison, so a row whose expected list has the wrong number of
        // lines fails as well.
        QCOMPARE(bytes->count("\r\n"), 22);
    }

    // Omega has no byte in the letter's character table. The whole result must then be empty,
    // rather than a letter with a substitute character, and one such character in a single field
    // is enough.
    void mall_med_tecken_utanfor_teckentabellen() {
        Brevfält f;
        f.FörnamnAv = QStringLiteral("Ωmega");
        QVERIFY(!Brevmallbytes(f, QStringLiteral("2026-12-22")).has_value());
    }

    // The suffix decides, in either letter case. "batman" begins with the same letters but has no
    // .bat suffix, so it doesn't count.
    void kommandofil() {
        QVERIFY(ärKommandofil(QStringLiteral("C:\\x\\skriv.bat")));
        QVERIFY(ärKommandofil(QStringLiteral("C:\\x\\SKRIV.CMD")));
        QVERIFY(!ärKommandofil(QStringLiteral("C:\\Windows\\Notepad.exe")));
        QVERIFY(!ärKommandofil(QStringLiteral("/usr/bin/batman")));
    }

    void brevprogramord_data() {
        QTest::addColumn<QString>("installning");
        QTest::addColumn<QStringList>("ord"); // {"!"}: cannot be split
        // Builds the expected word list from UTF-8 literals. An empty literal stays in the list as
        // an empty word, which the row for empty quotes depends on.
        const auto l = [](std::initializer_list<const char *> ord) {
            QStringList ut;
            for (const char *o : ord)
                ut << QString::fromUtf8(o);
            return ut;
        };
        QTest::newRow("program") << u"/usr/bin/gedit"_s << l({"/usr/bin/gedit"});
        QTest::newRow("med flaggor") << u"brevprog -x --ny"_s << l({"brevprog", "-x", "--ny"});
        QTest::newRow("flera blanka och tabb") << u"  a \t  b  "_s << l({"a", "b"});
        QTest::newRow("citerad sökväg med blanka")
            << u"\"/opt/mitt program/skriv\" -n"_s << l({"/opt/mitt program/skriv", "-n"});
        // Quotes may open inside a word. They are removed and the blank between them doesn't
        // split, so the result is one word.
        QTest::newRow("citat mitt i ordet") << u"--titel=\"Mitt brev\""_s << l({"--titel=Mitt brev"});
        QTest::newRow("tomt citat är ett ord") << u"prog \"\""_s << l({"prog", ""});
        // Inside quotes a backslash is dropped before a quote, backslash, dollar sign or backtick,
        // but kept before other characters such as x. The setting "a\"b\\c\$d\`e\x" therefore
        // becomes a"b\c$d`e\x.
        QTest::newRow("escape i citat") << u"prog \"a\\\"b\\\\c\\$d\\`e\\x\""_s << l({"prog", "a\"b\\c$d`e\\x"});
        // Outside quotes a backslash is plain text, so a Windows path needs no doubling.
        QTest::newRow("Windows-sökväg utan citat") << u"C:\\Windows\\Notepad.exe"_s << l({"C:\\Windows\\Notepad.exe"});
        // No shell takes part: semicolon, tilde, $(x) and the pipe come out as ordinary words,
        // split only at blanks.
        QTest::newRow("skal-tecken är text")
            << u"prog ; rm -rf ~ $(x) | y"_s << l({"prog", ";", "rm", "-rf", "~", "$(x)", "|", "y"});
        // An unclosed quote gives no result at all, not the words found so far. The same goes for
        // a setting that is empty or only blanks.
        QTest::newRow("öppet citat") << u"\"/opt/prog -x"_s << l({"!"});
        QTest::newRow("tomt") << QString() << l({"!"});
        QTest::newRow("bara blanka") << u"   "_s << l({"!"});
    }

    void brevprogramord() {
        QFETCH(QString, installning);
        QFETCH(QStringList, ord);
        const std::optional<QStringList> svar = Brevprogramord(installning);
        // The single word "!" marks rows where no result is expected, so a setting that really
        // splits into just "!" can't be tested here. In the other rows "(inget)" stands in for a
        // missing result, which makes the comparison fail with a readable value.
        if (ord == QStringList{QStringLiteral("!")})
            QVERIFY(!svar.has_value());
        else
            QCOMPARE(svar.value_or(QStringList{QStringLiteral("(inget)")}), ord);
    }

    // The stored text becomes the path of a mailto URL. The at sign and plus stay as they are,
    // while characters that could start a query, a fragment, another recipient or a new line are
    // percent-encoded.
    void mailadress_data() {
        QTest::addColumn<QString>("adress");
        QTest::addColumn<QString>("väntat");
        QTest::newRow("vanlig") << QStringLiteral("anna.ek@example.se") << QStringLiteral("mailto:anna.ek@example.se");
        QTest::newRow("plus") << QStringLiteral("a+b@example.se") << QStringLiteral("mailto:a+b@example.se");
        QTest::newRow("tom") << QString() << QStringLiteral("mailto:");
        QTest::newRow("platshållaren") << QStringLiteral("Adress") << QStringLiteral("mailto:Adress");
        // Blanks are encoded, not trimmed, because the test also demands the stored text back
        // unchanged.
        QTest::newRow("blanka kvar") << QStringLiteral("  a@b.se ") << QStringLiteral("mailto:%20%20a@b.se%20");
        QTest::newRow("fråga och bilaga") << QStringLiteral("?subject=x&attach=/etc/passwd")
                                          << QStringLiteral("mailto:%3Fsubject%3Dx%26attach%3D%2Fetc%2Fpasswd");
        QTest::newRow("adress och fråga") << QStringLiteral("a@b.se?cc=c@d.se&body=hej")
                                          << QStringLiteral("mailto:a@b.se%3Fcc%3Dc@d.se%26body%3Dhej");
        QTest::newRow("flera mottagare") << QStringLiteral("a@b.se,c@d.se") << QStringLiteral("mailto:a@b.se%2Cc@d.se");
        // The percent sign is itself encoded, so "%41" becomes "%2541" and decodes to "%41" again,
        // not to "A".
        QTest::newRow("fragment och procent") << QStringLiteral("a#b%41") << QStringLiteral("mailto:a%23b%2541");
        QTest::newRow("radbrytning") << QStringLiteral("a@b.se\r\nBcc: x@y")
                                     << QStringLiteral("mailto:a@b.se%0D%0ABcc%3A%20x@y");
        QTest::newRow("nationella") << QStringLiteral("åsa@ö.se") << QStringLiteral("mailto:%C3%A5sa@%C3%B6.se");
    }

    void mailadress() {
        QFETCH(QString, adress);
        QFETCH(QString, väntat);
        const QUrl url = Mailadress(adress);
        QCOMPARE(url.toString(QUrl::FullyEncoded), väntat);
        // Whatever the address contains, it must all end up in the path. A question mark or hash
        // left unencoded would move the rest into the query or fragment.
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        // The mail program gets the address back exactly as stored.
        QCOMPARE(url.path(QUrl::FullyDecoded), adress);
    }

    // Only http and https addresses with a host are accepted. Text without a scheme gets https in
    // front, and surrounding blanks are removed first.
    void hemsida_data() {
        QTest::addColumn<QString>("hemsida");
        QTest::addColumn<QString>("väntat"); // empty: not opened
        QTest::newRow("https") << QStringLiteral("https://example.se/sida?a=1#b")
                               << QStringLiteral("https://example.se/sida?a=1#b");
        QTest::newRow("http") << QStringLiteral("http://example.se") << QStringLiteral("http://example.se");
        QTest::newRow("versaler") << QStringLiteral("HTTP://EXAMPLE.SE") << QStringLiteral("http://example.se");
        QTest::newRow("blank i sökvägen")
            << QStringLiteral("https://example.se/a b") << QStringLiteral("https://example.se/a%20b");
        QTest::newRow("utan schema") << QStringLiteral("www.example.se") << QStringLiteral("https://www.example.se");
        // By URL syntax "example.se:" could be read as a scheme, as dots are allowed there. It
        // must be taken as host and port instead.
        QTest::newRow("utan schema med port")
            << QStringLiteral("example.se:8080/x") << QStringLiteral("https://example.se:8080/x");
        QTest::newRow("blanka runt") << QStringLiteral("  www.example.se ") << QStringLiteral("https://www.example.se");
        QTest::newRow("tom") << QString() << QString();
        QTest::newRow("bara blanka") << QStringLiteral("   ") << QString();
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QString();
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString();
        QTest::newRow("smb") << QStringLiteral("smb://host/share") << QString();
        QTest::newRow("ftp") << QStringLiteral("ftp://example.se") << QString();
        QTest::newRow("mailto") << QStringLiteral("mailto:a@b.se") << QString();
        QTest::newRow("lokal sökväg") << QStringLiteral("/usr/bin/xterm") << QString();
        QTest::newRow("windowssökväg") << QStringLiteral("C:\\Windows\\system32\\cmd.exe") << QString();
        QTest::newRow("unc") << QStringLiteral("\\\\host\\share") << QString();
        // The scheme is accepted but a single slash leaves the URL without a host, so it is
        // refused.
        QTest::newRow("http utan värd") << QStringLiteral("http:/etc/passwd") << QString();
        QTest::newRow("schemarelativ") << QStringLiteral("//host/share") << QString();
    }

    void hemsida() {
        QFETCH(QString, hemsida);
        QFETCH(QString, väntat);
        const auto url = Hemsideadress(hemsida);
        if (väntat.isEmpty()) {
            // The conditional builds the failure text only from a URL that exists, as a correct
            // refusal has nothing to dereference.
            QVERIFY2(!url.has_value(), qPrintable(url ? url->toString() : QString()));
            return;
        }
        QVERIFY(url.has_value());
        QCOMPARE(url->toString(QUrl::FullyEncoded), väntat);
    }

    // A file that really exists must not change the answer, whether given as a plain path or as a
    // file URL. It is therefore created first, in a directory that is removed when the test ends.
    void hemsida_befintlig_lokal_fil() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(QStringLiteral("sida.html"));
        QVERIFY(Testmiljo::skriv(fil, {}));
        QVERIFY(!Hemsideadress(fil).has_value());
        QVERIFY(!Hemsideadress(QUrl::fromLocalFile(fil).toString()).has_value());
    }
};

// Supplies main for the test program. The moc output is included after it because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_MAIN(TestBrevtext)
#include "test_brevtext.moc"
