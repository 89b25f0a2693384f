// Telephone numbers as libphonenumber reads them: E.164, Swedish by default,
// and nothing for a text that is no possible number; the digits the main
// list's filter and the duplicate finder compare, by one rule.
#include "dubbletter/core/matchning.h"
#include "search/core/filtrering.h"
#include "telefon/core/telefonsiffror.h"
#include "telefon/telefon.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestTelefon : public QObject {
    Q_OBJECT

private slots:
    void e164_data() {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("väntat"); // empty: no number
        QTest::newRow("mobil med streck och blanka")
            << QStringLiteral("070-123 45 67") << QStringLiteral("+46701234567");
        QTest::newRow("Stockholm") << QStringLiteral("08-123 456 78") << QStringLiteral("+46812345678");
        QTest::newRow("blanka runt om") << QStringLiteral("  0701234567 ") << QStringLiteral("+46701234567");
        QTest::newRow("plus och landsnummer") << QStringLiteral("+46 70 123 45 67") << QStringLiteral("+46701234567");
        // The zero in parentheses is dialled only within the country, so it is dropped after +46:
        // 46, then 70 and the rest.
        QTest::newRow("nolla inom parentes") << QStringLiteral("+46 (0)70-123 45 67") << QStringLiteral("+46701234567");
        QTest::newRow("00 före landsnumret") << QStringLiteral("0046 70 123 45 67") << QStringLiteral("+46701234567");
        QTest::newRow("norskt") << QStringLiteral("+47 22 22 22 22") << QStringLiteral("+4722222222");
        QTest::newRow("för kort") << QStringLiteral("12") << QString();
        QTest::newRow("bokstäver") << QStringLiteral("ring Eva") << QString();
        // An extension makes the whole text no number. It is not cut off to leave the number
        // before it, which would lose part of what the user wrote.
        QTest::newRow("anknytning i ord") << QStringLiteral("070-123 45 67 ankn 12") << QString();
        QTest::newRow("bokstäver som knappar") << QStringLiteral("070-CALL-ME") << QString();
        QTest::newRow("anknytning med x") << QStringLiteral("08-123 456 78 x12") << QString();
        QTest::newRow("tomt fält") << QStringLiteral("-") << QString();
        QTest::newRow("tomt") << QString() << QString();
    }

    void e164() {
        QFETCH(QString, nummer);
        QFETCH(QString, väntat);
        const auto e = Telefon::e164(nummer);
        // No value becomes a null QString here, which equals the empty expected text.
        QCOMPARE(e.value_or(QString()), väntat);
        const auto länk = Telefon::telLänk(nummer);
        // The link exists exactly when the number does, so a caller can rely on either one to tell
        // whether the text can be dialled.
        QCOMPARE(länk.has_value(), !väntat.isEmpty());
        if (länk)
            QCOMPARE(länk->toString(QUrl::FullyEncoded), QStringLiteral("tel:") + väntat);
    }

    // Only a number of the country's plan is valid: a possible one that is
    // not has an E.164 form, but no valid one.
    void giltig_e164_data() {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("väntat"); // empty: not valid
        QTest::newRow("mobil") << QStringLiteral("070-123 45 67") << QStringLiteral("+46701234567");
        QTest::newRow("Stockholm") << QStringLiteral("08-123 456 78") << QStringLiteral("+46812345678");
        QTest::newRow("norskt") << QStringLiteral("+47 22 33 44 55") << QStringLiteral("+4722334455");
        QTest::newRow("för kort för riktnumret") << QStringLiteral("0701-23") << QString();
        QTest::newRow("bokstäver") << QStringLiteral("ring Eva") << QString();
    }
    void giltig_e164() {
        QFETCH(QString, nummer);
        QFETCH(QString, väntat);
        QCOMPARE(Telefon::giltigE164(nummer).value_or(QString()), väntat);
        if (väntat.isEmpty() && nummer.front().isDigit())
            QVERIFY(Telefon::e164(nummer)); // possible, so e164 alone would have made a URI of it
    }

    // One number as the filter and the duplicate finder both read it: the
    // rule alone (Telefonsiffror::avNummer, which the core falls back on),
    // through libphonenumber (Telefon::inrikesSiffror, the reader the
    // windows hand in), the filter's digits with and without the library,
    // and the duplicate finder's key. regel: the rule's reading where it
    // differs from the library's (the library knows other countries' trunk
    // prefixes and reads a 46 without its +); "-": the library reads none.
    void ett_nummer_en_regel_data() {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("väntat");
        QTest::addColumn<QString>("regel"); // empty: as väntat
        QTest::newRow("nationellt") << u"070-123 45 67"_s << u"0701234567"_s << QString();
        QTest::newRow("+46 (0)") << u"+46 (0)70-123 45 67"_s << u"0701234567"_s << QString();
        QTest::newRow("+46 och nolla") << u"+46 070 123 45 67"_s << u"0701234567"_s << QString();
        QTest::newRow("0046") << u"0046701234567"_s << u"0701234567"_s << QString();
        QTest::newRow("+46 70 100 10 20") << u"+46 70 100 10 20"_s << u"0701001020"_s << QString();
        QTest::newRow("parentes om riktnumret") << u"(08) 123 456 78"_s << u"0812345678"_s << QString();
        QTest::newRow("norskt") << u"+47 22 33 44 55"_s << u"004722334455"_s << QString();
        QTest::newRow("00 till Norge") << u"0047 22 33 44 55"_s << u"004722334455"_s << QString();
        QTest::newRow("engelskt med (0)") << u"+44 (0)20 7946 0958"_s << u"00442079460958"_s << u"004402079460958"_s;
        QTest::newRow("italiensk nolla") << u"+39 06 1234 5678"_s << u"00390612345678"_s << QString();
        QTest::newRow("46 utan plus") << u"46 70 123 45 67"_s << u"0701234567"_s << u"46701234567"_s;
        QTest::newRow("för långt") << u"+47 22 33 44 55 66 77 88 99"_s << u"-"_s << u"00472233445566778899"_s;
    }
    void ett_nummer_en_regel() {
        QFETCH(QString, nummer);
        QFETCH(QString, väntat);
        QFETCH(QString, regel);
        const Telefonsiffror::Läsare bibliotek = &Telefon::inrikesSiffror;
        const auto lib = Telefon::inrikesSiffror(nummer);
        QCOMPARE(lib ? QString::fromStdString(*lib) : u"-"_s, väntat);
        const QString läst = väntat == u"-" ? regel : väntat;
        const QString utan = regel.isEmpty() ? väntat : regel;
        QCOMPARE(QString::fromStdString(Telefonsiffror::avNummer(nummer)), utan);
        QCOMPARE(QString::fromStdString(Telefonsiffror::avNummer(nummer, bibliotek)), läst);
        QCOMPARE(QString::fromStdString(Sokning::telefonsiffror(QStringView(nummer))), utan);
        QCOMPARE(QString::fromStdString(Sokning::telefonsiffror(QByteArrayView(nummer.toLatin1()))), utan);
        QCOMPARE(QString::fromStdString(Sokning::telefonsiffror(QStringView(nummer), bibliotek)), läst);
        QCOMPARE(Matchning::telefonnyckel(nummer), utan);
        QCOMPARE(Matchning::telefonnyckel(nummer, bibliotek), läst);
    }

    // A number in the plain national way is not parsed, here or in the
    // filter; its digits as written are what the library reads, or the
    // library finds no number in it and the filter reads the same digits.
    void nationella_som_biblioteket() {
        // The fixed texts cover dots, spaces between single digits, a number that is too short and
        // one that is too long.
        QStringList nummer{QStringLiteral("070-123 45 67"),
                           QStringLiteral("08-12 34 56"),
                           QStringLiteral("0771-11 22 33"),
                           QStringLiteral("020.12.34.56"),
                           QStringLiteral("0 8 1 2"),
                           QStringLiteral("012"),
                           QStringLiteral("031-123 45 67 89 12 34 56")};
        // The numbers are computed, not random, so a failure can be repeated. The part after the
        // zero runs from 10 to 999 and differs in each round: i = 1 gives 047-7919.
        for (int i = 0; i < 200; ++i)
            nummer << QStringLiteral("0%1-%2").arg(10 + (i * 37) % 990).arg((i * 7919) % 10000000);
        for (const QString &n : nummer) {
            const auto e = Telefon::e164(n);
            QString siffror = n;
            siffror.removeIf([](QChar c) { return !c.isDigit(); });
            // Taking off the three characters of +46 and putting a zero in front gives the
            // national form: +46701234567 becomes 0701234567. Without a library answer, the digits
            // as written are expected.
            const QString väntat = e ? QStringLiteral("0") + e->mid(3) : siffror;
            QVERIFY(e ? e->startsWith(QStringLiteral("+46")) : true);
            const auto s = Telefon::inrikesSiffror(n);
            // A value is required even where e164 finds no number, as it may for 012, since text
            // in the national form is taken as it stands.
            QVERIFY2(s, qPrintable(n));
            QCOMPARE(QString::fromStdString(*s), väntat);
            // The filter reads such a number without the library, alike.
            QCOMPARE(QString::fromStdString(Sokning::telefonsiffror(QStringView(n))), väntat);
        }
    }
};

QTEST_GUILESS_MAIN(TestTelefon)
#include "test_telefon.moc"
