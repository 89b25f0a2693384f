// The real settings store: an INI file under the user's config folder, with
// the national letters of our keys and section, and values as plain text.
#include "platform/qtplattform.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {
const QString App = QStringLiteral("Vikanto7");
const QString Sektion = QStringLiteral("Inställningar");

QString inifil() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vikanto7/Vikanto7.ini");
}
} // namespace

class TestInstallningslagring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Never the settings of the person running the tests.
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        QFile::remove(inifil());
    }

    void saknad_nyckel_ger_standard() {
        QtPlattform p;
        QCOMPARE(p.läsInställning(App, Sektion, QStringLiteral("Saknas"), QStringLiteral("00FFFFFF")),
                 QStringLiteral("00FFFFFF"));
        QCOMPARE(p.läsInställning(App, Sektion, QStringLiteral("Saknas"), QString()), QString());
    }

    void varden_ater_och_fram_data() {
        QTest::addColumn<QString>("nyckel");
        QTest::addColumn<QString>("värde");
        QTest::newRow("nationell bokstav i nyckeln") << "Fontfärg"
                                                     << "FF";
        QTest::newRow("tom text") << "Favorit"
                                  << "";
        QTest::newRow("sökväg med åäö och blanksteg") << "Brevprogram"
                                                      << "/hem/Åsa Öberg/bin/skriv ut";
        QTest::newRow("komma och semikolon") << "HTMLMapp"
                                             << "/hem/a,b;c";
        QTest::newRow("snabel-a först") << "Fontnamn"
                                        << "@Liberation";
        QTest::newRow("decimalkomma") << "Fontsize"
                                      << "10,5";
        QTest::newRow("bakstreck") << "Textbakgrund"
                                   << "C:\\Windows\\Notepad.exe";
    }
    void varden_ater_och_fram() {
        QFETCH(QString, nyckel);
        QFETCH(QString, värde);
        QtPlattform p;
        p.sparaInställning(App, Sektion, nyckel, värde);
        QCOMPARE(p.läsInställning(App, Sektion, nyckel, QStringLiteral("standard")), värde);
        QtPlattform ny;
        QCOMPARE(ny.läsInställning(App, Sektion, nyckel, QStringLiteral("standard")), värde);
    }

    void filen_haller_texterna() {
        QtPlattform p;
        p.sparaInställning(App, Sektion, QStringLiteral("Fontbak"), QStringLiteral("FFFFFF"));
        p.sparaInställning(App, Sektion, QStringLiteral("Fontbold"), QStringLiteral("False"));
        QFile f(inifil());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ini = f.readAll();
        // Values are plain text, not Qt's typed forms.
        QVERIFY(ini.contains("\nFontbak=FFFFFF\n"));
        QVERIFY(ini.contains("\nFontbold=False\n"));
        QVERIFY(!ini.contains("@Variant"));
    }
};

QTEST_MAIN(TestInstallningslagring)
#include "test_installningslagring.moc"
