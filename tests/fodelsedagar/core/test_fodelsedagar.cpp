// Birthdays from identity numbers and imported notes: the window's lines and
// the iCalendar file, read back by a real calendar reader.
#include "fodelsedagar/core/fodelsedagar.h"
#include "testmiljo.h"
#include "testposter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Checks how a record yields a birthday, how birthdays become the lines for a window of days, and
// how they are written as an iCalendar file. Records are built with med, and the current date is
// passed in as Idag or another fixed date, so results do not depend on the day the tests run. The
// calendar is checked twice, first as raw bytes and then through a Python script that reads the
// file and answers in JSON. That second pass shows what the recurrence rules mean to a reader, not
// just how they are spelled.
QString s(const char16_t *t) { return QString::fromUtf16(t); }

// A "-" in pnr or not2 stands for an empty field, so a record given neither has no birthday.
Post med(const char16_t *efternamn, const char16_t *förnamn, const char16_t *pnr, const char16_t *not2 = u"-") {
    Post p = Testhjalp::post(s(efternamn), s(förnamn));
    p.Personnummer = s(pnr);
    p.Notering2 = s(not2);
    return p;
}

// Tuesday 25 December 2026; 2027 is no leap year, 2028 is.
const QDate Idag(2026, 12, 25);

} // namespace

class TestFodelsedagar : public QObject {
    Q_OBJECT

private slots:
    void fodelsedagFranPost_data() {
        QTest::addColumn<Post>("post");
        QTest::addColumn<QDate>("datum"); // invalid: no birthday
        // Compared only when a birthday is found, so its value means nothing in rows with an
        // invalid date.
        QTest::addColumn<bool>("årKänt");
        QTest::newRow("personnummer") << med(u"A", u"B", u"811218-9876") << QDate(1981, 12, 18) << true;
        // A coordination number has 60 added to the day: 72 - 60 gives 12 January.
        QTest::newRow("samordningsnummer") << med(u"A", u"B", u"850172-1230") << QDate(1985, 1, 12) << true;
        // The check digit for 811218-987 is 6: the weighted digits add up to 44, and 6 more
        // reaches 50. Ending in 5, the number is rejected.
        QTest::newRow("fel kontrollsiffra, ingen rad") << med(u"A", u"B", u"811218-9875") << QDate() << true;
        QTest::newRow("importerad rad") << med(u"A", u"B", u"-", u"E-mail 2: a@b.se; Födelsedag: 1990-03-04")
                                        << QDate(1990, 3, 4) << true;
        QTest::newRow("rad utan streck, med tid")
            << med(u"A", u"B", u"-", u"Födelsedag: 19900304T000000Z") << QDate(1990, 3, 4) << true;
        // With no year given, the date is held in 2000, a leap year, and the flag tells callers
        // not to count an age from it.
        QTest::newRow("rad utan år") << med(u"A", u"B", u"-", u"Födelsedag: --03-04") << QDate(2000, 3, 4) << false;
        QTest::newRow("personnumret går före raden")
            << med(u"A", u"B", u"811218-9876", u"Födelsedag: 1990-03-04") << QDate(1981, 12, 18) << true;
        // Together with the row before, this fixes the order: a valid number wins over the note,
        // and an invalid one falls back to it.
        QTest::newRow("ogiltigt personnummer, raden gäller")
            << med(u"A", u"B", u"811218-9875", u"Födelsedag: 1990-03-04") << QDate(1990, 3, 4) << true;
        QTest::newRow("ordet mitt i en rad räknas inte")
            << med(u"A", u"B", u"-", u"Ingen Födelsedag: 1990-03-04") << QDate() << true;
        QTest::newRow("datum som inte finns") << med(u"A", u"B", u"-", u"Födelsedag: 1990-02-30") << QDate() << true;
    }

    void fodelsedagFranPost() {
        QFETCH(Post, post);
        QFETCH(QDate, datum);
        QFETCH(bool, årKänt);
        // The result is an optional, and an invalid expected date stands for an empty one.
        const auto f = Fodelsedag::födelsedag(post, Idag);
        QCOMPARE(f.has_value(), datum.isValid());
        if (f) {
            QCOMPARE(f->datum, datum);
            QCOMPARE(f->årKänt, årKänt);
        }
    }

