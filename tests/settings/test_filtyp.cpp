// Registering ".rgr" with a freedesktop desktop: the texts written, and the
// real desktop tools reading them back from a home folder of the test's own.
#include "settings/core/filtypstexter.h"
#include "platform/qtplattform.h"
#include "testmiljo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Filtypstexter;

namespace {

const QString Typ = QStringLiteral("application/x-vikanto7-register");

using Testmiljo::läs;

// Writes a file, making the folders on its way.
bool skriv(const QString &sökväg, const QByteArray &data) {
    QDir().mkpath(QFileInfo(sökväg).absolutePath());
    return Testmiljo::skriv(sökväg, data);
}

// A home folder of its own, with the XDG folders inside it.
struct Hem {
    QTemporaryDir tmp;
    QString data() const { return tmp.filePath(QStringLiteral("data")); }
    // A folder with a blank in its name, as a user's program folder may have.
    QString konfig() const { return tmp.filePath(QStringLiteral("konfig")); }
    QString program() const { return tmp.filePath(QStringLiteral("Mina program/vikanto7")); }
    QString desktop() const { return data() + QStringLiteral("/applications/vikanto7.desktop"); }
    QString paket() const { return data() + QStringLiteral("/mime/packages/vikanto7.xml"); }
    QString mimeapps() const { return konfig() + QStringLiteral("/mimeapps.list"); }

    Hem() {
        qputenv("HOME", tmp.path().toUtf8());
        qputenv("XDG_DATA_HOME", data().toUtf8());
        qputenv("XDG_CONFIG_HOME", konfig().toUtf8());
        // The program must exist for the desktop to offer it.
        // It writes down the arguments it was started with.
        skriv(program(), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argument\"\n");
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void registrera() {
        QtPlattform p;
        p.registreraFiltyp(program(), QStringLiteral(".rgr"), QStringLiteral("Vikanto7"),
                           QStringLiteral("Adressfil till Vikanto7"));
    }

    // The cache tools run on their own; wait until their caches know our type.
    bool cachernaKlara() const {
        return läs(data() + QStringLiteral("/mime/types")).contains(Typ.toUtf8()) &&
               läs(data() + QStringLiteral("/applications/mimeinfo.cache")).contains(Typ.toUtf8());
    }

    QString kör(const QString &program, const QStringList &argument, int *kod = nullptr) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under GNOME, xdg-mime asks GIO, which reads the shared-mime-info database.
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        p.setProcessEnvironment(env);
        p.start(program, argument);
        p.waitForFinished(20000);
        if (kod)
            *kod = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    }
};

bool harVerktyg(const char *namn) { return !QStandardPaths::findExecutable(QString::fromUtf8(namn)).isEmpty(); }

} // namespace

class TestFiltyp : public QObject {
    Q_OBJECT

private slots:
    void namnen() {
        QCOMPARE(mimetyp(QStringLiteral("Vikanto7")), Typ);
        QCOMPARE(desktopId(QStringLiteral("Vikanto7")), QStringLiteral("vikanto7.desktop"));
    }

    void exec_argument_data() {
        QTest::addColumn<QString>("sökväg");
        QTest::addColumn<QString>("exec");
        QTest::newRow("enkel") << "/opt/vikanto7/vikanto7" << "\"/opt/vikanto7/vikanto7\"";
        QTest::newRow("blanksteg") << "/hem/åsa/Mina program/vikanto7" << "\"/hem/åsa/Mina program/vikanto7\"";
        QTest::newRow("citattecken") << "/a\"b/v" << "\"/a\\\\\"b/v\"";
        QTest::newRow("dollar och bakåtfnutt") << "/a$b`c/v" << "\"/a\\\\$b\\\\`c/v\"";
        QTest::newRow("bakstreck") << "/a\\b/v" << "\"/a\\\\\\\\b/v\"";
        QTest::newRow("procent") << "/100%/v" << "\"/100%%/v\"";
    }
    void exec_argument() {
        QFETCH(QString, sökväg);
        QFETCH(QString, exec);
        QCOMPARE(execArgument(sökväg), std::optional<QString>(exec));
    }

