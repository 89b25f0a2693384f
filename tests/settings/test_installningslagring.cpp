// The real settings store: an INI file under the user's config folder, with
// the national letters of our keys and section, and values as plain text.
#include "platform/qtplattform.h"
#include "register/variabler.h"
#include "settings/installningar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {
const QString App = QStringLiteral("Vikanto7");
const QString Sektion = QStringLiteral("Inställningar");

// The path where the store is expected. On Linux, Qt takes the config folder from XDG_CONFIG_HOME,
// which is why initTestCase insists on that variable.
QString inifil() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vikanto7/Vikanto7.ini");
}
} // namespace

// The tests share one file on disk and run in the order they are declared. A test that needs a
// certain content therefore removes the file or writes it itself first.
class TestInstallningslagring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Never the settings of the person running the tests.
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        // Removes what an earlier run may have left in the same folder, so the first test really
        // meets a missing key.
        QFile::remove(inifil());
    }

    void saknad_nyckel_ger_standard() {
        QtPlattform p;
        QCOMPARE(p.läsInställning(App, Sektion, QStringLiteral("Saknas"), QStringLiteral("00FFFFFF")),
                 QStringLiteral("00FFFFFF"));
        QCOMPARE(p.läsInställning(App, Sektion, QStringLiteral("Saknas"), QString()), QString());
    }

    // Each row is a text the INI format could distort. A bare comma makes QSettings read a list, a
    // leading @ marks its typed values, and a backslash starts an escape. The empty text must come
    // back empty and not as the standard value.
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
        // A second instance, made after the save, must give the same text, so the value isn't tied
        // to the object that wrote it.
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
    // The file a user already has, as the program wrote it at the last end:
    // read at start and written at the end, it stays byte for byte, with the
    // window's section and a key of someone else's kept beside ours.
    void anvandarens_fil_skrivs_tillbaka_oforandrad() {
        // Written in the form the store itself uses: keys sorted within each section, ä in section
        // names and keys as %E4, but å and ä in values as plain UTF-8. The size is quoted because
        // of its comma. Any other layout would be rewritten by the save, and the comparison at the
        // end would fail.
        const QByteArray fil =
            "[F%F6nster]\nBredd=9000\nV%E4nster=120\n\n"
            "[Inst%E4llningar]\nBrevprogram=/usr/bin/kate\nEgen=beh\xc3\xa5ll\n"
            "Favorit=/hem/\xc3\xa5sa/v\xc3\xa4nner.rgr\nFontbak=8000000F\nFontbold=True\nFontf%E4rg=FF\n"
            "Fontgenom=False\nFontitalic=True\nFontnamn=DejaVu Sans Mono\nFontsize=\"11,25\"\n"
            "Fontunder=True\nHTMLMapp=/hem/webb\nTextbakgrund=C0C0C0\nTextfet=True\n"
            "Textf%E4rg=80000012\n";
        QVERIFY(QDir().mkpath(QFileInfo(inifil()).absolutePath()));
        QFile::remove(inifil());
        QFile ny(inifil());
        QVERIFY(ny.open(QIODevice::WriteOnly));
        QCOMPARE(ny.write(fil), fil.size());
        ny.close();

        // A default-constructed QLocale is the current default, kept here to be put back after the
        // save. Swedish is needed in between for "11,25" to be read as 11.25 and written with a
        // comma again.
        const QLocale före;
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        QtPlattform p;
        Variabler v;
        LasInstallningar(p, v);
        QCOMPARE(v.ListaTypsnitt.namn, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(v.ListaTypsnitt.storlek, 11.25);
        QVERIFY(v.ListaTypsnitt.fet && v.ListaTypsnitt.kursiv && v.ListaTypsnitt.understruken);
        QVERIFY(!v.ListaTypsnitt.genomstruken);
        QCOMPARE(v.ListaTextfärg, quint32(0xFF));
        QCOMPARE(v.ListaBakgrund, quint32(0x8000000F));
        QVERIFY(v.TextRightFet);
        QCOMPARE(v.TextRightTextfärg, quint32(0x80000012));
        QCOMPARE(v.TextRightBakgrund, quint32(0xC0C0C0));
        QCOMPARE(v.Favorit, QStringLiteral("/hem/åsa/vänner.rgr"));
        QCOMPARE(v.Brevprogram, QStringLiteral("/usr/bin/kate"));
        QCOMPARE(v.HTMLMapp, QStringLiteral("/hem/webb"));
        // No window is passed, and the [Fönster] section must still come through with its 9000 and
        // 120.
        SparaInstallningar(p, v, nullptr);
        QLocale::setDefault(före);

        QFile f(inifil());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), fil);
    }

    // A store that is no regular file of sane size (a FIFO would block the
    // start, a huge file be read whole) is neither read nor written: every key
    // has its standard value, the save says why, and the file stays as it was.
    // A file of exactly 1 MB is still a store.
    void ovanlig_fil_lamnas_i_fred_data() {
        QTest::addColumn<QString>("slag");
        QTest::addColumn<bool>("organisationens"); // ~/.config/Vikanto7.ini rather than Vikanto7/Vikanto7.ini
        QTest::addColumn<bool>("läses");
        QTest::newRow("FIFO") << "fifo" << false << false;
        QTest::newRow("FIFO som organisationens fil") << "fifo" << true << false;
        QTest::newRow("mapp") << "mapp" << false << false;
        QTest::newRow("1 MB och en byte") << "stor" << false << false;
        QTest::newRow("precis 1 MB") << "1mb" << false << true;
    }
    void ovanlig_fil_lamnas_i_fred() {
        QFETCH(QString, slag);
        QFETCH(bool, organisationens);
        QFETCH(bool, läses);
        const QString konfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The organisation's file lies one level above the program's own. QSettings falls back to
        // it for keys its own file lacks, so a FIFO there could block a read just as well.
        const QString fil = organisationens ? konfig + QStringLiteral("/Vikanto7.ini") : inifil();
        // Earlier tests leave a regular file here, which would make mkfifo and mkdir fail and
        // would answer the read in the organisation row.
        QFile::remove(inifil());
        QVERIFY(QDir().mkpath(QFileInfo(fil).absolutePath()));
        QByteArray innehåll;
        if (slag == u"fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(fil).constData(), 0600) == 0);
        } else if (slag == u"mapp") {
            QVERIFY(QDir().mkdir(fil));
        } else {
            innehåll = "[Inst%E4llningar]\nFavorit=/hem/a.rgr\n";
            const qint64 storlek = (qint64(1) << 20) + (slag == u"stor" ? 1 : 0);
            // Pads with comment lines, which don't affect the settings, to the exact size. Each
            // pass adds 99 semicolons and a line break. For 1048576 bytes the 37 bytes of settings
            // are followed by 10485 full lines, and the last pass adds the remaining 39 as 38
            // semicolons and a line break.
            while (innehåll.size() < storlek)
                innehåll += QByteArray(std::min<qint64>(99, storlek - innehåll.size() - 1), ';') + '\n';
            QCOMPARE(innehåll.size(), storlek);
            QFile f(fil);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(innehåll) == innehåll.size());
        }
        // A failed QCOMPARE or QVERIFY returns from the function at once. The guard clears the
        // path even then, so the next row doesn't meet this row's FIFO or folder.
        const auto städa = qScopeGuard([&] {
            if (slag == u"mapp")
                QDir(fil).removeRecursively();
            else
                QFile::remove(fil);
        });

        QtPlattform p;
        QCOMPARE(p.läsInställning(App, Sektion, QStringLiteral("Favorit"), QStringLiteral("standard")),
                 läses ? QStringLiteral("/hem/a.rgr") : QStringLiteral("standard"));
        QString fel;
        const bool sparad =
            p.sparaInställningar(App, Sektion, {{QStringLiteral("Fontbak"), QStringLiteral("FF")}}, &fel);
        QCOMPARE(sparad, läses);
        if (!läses)
            QVERIFY2(fel.startsWith(QStringLiteral("Inställningsfilen ")) &&
                         fel.contains(QDir::toNativeSeparators(fil)),
                     qPrintable(fel));
        const QFileInfo efter(fil);
        if (slag == u"fifo") {
            // Looks at the kind of file without opening it, since opening a FIFO for reading would
            // wait for a writer.
            QVERIFY(!efter.isFile() && efter.exists());
        } else if (slag == u"mapp") {
            QVERIFY(efter.isDir());
        } else if (!läses) {
            // The file one byte over the limit must be unchanged. The one of exactly 1 MB isn't
            // compared, as the save was allowed to rewrite it.
            QFile f(fil);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), innehåll);
        }
    }
};

QTEST_MAIN(TestInstallningslagring)
#include "test_installningslagring.moc"
