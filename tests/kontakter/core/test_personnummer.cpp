// Reading identity numbers: every written form, the century, the check digit.
#include "kontakter/core/personnummer.h"

#include <QtTest>

using Personnummer::Status;

// Qt's data tables hold values by metatype, so Status must be declared before addColumn and QFETCH
// use it. The macro specialises a Qt template and therefore stands at global scope, with the full
// name.
Q_DECLARE_METATYPE(Personnummer::Status)

class TestPersonnummer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before tolka() and then calls tolka() once per row. The column names and
    // types here must match the QFETCH lines there, and newRow must stream its values in this
    // column order.
    void tolka_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QDate>("född"); // checked where the date could be read
        QTest::addColumn<bool>("samordning");

        // A default QDate is invalid, which tolka() takes to mean that no birth date may come back
        // at all.
        const QDate ingen;
        // clang-format off
        struct Fall { const char *namn; const char16_t *text; Status status; QDate född; bool samordning; };
        // The dates follow from the fixed today in tolka(), 25 December 2026. Ten digits take the
        // latest century that is not in the future, so 261225 is 2026 but 261226 is 1926; a plus
        // goes back one hundred years more, 811218+ giving 1881. Twelve digits state their
        // century, so 2099 is an error instead of being moved. A coordination number adds 60 to
        // the day: 72 is the 12th, while 92 would be the 32nd. Month 13 has a wrong check digit
        // too, yet reports FelDatum: the date is judged first.
        const Fall fall[] = {
            {"tio siffror med streck",      u"811218-9876",    Status::Giltigt, {1981, 12, 18}, false},
            {"tio siffror utan streck",     u"8112189876",     Status::Giltigt, {1981, 12, 18}, false},
            {"tolv siffror med streck",     u"19811218-9876",  Status::Giltigt, {1981, 12, 18}, false},
            {"tolv siffror utan streck",    u"198112189876",   Status::Giltigt, {1981, 12, 18}, false},
            {"blanksteg runt om",           u"  811218-9876 ", Status::Giltigt, {1981, 12, 18}, false},
            {"blanksteg i strecks ställe",  u"811218 9876",    Status::Giltigt, {1981, 12, 18}, false},
            {"tankstreck",                  u"811218\u20139876", Status::Giltigt, {1981, 12, 18}, false},
            {"plus: hundra år eller mer",   u"811218+9876",    Status::Giltigt, {1881, 12, 18}, false},
            {"2000-talet",                  u"121212-1212",    Status::Giltigt, {2012, 12, 12}, false},
            {"plus på 2000-talets siffror", u"121212+1212",    Status::Giltigt, {1912, 12, 12}, false},
            {"född i dag",                  u"261225-1237",    Status::Giltigt, {2026, 12, 25}, false},
            {"i morgon: förra seklet",      u"261226-1236",    Status::Giltigt, {1926, 12, 26}, false},
            {"29 februari skottår",         u"000229-1235",    Status::Giltigt, {2000, 2, 29}, false},
            {"samordningsnummer",           u"850172-1230",    Status::Giltigt, {1985, 1, 12}, true},
            {"fel kontrollsiffra",          u"811218-9875",    Status::FelKontrollsiffra, {1981, 12, 18}, false},
            {"fel kontrollsiffra, tolv",    u"198112189870",   Status::FelKontrollsiffra, {1981, 12, 18}, false},
            {"29 februari inget skottår",   u"190229-1234",    Status::FelDatum, ingen, false},
            {"månad 13",                    u"811318-9876",    Status::FelDatum, ingen, false},
            {"dag 0",                       u"811200-9876",    Status::FelDatum, ingen, false},
            {"dag 32 är ingen samordning",  u"811232-9876",    Status::FelDatum, ingen, false},
            {"samordning dag 92",           u"811292-9876",    Status::FelDatum, ingen, false},
            {"född i framtiden",            u"20991231-0000",  Status::FelDatum, ingen, false},
            {"streck på fel ställe",        u"8112-18-9876",   Status::FelForm, ingen, false},
            {"blanksteg i datumet",         u"81 1218-9876",   Status::FelForm, ingen, false},
            {"två streck",                  u"811218--9876",   Status::FelForm, ingen, false},
            {"för få siffror",              u"81121898",       Status::FelForm, ingen, false},
            {"elva siffror",                u"81121898761",    Status::FelForm, ingen, false},
            {"bokstäver",                   u"ÅÅMMDD-NNNN",    Status::FelForm, ingen, false},
            {"andra siffertecken",          u"\u0668\u0661\u0661\u0662\u0661\u0668-\u0669\u0668\u0667\u0666",
                                                               Status::FelForm, ingen, false},
            {"tomt",                        u"",               Status::Tomt, ingen, false},
            {"tomt fält",                   u"-",              Status::Tomt, ingen, false},
        };
        // clang-format on
        for (const Fall &f : fall)
            QTest::newRow(f.namn) << QString::fromUtf16(f.text) << f.status << f.född << f.samordning;
    }

    // A wrong check digit still gives the date: 811218-9875 is FelKontrollsiffra with 18 December
    // 1981. FelDatum, FelForm and Tomt must leave the date invalid and the coordination flag
    // false, so a caller never gets half a reading.
    void tolka() {
        QFETCH(QString, text);
        QFETCH(Status, status);
        QFETCH(QDate, född);
        QFETCH(bool, samordning);
        // Today is passed in, so the rows don't depend on the clock. Changing this date moves the
        // rows for today and tomorrow with it.
        const Personnummer::Tolkning t = Personnummer::tolka(text, QDate(2026, 12, 25));
        QCOMPARE(t.status, status);
        QCOMPARE(t.giltigt(), status == Status::Giltigt);
        if (född.isValid())
            QCOMPARE(t.födelsedag, född);
        else
            QVERIFY(!t.födelsedag.isValid());
        QCOMPARE(t.samordning, samordning);
    }

    // The century moves with today: the same number is a child one year and a
    // centenarian's number never.
    void sekletFoljerDagen() {
        // The status is dropped here; a failed reading would still show, since its invalid date
        // differs from the expected one.
        const auto född = [](const char16_t *text, QDate idag) {
            return Personnummer::tolka(QString::fromUtf16(text), idag).födelsedag;
        };
        // One day before the birthday 2026 would lie in the future, so the number falls back to
        // 1926. On the day itself, in the next line, it counts as born.
        QCOMPARE(född(u"261225-1237", QDate(2026, 12, 24)), QDate(1926, 12, 25));
        QCOMPARE(född(u"261225-1237", QDate(2026, 12, 25)), QDate(2026, 12, 25));
        // 1900 was no leap year.
        QCOMPARE(Personnummer::tolka(u"000229-1235", QDate(1999, 12, 31)).status, Status::FelDatum);
    }

    // The two faults a user can correct have a text each. A valid number and an empty field give
    // an empty string, so an optional field left blank shows no complaint.
    void anmarkningar() {
        QCOMPARE(Personnummer::anmärkning(Status::FelKontrollsiffra), QStringLiteral("Kontrollsiffran stämmer inte"));
        QCOMPARE(Personnummer::anmärkning(Status::FelDatum), QStringLiteral("Datumet finns inte"));
        QVERIFY(Personnummer::anmärkning(Status::Giltigt).isEmpty());
        QVERIFY(Personnummer::anmärkning(Status::Tomt).isEmpty());
    }
};

// The guiless main starts a QCoreApplication, so the test needs no display. The moc file comes
// after the class because Q_OBJECT is used in a .cpp file, and its code needs the full class
// definition.
QTEST_GUILESS_MAIN(TestPersonnummer)
#include "test_personnummer.moc"
