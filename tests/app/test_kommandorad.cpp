// The command line: the options that answer without a window, the errors, and
// the register's name taken from the words as it always was.
#include "app/kommandorad.h"

#include <QtTest>

using Kommandorad::Åtgärd;

// Each test hands a word list to Kommandorad::tolka and compares the fields of the Tolkning that
// comes back: action, file name, record number, text and exit code. tabell and post are
// table-driven: Qt Test runs the slot with the same name and the ending _data first, then the test
// once for each row. The first word is the program's own name, as in argv, so every list gets one
// before it is parsed. The metatype declaration is what lets Åtgärd be a column type in those
// tables.
Q_DECLARE_METATYPE(Kommandorad::Åtgärd)

class TestKommandorad : public QObject {
    Q_OBJECT

private slots:
    // The column names must match the variables that tabell() fetches with QFETCH, and the order
    // of the columns must match the order in which rad streams its values.
    void tabell_data() {
        QTest::addColumn<QStringList>("argument");
        QTest::addColumn<Åtgärd>("åtgärd");
        QTest::addColumn<QString>("fil");
        QTest::addColumn<int>("slutkod");
        // The word list is taken by value, so the program name is put in front of the row's own
        // copy. A full path is used here, which also shows that the first word never ends up in
        // the file name.
        const auto rad = [](const char *namn, QStringList ord, Åtgärd å, const QString &fil, int kod) {
            ord.prepend(QStringLiteral("/usr/bin/vikanto7"));
            QTest::newRow(namn) << ord << å << fil << kod;
        };
        rad("inget argument", {}, Åtgärd::Starta, QString(), 0);
        // Blank words leave nothing once the joined name is trimmed, so this counts as no file.
        // QCOMPARE treats a null and an empty QString as equal.
        rad("bara blanksteg", {QStringLiteral("  "), QStringLiteral(" ")}, Åtgärd::Starta, QString(), 0);
        rad("--help", {QStringLiteral("--help")}, Åtgärd::Hjälp, QString(), 0);
        rad("-h", {QStringLiteral("-h")}, Åtgärd::Hjälp, QString(), 0);
        rad("--version", {QStringLiteral("--version")}, Åtgärd::Version, QString(), 0);
        rad("-v", {QStringLiteral("-v")}, Åtgärd::Version, QString(), 0);
        // The order on the line does not decide: -v comes first here and help still wins.
        rad("hjälp går före version", {QStringLiteral("-v"), QStringLiteral("--help")}, Åtgärd::Hjälp, QString(), 0);
        rad("okänd lång flagga", {QStringLiteral("--okänd")}, Åtgärd::Fel, QString(), 2);
        // A known option does not end the parsing. The -v has been accepted when --x turns the
        // whole line into an error.
        rad("okänd flagga efter en känd", {QStringLiteral("-v"), QStringLiteral("--x")}, Åtgärd::Fel, QString(), 2);
        // --version is known but takes no value, so the part after the equals sign makes it an
        // error with exit code 2.
        rad("värde till en flagga", {QStringLiteral("--version=2")}, Åtgärd::Fel, QString(), 2);
        rad("en fil", {QStringLiteral("/hem/åsa/vänner.rgr")}, Åtgärd::Starta, QStringLiteral("/hem/åsa/vänner.rgr"),
            0);
        rad("sökväg med blanksteg i ett ord", {QStringLiteral("/hem/Mina vänner.rgr")}, Åtgärd::Starta,
            QStringLiteral("/hem/Mina vänner.rgr"), 0);
        // An unquoted name that the shell split keeps its single blanks; the
        // words after the name are part of it, also when they look like options.
        rad("sökväg delad i ord", {QStringLiteral("Mina"), QStringLiteral("vänner.rgr")}, Åtgärd::Starta,
            QStringLiteral("Mina vänner.rgr"), 0);
        // Options are looked for only until the first word of the name. "Mina" has begun the name,
        // so the next word is joined to it with a blank.
        rad("flaggliknande ord efter namnet", {QStringLiteral("Mina"), QStringLiteral("--help.rgr")}, Åtgärd::Starta,
            QStringLiteral("Mina --help.rgr"), 0);
        rad("blanksteg runt namnet", {QStringLiteral(" a.rgr ")}, Åtgärd::Starta, QStringLiteral("a.rgr"), 0);
        // The shell removes its own quotes, so quotes that reach the program belong to the name
        // and are kept.
        rad("citattecken stannar", {QStringLiteral("\"a b.rgr\"")}, Åtgärd::Starta, QStringLiteral("\"a b.rgr\""), 0);
        // The first "--" ends the options and is dropped itself; what follows is the name even if
        // it looks like a long option.
        rad("-- före ett namn", {QStringLiteral("--"), QStringLiteral("--konstigt-namn.rgr")}, Åtgärd::Starta,
            QStringLiteral("--konstigt-namn.rgr"), 0);
        rad("-- före -h", {QStringLiteral("--"), QStringLiteral("-h")}, Åtgärd::Starta, QStringLiteral("-h"), 0);
        // Only the first "--" is a separator. The second comes after the name has begun and is
        // joined in like the other words, giving "a -- b".
        rad("ett andra -- hör till namnet",
            {QStringLiteral("--"), QStringLiteral("a"), QStringLiteral("--"), QStringLiteral("b")}, Åtgärd::Starta,
            QStringLiteral("a -- b"), 0);
        rad("bara --", {QStringLiteral("--")}, Åtgärd::Starta, QString(), 0);
        // An unknown short option is refused like a long one; a name that
        // begins with a dash goes after "--". A dash alone is a name.
        rad("okänd kort flagga", {QStringLiteral("-x")}, Åtgärd::Fel, QString(), 2);
        // Every letter after a single dash must be known: h is, x is not, so the help is not
        // shown.
        rad("okänd bokstav bland kända", {QStringLiteral("-hx")}, Åtgärd::Fel, QString(), 2);
        // Letters can share a dash: -vh means -v and -h, and help wins as it does for separate
        // words.
        rad("kända bokstäver tillsammans", {QStringLiteral("-vh")}, Åtgärd::Hjälp, QString(), 0);
        rad("namn med ett streck", {QStringLiteral("-x.rgr")}, Åtgärd::Fel, QString(), 2);
        rad("namn med ett streck efter --", {QStringLiteral("--"), QStringLiteral("-x.rgr")}, Åtgärd::Starta,
            QStringLiteral("-x.rgr"), 0);
        rad("bara ett streck", {QStringLiteral("-")}, Åtgärd::Starta, QStringLiteral("-"), 0);
        // Qt's own options are Qt's: passed over with their value, never the name.
        rad("Qt:s flagga med värde",
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("a.rgr")}, Åtgärd::Starta,
            QStringLiteral("a.rgr"), 0);
        // With an equals sign the value sits in the same word, and -reverse takes none, so both
        // are passed over and no name is left.
        rad("Qt:s flagga med =", {QStringLiteral("-style=fusion"), QStringLiteral("-reverse")}, Åtgärd::Starta,
            QString(), 0);
        // The session's value must be skipped with its option. Read as a name it would swallow the
        // -v after it, and the action would be Starta instead of Version.
        rad("sessionen", {QStringLiteral("-session"), QStringLiteral("10abc_123"), QStringLiteral("-v")},
            Åtgärd::Version, QString(), 0);
    }
    void tabell() {
        QFETCH(QStringList, argument);
        QFETCH(Åtgärd, åtgärd);
        QFETCH(QString, fil);
        QFETCH(int, slutkod);
        const Kommandorad::Tolkning svar = Kommandorad::tolka(argument);
        QCOMPARE(svar.åtgärd, åtgärd);
        QCOMPARE(svar.fil, fil);
        QCOMPARE(svar.slutkod, slutkod);
    }

    // --post N: the record to show; its number is the option's, never the
    // register's name, and a number out of range or missing is refused.
    void post_data() {
        QTest::addColumn<QStringList>("argument");
        QTest::addColumn<int>("post");
        QTest::addColumn<QString>("fil");
        QTest::addColumn<QString>("fel");
        // The start of the message for a value that is present but is not a number in the range. A
        // missing value has a text of its own, in the last row.
        const QString F = QStringLiteral("vikanto7: flaggan \"--post\" vill ha ett postnummer från 1 till 32768");
        QTest::newRow("värde som eget ord")
            << QStringList{QStringLiteral("--post"), QStringLiteral("7"), QStringLiteral("a b.rgr")} << 7 << "a b.rgr"
            << QString();
        // 32768 is the highest number accepted; the row "för stort" tries the next one, 32769.
        QTest::newRow("värde med =") << QStringList{QStringLiteral("--post=32768"), QStringLiteral("--"),
                                                    QStringLiteral("-x.rgr")}
                                     << 32768 << "-x.rgr" << QString();
        QTest::newRow("utan register") << QStringList{QStringLiteral("--post=1")} << 1 << QString() << QString();
        // A file name is given here, yet an empty one is expected: a refused line hands back
        // neither record nor file.
        QTest::newRow("noll") << QStringList{QStringLiteral("--post=0"), QStringLiteral("a.rgr")} << 0 << QString()
                              << F;
        QTest::newRow("för stort") << QStringList{QStringLiteral("--post"), QStringLiteral("32769")} << 0 << QString()
                                   << F;
        QTest::newRow("inget tal") << QStringList{QStringLiteral("--post=tre")} << 0 << QString() << F;
        QTest::newRow("värde saknas") << QStringList{QStringLiteral("--post")} << 0 << QString()
                                      << QStringLiteral("vikanto7: flaggan \"--post\" behöver ett postnummer");
    }
    void post() {
        QFETCH(QStringList, argument);
        QFETCH(int, post);
        QFETCH(QString, fil);
        QFETCH(QString, fel);
        argument.prepend(QStringLiteral("vikanto7"));
        const Kommandorad::Tolkning svar = Kommandorad::tolka(argument);
        // An empty fel column marks a row that should succeed, and both the action and the exit
        // code are derived from it.
        QCOMPARE(svar.åtgärd, fel.isEmpty() ? Åtgärd::Starta : Åtgärd::Fel);
        QCOMPARE(svar.post, post);
        QCOMPARE(svar.fil, fil);
        // Only the beginning is compared, since the usage follows the message. An empty fel
        // matches whatever the text is, so this line tests the error rows only.
        QVERIFY2(svar.text.startsWith(fel), qPrintable(svar.text));
        QCOMPARE(svar.slutkod, fel.isEmpty() ? 0 : 2);
    }

    void texterna() {
        QCOMPARE(Kommandorad::tolka({QStringLiteral("vikanto7"), QStringLiteral("-v")}).text,
                 QStringLiteral("Vikanto7 1.0.0\n"));

        const QString hjälp = Kommandorad::tolka({QStringLiteral("vikanto7"), QStringLiteral("--help")}).text;
        QVERIFY(hjälp.startsWith(QStringLiteral("Användning: vikanto7 [FLAGGA] [--] [REGISTER]\n")));
        // The last piece includes the line break and the blanks around it, because a bare "--"
        // would already be found inside "--help".
        for (const char *flagga : {"-h, --help", "-v, --version", "--post N", "\n  --  "})
            QVERIFY2(hjälp.contains(QString::fromUtf8(flagga)), flagga);
        QCOMPARE(hjälp, Kommandorad::hjälptext());

        // The error names the option, then the usage follows.
        const QString fel = Kommandorad::tolka({QStringLiteral("vikanto7"), QStringLiteral("--färg=röd")}).text;
        // Only the part before the equals sign is quoted: --färg=röd is reported as "--färg".
        QVERIFY2(fel.startsWith(QStringLiteral("vikanto7: okänd flagga \"--färg\"\n\nAnvändning: ")), qPrintable(fel));
        const QString kort = Kommandorad::tolka({QStringLiteral("vikanto7"), QStringLiteral("-x")}).text;
        QVERIFY2(kort.startsWith(QStringLiteral("vikanto7: okänd flagga \"-x\"\n\nAnvändning: ")), qPrintable(kort));
        // A known option given a value has its own message, apart from the one for unknown
        // options.
        const QString värde = Kommandorad::tolka({QStringLiteral("vikanto7"), QStringLiteral("--help=ja")}).text;
        QVERIFY2(värde.startsWith(QStringLiteral("vikanto7: flaggan \"--help\" tar inget värde\n")), qPrintable(värde));
    }
};

QTEST_GUILESS_MAIN(TestKommandorad)
#include "test_kommandorad.moc"