    // Today first and marked, tomorrow next, 29 February on the 28th in a
    // year without it, and nothing past the window.
    void kommandeDagar() {
        // The number beside each record is its slot, and the order here is deliberately not the
        // order of the birthdays.
        const std::vector<Fodelsedag::Postplats> p = {
            {0, med(u"Senare", u"Sara", u"850103-1234")},     // 9 days on
            {1, med(u"Svensson", u"Anna", u"19861225-1234")}, // today
            {2, med(u"Utan", u"Datum", u"-")},
            {3, med(u"Imorgon", u"Ivar", u"-", u"Födelsedag: --12-26")},
            {4, med(u"Skott", u"Sixten", u"000229-1235")},
            {5, med(u"Nyfödd", u"Nils", u"261225-1237")}, // born today: the first birthday is next year
        };

        // The first day counts, so 30 days from 25 December end on 23 January.
        auto rader = Fodelsedag::kommande(p, Idag, 30);
        QStringList texter;
        for (const auto &r : rader)
            texter << r.text;
        // Ages are those reached on the birthday: Sara, born 1985, turns 42 in January 2027.
        // Ivar's year is unknown, so his line has no age.
        QCOMPARE(texter, (QStringList{s(u"25 dec  Svensson Anna  fyller 40 i dag"), s(u"26 dec  Imorgon Ivar"),
                                      s(u"3 jan  Senare Sara  fyller 42")}));
        QVERIFY(rader[0].iDag());
        // The slot travels with the line: Anna comes first but keeps 1, and Ivar comes second with
        // 3.
        QCOMPARE(rader[0].plats, 1);
        QVERIFY(!rader[1].iDag());
        QCOMPARE(rader[1].plats, 3);

        // 28 February 2027: Sixten turns 27 on the day his birthday falls on.
        rader = Fodelsedag::kommande(p, QDate(2027, 2, 20), 10);
        QCOMPARE(rader.size(), size_t(1));
        QCOMPARE(rader[0].text, s(u"28 feb  Skott Sixten  fyller 27"));
        // Two days from 28 February 2028 include the 29th, so in a leap year the birthday stays on
        // its real date.
        rader = Fodelsedag::kommande(p, QDate(2028, 2, 28), 2);
        QCOMPARE(rader.size(), size_t(1));
        QCOMPARE(rader[0].text, s(u"29 feb  Skott Sixten  fyller 28"));

        // A window of one day is today alone.
        rader = Fodelsedag::kommande(p, Idag, 1);
        QCOMPARE(rader.size(), size_t(1));
        QCOMPARE(rader[0].plats, 1);
    }

    // A name's control characters never reach the calendar (RFC 5545 TEXT
    // has none): a tab or line break is a blank, any other is left out.
    void kalenderUtanStyrtecken() {
        const std::vector<Post> poster = {
            med(u"Ek\u0007\u007F", u"Bo\tLo\u001B\u0085", u"-", u"Födelsedag: 1990-05-06")};
        const QByteArray ics =
            Fodelsedag::kalender(poster, QDateTime(QDate(2026, 12, 25), QTime(23, 17, 44), Qt::UTC), Idag);
        // The line breaks on both sides make this match the whole line, so nothing may be left
        // over after the name.
        QVERIFY(ics.contains("\r\nSUMMARY:Födelsedag: Bo Lo Ek\r\n"));
        // The file's own CR and LF are control characters too and must go before the scan. The
        // copy is needed because replace changes the array it is called on.
        const QString text = QString::fromUtf8(QByteArray(ics).replace("\r\n", ""));
        for (QChar c : text)
            QVERIFY2(c.category() != QChar::Other_Control, qPrintable(QString::number(c.unicode(), 16)));
    }

