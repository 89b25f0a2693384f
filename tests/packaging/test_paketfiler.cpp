// The files the package installs, read by the distribution's own checkers: the
// desktop entry, the AppStream metadata, the manual pages and the MIME package.
// Each checker must also refuse a broken copy, so a check that cannot fail is
// seen at once. Then the install itself, into a folder of the test's own,
// read by man as a user reads it.
#include "settings/core/filtypstexter.h"
#include "testmiljo.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString källa(const QString &namn) { return QStringLiteral(VIKANTO_TESTDATA "/../packaging/") + namn; }
QString id() { return Filtypstexter::InstalleratId; }

// The name line each manual page shows.
QString namnrad(const QString &fil) {
    return fil.endsWith(QLatin1String(".sv.1"))
               ? QStringLiteral("vikanto7 - adressbok med svenskt gränssnitt")
               : QStringLiteral("vikanto7 - address book with a Swedish user interface");
}

struct Utfall {
    int kod = -1;
    QString ut, fel; // standard output, standard error
};

Utfall kör(const QString &program, const QStringList &argument, const QProcessEnvironment &env = {}) {
    QProcess p;
    QProcessEnvironment miljö = QProcessEnvironment::systemEnvironment();
    miljö.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString &k : env.keys())
        miljö.insert(k, env.value(k));
    p.setProcessEnvironment(miljö);
    p.start(program, argument);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

