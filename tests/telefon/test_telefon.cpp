// Telephone numbers as libphonenumber reads them: E.164, Swedish by default,
// and nothing for a text that is no possible number.
#include "telefon/telefon.h"

#include <QtTest>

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
        QTest::newRow("nolla inom parentes") << QStringLiteral("+46 (0)70-123 45 67") << QStringLiteral("+46701234567");
        QTest::newRow("00 före landsnumret") << QStringLiteral("0046 70 123 45 67") << QStringLiteral("+46701234567");
        QTest::newRow("norskt") << QStringLiteral("+47 22 22 22 22") << QStringLiteral("+4722222222");
        QTest::newRow("för kort") << QStringLiteral("12") << QString();
        QTest::newRow("bokstäver") << QStringLiteral("ring Eva") << QString();
        QTest::newRow("anknytning i ord") << QStringLiteral("070-123 45 67 ankn 12") << QString();
        QTest::newRow("tomt fält") << QStringLiteral("-") << QString();
        QTest::newRow("tomt") << QString() << QString();
    }

    void e164() {
        QFETCH(QString, nummer);
        QFETCH(QString, väntat);
        const auto e = Telefon::e164(nummer);
        QCOMPARE(e.value_or(QString()), väntat);
        const auto länk = Telefon::telLänk(nummer);
        QCOMPARE(länk.has_value(), !väntat.isEmpty());
        if (länk)
            QCOMPARE(länk->toString(QUrl::FullyEncoded), QStringLiteral("tel:") + väntat);
    }
};

QTEST_GUILESS_MAIN(TestTelefon)
#include "test_telefon.moc"