    // The file as written, and as python3-icalendar reads it back.
    void kalenderLasesAvEnRiktigLasare() {
        const std::vector<Post> poster = {
            med(u"Svensson", u"Anna", u"19861225-1234"),
            med(u"Skott", u"Sixten", u"000229-1235"),
            med(u"Utan", u"Datum", u"-"),
            // A long name with commas and semicolons: escaped, and folded inside a letter's bytes never.
            med(u"Åkesson-Öhrström, Ärlig; Långnamn Långnamn Långnamn", u"Åsa", u"-", u"Födelsedag: --03-04"),
        };
        const QByteArray ics =
            Fodelsedag::kalender(poster, QDateTime(QDate(2026, 12, 25), QTime(23, 17, 44), Qt::UTC), Idag);
        QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
        // DTEND is the first day after the event, so a one-day event on the 25th ends on the 26th.
        QVERIFY(ics.contains("\r\nDTSTART;VALUE=DATE:19861225\r\nDTEND;VALUE=DATE:19861226\r\nRRULE:FREQ=YEARLY\r\n"));
        // BYMONTHDAY=-1 means the last day of February, giving the 28th in 2027 and the 29th in
        // 2028. A plain yearly rule from 29 February would skip years without that day.
        QVERIFY(ics.contains("\r\nDTSTART;VALUE=DATE:20000229\r\nDTEND;VALUE=DATE:20000301\r\n"
                             "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n"));
        // Four records but three events, since Utan Datum has no birthday.
        QCOMPARE(ics.count("BEGIN:VEVENT"), 3);

        QTemporaryDir mapp;
        const QString fil = mapp.filePath(s(u"födelsedagar.ics"));
        QVERIFY(Testmiljo::skriv(fil, ics));
        QProcess py;
        // The two years are those whose occurrences the script lists under "dagar", one ordinary
        // year and one leap year.
        py.start(s(u"/usr/bin/python3"), {QFINDTESTDATA("las_kalender.py"), fil, s(u"2027"), s(u"2028")});
        QVERIFY(py.waitForFinished(60000));
        // On failure the script's error output becomes the test's message.
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        const QJsonObject svar = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
        QCOMPARE(svar.value(s(u"fel")).toArray(), QJsonArray());
        QCOMPARE(svar.value(s(u"version")).toString(), s(u"2.0"));
        const QJsonArray h = svar.value(s(u"händelser")).toArray();
        QCOMPARE(h.size(), 3);
        const auto dagar = [&](int i) {
            QStringList ut;
            for (const QJsonValue &d : h[i].toObject().value(s(u"dagar")).toArray())
                ut << d.toString();
            return ut;
        };
        QCOMPARE(h[0].toObject().value(s(u"summary")).toString(), s(u"Födelsedag: Anna Svensson"));
        QCOMPARE(h[0].toObject().value(s(u"dtstart")).toString(), s(u"1986-12-25"));
        // The stamp is the time passed to kalender, read back as UTC.
        QCOMPARE(h[0].toObject().value(s(u"dtstamp")).toString(), s(u"2026-12-25T23:17:44+00:00"));
        QCOMPARE(dagar(0), (QStringList{s(u"2027-12-25"), s(u"2028-12-25")}));
        QCOMPARE(dagar(1), (QStringList{s(u"2027-02-28"), s(u"2028-02-29")}));
        // Commas, semicolons and folded lines must come back as the original name, with the first
        // name put first.
        QCOMPARE(h[2].toObject().value(s(u"summary")).toString(),
                 s(u"Födelsedag: Åsa Åkesson-Öhrström, Ärlig; Långnamn Långnamn Långnamn"));
        // Without a known year the series starts in 2026, the year of Idag, and not in the 2000
        // that födelsedag returns.
        QCOMPARE(h[2].toObject().value(s(u"dtstart")).toString(), s(u"2026-03-04"));
        QCOMPARE(dagar(2), (QStringList{s(u"2027-03-04"), s(u"2028-03-04")}));
        QSet<QString> uid;
        for (const QJsonValue &e : h)
            uid.insert(e.toObject().value(s(u"uid")).toString());
        QCOMPARE(uid.size(), 3);

        // The same register exported again gives the events the same UIDs.
        const QByteArray igen = Fodelsedag::kalender(poster, QDateTime(QDate(2027, 1, 2), QTime(8, 0), Qt::UTC), Idag);
        // Picks out the UID lines in file order. The second export has another time stamp, so
        // equal lists show that the UIDs do not depend on it.
        const auto uider = [](const QByteArray &b) {
            QList<QByteArray> ut;
            for (const QByteArray &r : b.split('\n'))
                if (r.startsWith("UID:"))
                    ut << r;
            return ut;
        };
        QCOMPARE(uider(igen), uider(ics));
    }
};

// No widgets are used here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestFodelsedagar)
#include "test_fodelsedagar.moc"