// A checker's verdict on a file: true when it passes without a complaint.
bool godkänd(const QString &vilken, const QString &fil, QString *klagomål) {
    Utfall u;
    if (vilken == QLatin1String("desktop")) {
        u = kör(QStringLiteral("desktop-file-validate"), {fil});
        *klagomål = (u.ut + u.fel).trimmed();
    } else if (vilken == QLatin1String("appstream")) {
        u = kör(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 QStringLiteral("--strict"), QStringLiteral("--no-color"), fil});
        // A pedantic note (the id's capital letters) and the verdict line are no complaint.
        QStringList rader;
        for (const QString &rad : (u.ut + QLatin1Char('\n') + u.fel).split(QLatin1Char('\n')))
            if (!rad.trimmed().isEmpty() && !rad.startsWith(QLatin1String("P: ")) &&
                !rad.contains(QLatin1String("Validation was successful")))
                rader << rad;
        *klagomål = rader.join(QLatin1Char('\n'));
    } else if (vilken == QLatin1String("man")) {
        // man prints groff's warnings on standard error but still ends with 0.
        QProcessEnvironment env;
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        u = kör(
            QStringLiteral("man"),
            {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"), fil},
            env);
        *klagomål = u.fel;
        if (!u.ut.contains(namnrad(fil)))
            u.kod = 1;
    } else {
        // shared-mime-info builds a database of its own from the package.
        QTemporaryDir data;
        const QString mime = data.filePath(QStringLiteral("mime"));
        QDir().mkpath(mime + QStringLiteral("/packages"));
        QFile::copy(fil, mime + QStringLiteral("/packages/") + id() + QStringLiteral(".xml"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        u = kör(QStringLiteral("update-mime-database"), {mime}, env);
        *klagomål = (u.ut + u.fel).trimmed();
        if (!Testmiljo::läs(mime + QStringLiteral("/types")).contains("application/x-vikanto7-register"))
            u.kod = 1;
    }
    return u.kod == 0 && klagomål->isEmpty();
}

} // namespace

class TestPaketfiler : public QObject {
    Q_OBJECT

private slots:
    void granskas_data() {
        QTest::addColumn<QString>("vilken");
        QTest::addColumn<QString>("verktyg");
        QTest::addColumn<QString>("fil");
        QTest::addColumn<QByteArray>("före"); // what the broken copy changes
        QTest::addColumn<QByteArray>("efter");
        QTest::newRow("skrivbordsposten") << "desktop"
                                          << "desktop-file-validate" << id() + QStringLiteral(".desktop")
                                          << QByteArray("Version=1.4") << QByteArray("Version=9");
        QTest::newRow("KRunners sökning") << "desktop"
                                          << "desktop-file-validate" << id() + QStringLiteral(".krunner.desktop")
                                          << QByteArray("Type=Service") << QByteArray("Type=Tjanst");
        QTest::newRow("AppStream") << "appstream"
                                   << "appstreamcli" << id() + QStringLiteral(".metainfo.xml")
                                   << QByteArray("<summary>") << QByteArray("<sammanfattning>");
        QTest::newRow("manualsidan") << "man"
                                     << "man" << QStringLiteral("vikanto7.1") << QByteArray(".SH NAME")
                                     << QByteArray(".SH NAME\n.XY");
        QTest::newRow("svenska manualsidan")
            << "man"
            << "man" << QStringLiteral("vikanto7.sv.1") << QByteArray(".SH NAMN") << QByteArray(".SH NAMN\n.XY");
        QTest::newRow("MIME-paketet") << "mime"
                                      << "update-mime-database" << id() + QStringLiteral(".xml")
                                      << QByteArray("<glob pattern=\"*.rgr\"/>")
                                      << QByteArray("<glob pattern=\"*.rgr\">");
    }
    void granskas() {
        QFETCH(QString, vilken);
        QFETCH(QString, verktyg);
        QFETCH(QString, fil);
        QFETCH(QByteArray, före);
        QFETCH(QByteArray, efter);
        if (QStandardPaths::findExecutable(verktyg).isEmpty())
            QSKIP(qPrintable(verktyg + QStringLiteral(" is not installed")));
        QString klagomål;
        QVERIFY2(godkänd(vilken, källa(fil), &klagomål), qPrintable(klagomål));

        QTemporaryDir tmp;
        const QByteArray text = Testmiljo::läs(källa(fil));
        QVERIFY(text.contains(före));
        const QString trasig = tmp.filePath(fil);
        QVERIFY(Testmiljo::skriv(trasig, QByteArray(text).replace(före, efter)));
        QVERIFY2(!godkänd(vilken, trasig, &klagomål), "a broken copy passed");
    }

    // The install puts each manual page where man looks for it: the English
    // one for every language without a page of its own, the Swedish one for
    // "man -L sv".
    void manualsidorna_installeras_data() {
        QTest::addColumn<QStringList>("argument");
        QTest::addColumn<QString>("väntat");
        QTest::newRow("man -L sv") << QStringList{QStringLiteral("-L"), QStringLiteral("sv")}
                                   << namnrad(QStringLiteral("vikanto7.sv.1"));
        QTest::newRow("utan språk") << QStringList() << namnrad(QStringLiteral("vikanto7.1"));
        QTest::newRow("man -L de") << QStringList{QStringLiteral("-L"), QStringLiteral("de")}
                                   << namnrad(QStringLiteral("vikanto7.1"));
    }
    void manualsidorna_installeras() {
        QFETCH(QStringList, argument);
        QFETCH(QString, väntat);
        for (const char *verktyg : {"cmake", "man"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(verktyg)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(verktyg))));
        // The test program lies in the tests folder of the build tree.
        const QString bygge = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
        QTemporaryDir prefix;
        const Utfall installerat = kör(QStringLiteral("cmake"),
                                       {QStringLiteral("--install"), bygge, QStringLiteral("--prefix"), prefix.path()});
        QVERIFY2(installerat.kod == 0, qPrintable(installerat.fel));
        for (const char *sida : {"share/man/man1/vikanto7.1.gz", "share/man/sv/man1/vikanto7.1.gz"})
            QVERIFY2(QFileInfo(prefix.filePath(QString::fromLatin1(sida))).isFile(), sida);
        // The desktop's search: the provider, the bus's service file that
        // starts it, GNOME Shell's provider and KRunner's runner.
        QVERIFY(QFileInfo(prefix.filePath(QStringLiteral("libexec/vikanto7/vikanto7-sok"))).isExecutable());
        const QByteArray tjänst = Testmiljo::läs(
            prefix.filePath(QStringLiteral("share/dbus-1/services/org.example.Vikanto7.SearchProvider.service")));
        QVERIFY2(tjänst.contains("\nName=org.example.Vikanto7.SearchProvider\n") &&
                     tjänst.contains("/libexec/vikanto7/vikanto7-sok\n"),
                 tjänst.constData());
        for (const char *fil : {"share/gnome-shell/search-providers/org.example.Vikanto7.search-provider.ini",
                                "share/krunner/dbusplugins/org.example.Vikanto7.krunner.desktop"})
            QVERIFY2(QFileInfo(prefix.filePath(QString::fromLatin1(fil))).isFile(), fil);

        QProcessEnvironment env;
        env.insert(QStringLiteral("MANPATH"), prefix.filePath(QStringLiteral("share/man")));
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        const Utfall u = kör(QStringLiteral("man"), argument + QStringList{QStringLiteral("vikanto7")}, env);
        QVERIFY2(u.kod == 0, qPrintable(u.fel));
        QVERIFY2(u.ut.contains(väntat), qPrintable(u.ut.left(400)));
    }
};

QTEST_GUILESS_MAIN(TestPaketfiler)
#include "test_paketfiler.moc"