    void exec_argument_med_radbrytning_skrivs_inte() {
        QVERIFY(!execArgument(QStringLiteral("/a\nb/v")).has_value());
        QVERIFY(desktopPost(QStringLiteral("Vikanto7"), QStringLiteral("/a\nb/v"), Typ, QString()).isEmpty());
    }

    void mimeapps_data() {
        QTest::addColumn<QByteArray>("före");
        QTest::addColumn<QByteArray>("efter");
        const QByteArray vår = "application/x-vikanto7-register=vikanto7.desktop;\n";
        QTest::newRow("ingen fil") << QByteArray() << "[Default Applications]\n" + vår;
        QTest::newRow("andra sektioner behålls")
            << QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n")
            << "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n" + vår;
        QTest::newRow("in i befintlig sektion")
            << QByteArray("[Default Applications]\ntext/html=firefox.desktop\n# kommentar\n[Added Associations]\n")
            << "[Default Applications]\n" + vår + "text/html=firefox.desktop\n# kommentar\n[Added Associations]\n";
        QTest::newRow("annans anspråk tas tillbaka")
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=annan.desktop;\n")
            << QByteArray("[Default Applications]\napplication/x-vikanto7-register=vikanto7.desktop;annan.desktop;\n");
        QTest::newRow("redan vår") << "[Default Applications]\n" + vår << "[Default Applications]\n" + vår;
        QTest::newRow("dubbel rad tas bort")
            << "[Default Applications]\n" + vår + "application/x-vikanto7-register=x.desktop\n"
            << "[Default Applications]\n" + vår;
        QTest::newRow("borttagen association")
            << QByteArray("[Removed Associations]\napplication/x-vikanto7-register=vikanto7.desktop;x.desktop;\n")
            << "[Removed Associations]\napplication/x-vikanto7-register=x.desktop;\n\n[Default Applications]\n" +
                   vår;
        QTest::newRow("utan sista radbrytning")
            << QByteArray("[Default Applications]\ntext/html=firefox.desktop")
            << "[Default Applications]\n" + vår + "text/html=firefox.desktop\n";
    }
    void mimeapps() {
        QFETCH(QByteArray, före);
        QFETCH(QByteArray, efter);
        QCOMPARE(mimeappsMedStandard(före, Typ, QStringLiteral("vikanto7.desktop")), efter);
        // Applying it again changes nothing.
        QCOMPARE(mimeappsMedStandard(efter, Typ, QStringLiteral("vikanto7.desktop")), efter);
    }

    void paketet_och_posten() {
        const QByteArray paket = mimepaket(Typ, QStringLiteral(".rgr"), QStringLiteral("Adressfil till Vikanto7"));
        QVERIFY(paket.contains("<mime-type type=\"application/x-vikanto7-register\">"));
        QVERIFY(paket.contains("<comment>Adressfil till Vikanto7</comment>"));
        QVERIFY(paket.contains("<glob pattern=\"*.rgr\"/>"));
        const QByteArray post = desktopPost(QStringLiteral("Vikanto7"), QStringLiteral("/opt/v 7/vikanto7"), Typ,
                                            QStringLiteral("vikanto7"));
        QVERIFY(post.startsWith("[Desktop Entry]\n"));
        QVERIFY(post.contains("\nName=Vikanto7\n"));
        QVERIFY(post.contains("\nExec=\"/opt/v 7/vikanto7\" %f\n"));
        QVERIFY(post.contains("\nMimeType=application/x-vikanto7-register;\n"));
        QVERIFY(post.contains("\nIcon=vikanto7\n"));
    }

