// The settings' value texts and the fourteen keys with their two orders.
#include "settings/core/installningsvarden.h"

#include <QtTest>

using namespace Installningsvarden;

namespace {
// Decodes each literal as UTF-8, so key names and paths with å, ä or ö can stand as plain C
// strings in the expected lists.
QStringList sl(std::initializer_list<const char *> texter) {
    QStringList ut;
    for (const char *t : texter)
        ut << QString::fromUtf8(t);
    return ut;
}

// Turns a key order into plain names, so that it can be compared in one step with the names a read
// callback has collected.
QStringList namn(const std::array<Nyckel, 14> &ordning) {
    QStringList ut;
    for (const Nyckel &n : ordning)
        ut << n.Namn();
    return ut;
}
} // namespace

class TestInstallningsvarden : public QObject {
    Q_OBJECT

private slots:
    void boolean_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("värde"); // -1 unreadable
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("False") << "False" << 0;
        QTest::newRow("gemener") << "true" << 1;
        // The text "-1" is a readable true here; it has nothing to do with the -1 in the expected
        // column, which stands for no value at all.
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("tom") << "" << -1;
        QTest::newRow("Sant") << "Sant" << -1;
    }
    void boolean() {
        QFETCH(QString, text);
        QFETCH(int, värde);
        const auto b = läsBool(text);
        // Presence is compared before the value, and the optional is dereferenced only when it
        // holds something. An unreadable text must give an empty optional, not false, so that the
        // reader can fall back on the key's own default.
        QCOMPARE(b.has_value(), värde >= 0);
        if (b)
            QCOMPARE(int(*b), värde);
        QCOMPARE(boolText(true), QStringLiteral("True"));
        QCOMPARE(boolText(false), QStringLiteral("False"));
    }

    void storlek_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("punkter");
        QTest::addColumn<QString>("text");
        QTest::newRow("sv heltal") << "sv_SE" << 8.0 << "8";
        QTest::newRow("sv bråk") << "sv_SE" << 8.25 << "8,25";
        QTest::newRow("sv fyra decimaler") << "sv_SE" << 9.1234 << "9,1234";
        // The fourth decimal is rounded, not cut off: 9.12346 times 10000 is 91234.6, which
        // becomes 91235 and is written as 9,1235.
        QTest::newRow("sv avrundas till fyra") << "sv_SE" << 9.12346 << "9,1235";
        QTest::newRow("sv inga nollor sist") << "sv_SE" << 10.5 << "10,5";
        QTest::newRow("sv ingen tusenavgränsare") << "sv_SE" << 1200.0 << "1200";
        QTest::newRow("en bråk") << "en_US" << 8.25 << "8.25";
        QTest::newRow("de bråk") << "de_DE" << 12.75 << "12,75";
        QTest::newRow("C bråk") << "C" << 7.5 << "7.5";
        QTest::newRow("sv största") << "sv_SE" << 1638.0 << "1638";
        // The smallest size that survives four decimals. Half of the rule is tested here and the
        // other half among the unreadable sizes, where 0,00004 is refused.
        QTest::newRow("sv minsta") << "sv_SE" << 0.0001 << "0,0001";
    }
    void storlek() {
        QFETCH(QString, locale);
        QFETCH(double, punkter);
        QFETCH(QString, text);
        const QLocale l(locale);
        QCOMPARE(storlekText(punkter, l), text);
        const auto tillbaka = läsStorlek(text, l);
        QVERIFY(tillbaka.has_value());
        // The text holds four decimals at most, so reading it back gives the rounded size and not
        // the one put in: for 9.12346 the expected value is 9.1235.
        QCOMPARE(*tillbaka, std::round(punkter * 10000) / 10000);
    }

    void storlek_under_standardlocale() {
        // The size follows the user's number format, here a decimal comma.
        const QLocale före;
        // The default locale belongs to the whole process. A QLocale() made after this call takes
        // the Swedish format, and the copy saved above is what lets the last line put the old
        // default back for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        QCOMPARE(storlekText(10.5, QLocale()), QStringLiteral("10,5"));
        QCOMPARE(*läsStorlek(QStringLiteral("10,5"), QLocale()), 10.5);
        QLocale::setDefault(före);
    }

    void olasbar_storlek_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("tom") << "";
        QTest::newRow("ord") << "stor";
        QTest::newRow("noll") << "0";
        QTest::newRow("negativ") << "-3";
        QTest::newRow("för stor") << "100000";
        QTest::newRow("just över största") << "1638,0001";
        // Zero is tested after rounding: 0,00004 times 10000 is 0.4, which rounds to 0 and is
        // refused just as a plain 0 is.
        QTest::newRow("avrundas till noll") << "0,00004";
        QTest::newRow("två kommatecken") << "8,2,5";
    }
    void olasbar_storlek() {
        QFETCH(QString, text);
        QVERIFY(!läsStorlek(text, QLocale(QStringLiteral("sv_SE"))).has_value());
    }

    void storlek_punkt_under_komma_locale() {
        // A store written under another locale still gives the size.
        QCOMPARE(*läsStorlek(QStringLiteral("8.5"), QLocale(QStringLiteral("sv_SE"))), 8.5);
    }

    void farg_data() {
        QTest::addColumn<quint32>("färg");
        QTest::addColumn<QString>("text");
        QTest::newRow("svart") << quint32(0) << "0";
        QTest::newRow("vit") << quint32(0xFFFFFF) << "FFFFFF";
        // Red lies in the lowest byte and blue in the third, so pure red is 0x0000FF and is
        // written FF, while pure blue gives FF0000. Leading zeros are left out.
        QTest::newRow("röd") << rgbFärg(255, 0, 0) << "FF";
        QTest::newRow("blå") << rgbFärg(0, 0, 255) << "FF0000";
        QTest::newRow("grön gemen ut som versal") << rgbFärg(0, 0xAB, 0) << "AB00";
        // With the top bit set the number is a system colour and the low byte its index, here 15.
        // It must pass through unchanged and not be turned into an RGB value.
        QTest::newRow("knappyta (system)") << quint32(0x8000000F) << "8000000F";
        QTest::newRow("fönstertext (system)") << quint32(0x80000008) << "80000008";
        QTest::newRow("systemindex 0") << quint32(0x80000000) << "80000000";
        QTest::newRow("sista systemfärgen") << quint32(0x8000001E) << "8000001E";
    }
    void farg() {
        QFETCH(quint32, färg);
        QFETCH(QString, text);
        QCOMPARE(färgText(färg), text);
        QCOMPARE(läsFärg(text), std::optional<quint32>(färg));
    }

    void farg_lasning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("färg"); // -1 unreadable
        QTest::newRow("vit med nollor") << "00FFFFFF" << qint64(0xFFFFFF);
        QTest::newRow("gemener") << "ff" << qint64(0xFF);
        // The value decides, not the number of digits: twelve digits are accepted because the
        // leading zeros add nothing to 0xFF.
        QTest::newRow("många nollor") << "0000000000FF" << qint64(0xFF);
        QTest::newRow("tom") << "" << qint64(-1);
        QTest::newRow("prefix") << "0xFF" << qint64(-1);
        QTest::newRow("ej hex") << "röd" << qint64(-1);
        // This needs 33 bits. It must be refused, not cut down to the 32 bits that would read as
        // FFFFFFFF.
        QTest::newRow("för stor") << "1FFFFFFFF" << qint64(-1);
        QTest::newRow("okänd systemfärg") << "800000FF" << qint64(-1);
        QTest::newRow("efter sista systemfärgen") << "8000001F" << qint64(-1);
        // The low byte 0F is a valid index by itself, but the bits between it and the top byte
        // must be zero for a system colour.
        QTest::newRow("systemfärg med skräp") << "80FF000F" << qint64(-1);
        QTest::newRow("minus") << "-1" << qint64(-1);
    }
    void farg_lasning() {
        QFETCH(QString, text);
        // A 64-bit column keeps -1 apart from the colours, since 0x8000000F and its like would be
        // negative in a signed 32-bit number.
        QFETCH(qint64, färg);
        const auto f = läsFärg(text);
        QCOMPARE(f.has_value(), färg >= 0);
        if (f)
            QCOMPARE(qint64(*f), färg);
    }

    // What a user has stored, no value its default, is read and written back
    // as it was: every key once each way, each text to its own key. The five
    // booleans take a pattern of their own over the rows, so that no two of
    // them can trade places unseen.
    void lagrade_varden_skrivs_tillbaka_data() {
        QTest::addColumn<int>("bit");
        QTest::newRow("bit 0") << 0;
        QTest::newRow("bit 1") << 1;
        QTest::newRow("bit 2") << 2;
    }
    void lagrade_varden_skrivs_tillbaka() {
        QFETCH(int, bit);
        // Names and texts alternate, so the loop below steps by two and stops before a name
        // without a text.
        const QStringList par = sl({"Fontnamn", "DejaVu Sans Mono", "Fontsize", "11,25", "Fontfärg", "FF", "Fontbak",
                                    "8000000F", "Textfärg", "80000012", "Textbakgrund", "C0C0C0", "Favorit",
                                    "/hem/åsa/vänner.rgr", "Brevprogram", "/usr/bin/kate", "HTMLMapp", "/hem/webb"});
        QMap<QString, QString> lagrat;
        for (qsizetype i = 0; i + 1 < par.size(); i += 2)
            lagrat.insert(par[i], par[i + 1]);
        // The numbers 1 to 5 are read bit by bit over the three rows. For bit 0 the booleans are
        // True, False, True, False, True; since the five numbers differ, two swapped keys disagree
        // in at least one row.
        const QStringList booleska = sl({"Fontbold", "Fontitalic", "Fontgenom", "Fontunder", "Textfet"});
        for (qsizetype i = 0; i < booleska.size(); ++i)
            lagrat.insert(booleska[i], boolText((((i + 1) >> bit) & 1) != 0));
        const QLocale sv(QStringLiteral("sv_SE"));
        QStringList lästa, skrivna;
        const Värden v = läsAlla(
            [&](const QString &n, const QString &s) {
                lästa << n;
                return lagrat.value(n, s);
            },
            sv);
        QMap<QString, QString> skrivet;
        skrivAlla(
            [&](const QString &n, const QString &t) {
                skrivna << n;
                skrivet.insert(n, t);
            },
            v, sv);
        // Comparing whole maps catches a missing key, an extra key and a text stored under the
        // wrong name at once.
        QCOMPARE(skrivet, lagrat);
        // Reading and writing have orders of their own, so both lists are sorted first. They are
        // lists and not sets, so a key handled twice still shows as a duplicate, which the map
        // would hide.
        lästa.sort();
        skrivna.sort();
        QCOMPARE(lästa, QStringList(lagrat.keys()));
        QCOMPARE(skrivna, lästa);
    }

    void tom_lagring_ger_standard() {
        QStringList lästa, standarder;
        const Värden v = läsAlla(
            [&](const QString &n, const QString &s) {
                lästa << n;
                standarder << s;
                // Handing back the offered default is how a store without the key answers, so the
                // values below come from parsing the default texts.
                return s;
            },
            QLocale(QStringLiteral("sv_SE")));
        // Unsorted on purpose: here the order of the calls is itself what is tested.
        QCOMPARE(lästa, namn(läsordning()));
        // White is offered as 00FFFFFF, although a written white is FFFFFF. Index 12 is not
        // compared here, because the letter program's default differs between platforms and is
        // checked further down.
        QCOMPARE(standarder.mid(0, 11), sl({"False", "False", "Courier New", "8", "False", "False", "0", "00FFFFFF",
                                            "False", "0", "00FFFFFF"}));
        QCOMPARE(standarder[11], QString());
        QCOMPARE(standarder[13], QString());
        QCOMPARE(v.Fontnamn, QStringLiteral("Courier New"));
        QCOMPARE(v.Fontsize, 8.0);
        QCOMPARE(v.Fontfärg, quint32(0));
        QCOMPARE(v.Fontbak, quint32(0xFFFFFF));
        QCOMPARE(v.Textbakgrund, quint32(0xFFFFFF));
        QVERIFY(!v.Fontbold && !v.Fontitalic && !v.Fontgenom && !v.Fontunder && !v.Textfet);
        QVERIFY(v.Favorit.isEmpty());
        QVERIFY(v.HTMLMapp.isEmpty());
#ifdef Q_OS_WIN
        QCOMPARE(v.Brevprogram, QStringLiteral("C:\\Windows\\Notepad.exe"));
#else
        // The desktop's opener by its full path, never a Windows path.
        QVERIFY(QDir::isAbsolutePath(v.Brevprogram));
        QVERIFY(v.Brevprogram.endsWith(QStringLiteral("/xdg-open")));
#endif
    }

    void olasbart_varde_ger_nyckelns_standard() {
        QMap<QString, QString> lagrat;
        // Three unreadable texts are mixed with three readable ones, to show that a bad text costs
        // only its own key and leaves its neighbours' values alone.
        const QStringList par = sl({"Fontbold", "kanske", "Fontsize", "åtta", "Fontbak", "vitt", "Fontfärg", "FF",
                                    "Textfet", "True", "Brevprogram", "/usr/bin/kate"});
        for (qsizetype i = 0; i + 1 < par.size(); i += 2)
            lagrat.insert(par[i], par[i + 1]);
        const Värden v = läsAlla([&](const QString &n, const QString &s) { return lagrat.value(n, s); },
                                 QLocale(QStringLiteral("sv_SE")));
        QCOMPARE(v.Fontbold, false);
        QCOMPARE(v.Fontsize, 8.0);
        QCOMPARE(v.Fontbak, quint32(0xFFFFFF));
        QCOMPARE(v.Fontfärg, quint32(0xFF));
        QCOMPARE(v.Textfet, true);
        QCOMPARE(v.Brevprogram, QStringLiteral("/usr/bin/kate"));
    }

    void skrivna_texter_lases_tillbaka() {
        // Members not set below keep their defaults, which is why Textbakgrund is expected as
        // FFFFFF and Fontitalic as False.
        Värden v;
        v.Fontbold = true;
        v.Fontnamn = QStringLiteral("Liberation Sans");
        v.Fontsize = 11.25;
        v.Fontunder = true;
        v.Fontfärg = 0x8000000F;
        // Red 1, green 2 and blue 3 make 0x030201, and the text drops the leading zero: 30201.
        v.Fontbak = rgbFärg(1, 2, 3);
        v.Textfet = true;
        v.Textfärg = 0x80000012;
        v.Favorit = QStringLiteral("/hem/åsa/Mina register/vänner.rgr");
        v.Brevprogram = QString();
        v.HTMLMapp = QStringLiteral("/hem/åsa/webb");
        const QLocale sv(QStringLiteral("sv_SE"));
        QMap<QString, QString> lagrat;
        skrivAlla([&](const QString &n, const QString &t) { lagrat.insert(n, t); }, v, sv);
        // This must come before the lookups. Operator [] on a map that is not const inserts an
        // empty text for a missing key, so only the count taken here shows that fourteen texts
        // were really written.
        QCOMPARE(lagrat.size(), 14);
        QCOMPARE(lagrat[QStringLiteral("Fontsize")], QStringLiteral("11,25"));
        QCOMPARE(lagrat[QStringLiteral("Fontfärg")], QStringLiteral("8000000F"));
        QCOMPARE(lagrat[QStringLiteral("Fontbak")], QStringLiteral("30201"));
        QCOMPARE(lagrat[QStringLiteral("Textbakgrund")], QStringLiteral("FFFFFF"));
        QCOMPARE(lagrat[QStringLiteral("Textfärg")], QStringLiteral("80000012"));
        QCOMPARE(lagrat[QStringLiteral("Fontitalic")], QStringLiteral("False"));
        QCOMPARE(lagrat[QStringLiteral("Brevprogram")], QString());
        // An empty letter program stays empty: it is stored, not absent.
        const Värden tillbaka = läsAlla([&](const QString &n, const QString &s) { return lagrat.value(n, s); }, sv);
        QCOMPARE(tillbaka, v);
    }
};

QTEST_GUILESS_MAIN(TestInstallningsvarden)
#include "test_installningsvarden.moc"