    void skrivbordets_verktyg_laser_registreringen() {
        if (!harVerktyg("update-mime-database") || !harVerktyg("update-desktop-database") || !harVerktyg("xdg-mime"))
            QSKIP("the freedesktop tools are not installed");
        Hem hem;
        hem.registrera();
        QVERIFY(QFileInfo::exists(hem.paket()));
        QVERIFY(QFileInfo::exists(hem.desktop()));
        QTRY_VERIFY_WITH_TIMEOUT(hem.cachernaKlara(), 20000);

        QVERIFY(läs(hem.desktop()).contains("\nExec=\"" + hem.program().toUtf8() + "\" %f\n"));
        QVERIFY(QFileInfo::exists(hem.data() + QStringLiteral("/icons/hicolor/32x32/apps/vikanto7.png")));

        const QString rgr = hem.tmp.filePath(QStringLiteral("Mina vänner.rgr"));
        QVERIFY(skriv(rgr, "Andersson\r\nAnna\r\n"));
        QCOMPARE(hem.kör(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), rgr}), Typ);
        QCOMPARE(hem.kör(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), Typ}),
                 QStringLiteral("vikanto7.desktop"));

        if (harVerktyg("desktop-file-validate")) {
            int kod = -1;
            const QString ut = hem.kör(QStringLiteral("desktop-file-validate"), {hem.desktop()}, &kod);
            QVERIFY2(kod == 0 && !ut.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(ut));
        }
        if (harVerktyg("gio")) {
            // GIO parses the Exec line and looks for the program it names.
            const QString ut = hem.kör(QStringLiteral("gio"), {QStringLiteral("mime"), Typ});
            QVERIFY2(ut.contains(QStringLiteral("Default application for “application/x-vikanto7-register”: "
                                                "vikanto7.desktop")),
                     qPrintable(ut));
            // Opening the file through the entry starts this program with the
            // file's path as one argument, blanks and national letters included.
            const QString argument = QFileInfo(hem.program()).absolutePath() + QStringLiteral("/argument");
            hem.kör(QStringLiteral("gio"), {QStringLiteral("launch"), hem.desktop(), rgr});
            QTRY_COMPARE_WITH_TIMEOUT(läs(argument), rgr.toUtf8() + "\n", 10000);
        }
    }

    void andra_starten_lamnar_samma_filer() {
        Hem hem;
        hem.registrera();
        const QStringList filer = {hem.paket(), hem.desktop(), hem.mimeapps()};
        QList<QByteArray> innehåll;
        QList<QDateTime> tider;
        for (const QString &f : filer) {
            innehåll << läs(f);
            tider << QFileInfo(f).lastModified();
            QVERIFY2(!innehåll.last().isEmpty(), qPrintable(f));
        }
        QTest::qWait(1100);
        hem.registrera();
        for (int i = 0; i < filer.size(); ++i) {
            QCOMPARE(läs(filer[i]), innehåll[i]);
            QCOMPARE(QFileInfo(filer[i]).lastModified(), tider[i]);
        }
    }

    void annans_ansprak_tas_tillbaka() {
        Hem hem;
        QVERIFY(skriv(hem.mimeapps(), "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                                      "text/html=firefox.desktop\n"
                                      "application/x-vikanto7-register=annan.desktop;\n"));
        hem.registrera();
        QCOMPARE(läs(hem.mimeapps()),
                 QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
                            "text/html=firefox.desktop\n"
                            "application/x-vikanto7-register=vikanto7.desktop;annan.desktop;\n"));
        if (harVerktyg("xdg-mime"))
            QCOMPARE(hem.kör(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), Typ}),
                     QStringLiteral("vikanto7.desktop"));
    }

    void oskrivbar_mapp_ger_ingen_krasch() {
        Hem hem;
        QVERIFY(skriv(hem.data(), "en fil där mappen skulle ligga"));
        hem.registrera();
        QVERIFY(!QFileInfo::exists(hem.desktop()));
        // The steps that can still be done are done.
        QVERIFY(läs(hem.mimeapps()).contains("application/x-vikanto7-register=vikanto7.desktop;"));
    }
};

QTEST_MAIN(TestFiltyp)
#include "test_filtyp.moc"
