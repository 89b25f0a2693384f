// The sync state file and the password in the desktop's secret store.
#include "synk/hemlighet.h"
#include "synk/tillstand.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace Synk;

static Synktillstånd exempel() {
    Synktillstånd t;
    t.bindning.server = QStringLiteral("moln.example.se");
    t.bindning.adressbok = QUrl(QStringLiteral("https://moln.example.se/dav/anna/kontakter/"));
    t.bindning.namn = QStringLiteral("Kontakter");
    t.bindning.användare = QStringLiteral("anna");
    t.synkToken = QStringLiteral("http://radicale.org/ns/sync/abc");
    t.parad = true;
    for (int i = 0; i < 3; ++i) {
        Kortpost k;
        k.post = PostId(10 + i * 2); // records 10, 12 and 14
        k.href = QStringLiteral("/dav/anna/kontakter/%1.vcf").arg(i);
        k.etag = "\"e" + QByteArray::number(i) + '"';
        k.uid = QString::number(i);
        k.hash = "h" + QByteArray::number(i);
        k.kort = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Åsa \"" + QByteArray::number(i) + "\"\r\nEND:VCARD\r\n";
        t.kort.push_back(k);
    }
    return t;
}

// The places of the saved file: record 12 was deleted before the save, 10 and
// 14 land on the file's first and second record.
static int sparadPosition(PostId id) { return id == 10 ? 0 : id == 14 ? 1 : -1; }
// Reading it again gives the file's records the ids 100, 101, ...
static PostId nyttId(int position) { return PostId(100 + position); }

class TestTillstand : public QObject {
    Q_OBJECT

    QTemporaryDir m_mapp;

private slots:
    void rundtur_och_platser_till_positioner() {
        const QString reg = m_mapp.filePath(QStringLiteral("a.rgr"));
        QFile::remove(Synkfil::sökvägFör(reg));
        const QByteArray hash = Synkfil::filhash("innehåll");
        QString fel;
        QVERIFY2(Synkfil::skriv(reg, hash, exempel(), sparadPosition, &fel), qPrintable(fel));
        QVERIFY(Synkfil::sökvägFör(reg).startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vikanto7/synk/")));

        const auto t = Synkfil::läs(reg, hash, nyttId);
        QVERIFY(t);
        QVERIFY(t->parad);
        QCOMPARE(t->bindning.adressbok, exempel().bindning.adressbok);
        QCOMPARE(t->bindning.användare, QStringLiteral("anna"));
        QCOMPARE(t->synkToken, exempel().synkToken);
        QCOMPARE(int(t->kort.size()), 3);
        QCOMPARE(t->kort[0].post, PostId(100));
        QCOMPARE(t->kort[1].post, PostId(0));
        QCOMPARE(t->kort[2].post, PostId(101));
        QCOMPARE(t->kort[2].kort, exempel().kort[2].kort);
        QCOMPARE(t->kort[1].etag, exempel().kort[1].etag);
        QVERIFY(!t->bindning.skickaPersonnummer);
        // A state written before the identity number's choice existed keeps sending it.
        QByteArray gammal = Synkfil::tillJson(exempel(), reg, hash, sparadPosition);
        QVERIFY(gammal.contains(",\"personnummer\":false"));
        gammal.replace(",\"personnummer\":false", "");
        QVERIFY(Synkfil::frånJson(gammal, reg, hash, nyttId)->bindning.skickaPersonnummer);
    }

    // A merge marks the merged records' cards for the kept record; undoing it
    // takes the mark away. The file keeps the mark as the kept record's place,
    // and drops it when that record is not in the file.
    void sammanslagning_markeras_och_sparas() {
        Synktillstånd t = exempel();
        slåIhop(t, 10, {12, 99}, true);
        QCOMPARE(t.kort[0].sammanslagenMed, PostId(0));
        QCOMPARE(t.kort[1].sammanslagenMed, PostId(10));
        QCOMPARE(t.kort[2].sammanslagenMed, PostId(0));
        slåIhop(t, 13, {14}, true); // merged into a record that is gone before the save
        QCOMPARE(t.kort[2].sammanslagenMed, PostId(13));

        const QString reg = m_mapp.filePath(QStringLiteral("s.rgr"));
        const QByteArray json = Synkfil::tillJson(t, reg, "h", sparadPosition);
        const auto läst = Synkfil::frånJson(json, reg, "h", nyttId);
        QVERIFY(läst);
        QCOMPARE(läst->kort[1].post, PostId(0));
        QCOMPARE(läst->kort[1].sammanslagenMed, PostId(100));
        QCOMPARE(läst->kort[2].sammanslagenMed, PostId(0));
        // A file from before merges were marked reads without marks.
        QByteArray gammal = json;
        QVERIFY(gammal.contains(",\"sammanslagen\":0"));
        gammal.replace(",\"sammanslagen\":0", "");
        QCOMPARE(Synkfil::frånJson(gammal, reg, "h", nyttId)->kort[1].sammanslagenMed, PostId(0));

        slåIhop(t, 10, {12}, false);
        QCOMPARE(t.kort[1].sammanslagenMed, PostId(0));
        QCOMPARE(t.kort[2].sammanslagenMed, PostId(13)); // another merge's mark stays

        // Merged on before the save: 12 into 16, then 16 into 14; the mark
        // is written as the place of 14, the record that is in the file.
        Kortpost sexton = t.kort[0];
        sexton.post = 16;
        sexton.href = QStringLiteral("/dav/anna/kontakter/16.vcf");
        t.kort.push_back(sexton);
        t.kort[2].sammanslagenMed = 0;
        slåIhop(t, 16, {12}, true);
        slåIhop(t, 14, {16}, true);
        const auto kedja = Synkfil::frånJson(Synkfil::tillJson(t, reg, "h", sparadPosition), reg, "h", nyttId);
        QCOMPARE(kedja->kort[1].sammanslagenMed, PostId(101));
        QCOMPARE(kedja->kort[3].sammanslagenMed, PostId(101));
    }

    // The state belongs to the file it was written with: another file (edited
    // elsewhere, a backup) or another path keeps the binding but pairs nothing.
    void bundet_till_fil_och_sokvag() {
        const QString reg = m_mapp.filePath(QStringLiteral("b.rgr"));
        const QByteArray hash = Synkfil::filhash("version 1");
        QVERIFY(Synkfil::skriv(reg, hash, exempel(), sparadPosition));
        const auto annanFil = Synkfil::läs(reg, Synkfil::filhash("version 2"), nyttId);
        QVERIFY(annanFil);
        QVERIFY(!annanFil->parad);
        QCOMPARE(annanFil->bindning.adressbok, exempel().bindning.adressbok);
        for (const Kortpost &k : annanFil->kort)
            QCOMPARE(k.post, PostId(0));
        QVERIFY(!Synkfil::läs(m_mapp.filePath(QStringLiteral("c.rgr")), hash, nyttId));
        QVERIFY(Synkfil::sökvägFör(reg) != Synkfil::sökvägFör(m_mapp.filePath(QStringLiteral("c.rgr"))));
        QVERIFY(Synkfil::taBort(reg));
        QVERIFY(!Synkfil::läs(reg, hash, nyttId));
    }

    void trasiga_filer_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("läsbar");
        QTest::addColumn<bool>("parad");
        const QByteArray hash = Synkfil::filhash("x");
        QTest::newRow("skräp") << QByteArray("{ inte json") << false << false;
        QTest::newRow("lista") << QByteArray("[]") << false << false;
        QTest::newRow("annan version") << QByteArray("{\"version\": 99}") << false << false;
        const QByteArray dubbel =
            Synkfil::tillJson(exempel(), m_mapp.filePath(QStringLiteral("d.rgr")), hash, [](PostId) { return 0; });
        QTest::newRow("samma post två gånger") << dubbel << true << false;
    }
    void trasiga_filer() {
        QFETCH(QByteArray, json);
        QFETCH(bool, läsbar);
        QFETCH(bool, parad);
        const auto t = Synkfil::frånJson(json, m_mapp.filePath(QStringLiteral("d.rgr")), Synkfil::filhash("x"), nyttId);
        QCOMPARE(bool(t), läsbar);
        if (t)
            QCOMPARE(t->parad, parad);
    }

    // In a private D-Bus session without a keyring nothing is stored anywhere;
    // with gnome-keyring the password goes in and comes back.
    void hemlighet_utan_nyckelring() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
            QSKIP("dbus-run-session is not installed");
        const QString ut = prov(QStringLiteral("utan"));
        QCOMPARE(ut, QStringLiteral("spara=ingen läs=ingen"));
        QVERIFY(!hemmetHåller("sju hemliga ord"));
    }
    void hemlighet_med_nyckelring() {
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
            QSKIP("gnome-keyring or dbus-run-session is not installed");
        const QString ut = prov(QStringLiteral("med"));
        QCOMPARE(ut, QStringLiteral("spara=ok läs=ok:sju hemliga ord bort=ok läs=saknas"));
        QVERIFY(!hemmetHåller("sju hemliga ord", QStringLiteral("keyrings")));
    }

public:
    // Runs this program in a D-Bus session of its own, with or without a keyring.
    static QString prov(const QString &slag) {
        QString skal = QStringLiteral("\"$0\" --hemlighet-prov");
        if (slag == QLatin1String("med"))
            skal = QStringLiteral("eval \"$(printf 'nyckel' | gnome-keyring-daemon --unlock --components=secrets)\" && "
                                  "\"$0\" --hemlighet-prov; r=$?; kill \"$GNOME_KEYRING_PID\" 2>/dev/null; exit $r");
        // Without a keyring: a bus that starts no services, so none can stand in for the secret store.
        QTemporaryDir mapp;
        const QString buss = mapp.filePath(QStringLiteral("buss.conf"));
        QFile f(buss);
        if (!f.open(QIODevice::WriteOnly))
            return QStringLiteral("ingen bussfil");
        f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\"><busconfig><type>session</type>"
                "<listen>unix:tmpdir=" +
                QFile::encodeName(mapp.path()) +
                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                "</policy></busconfig>");
        f.close();
        QStringList argument;
        if (slag == QLatin1String("utan"))
            argument << QStringLiteral("--config-file=") + buss;
        argument << QStringLiteral("--") << QStringLiteral("sh") << QStringLiteral("-c") << skal
                 << QCoreApplication::applicationFilePath();
        QProcess p;
        p.start(QStringLiteral("dbus-run-session"), argument);
        if (!p.waitForFinished(60000)) {
            p.kill();
            return QStringLiteral("timeout");
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Whether any file under the home folder holds the text (the keyring's own
    // folder, where it is encrypted, left out).
    bool hemmetHåller(const QByteArray &text, const QString &utom = {}) {
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString fil = it.next();
            if (!utom.isEmpty() && fil.contains(QLatin1Char('/') + utom + QLatin1Char('/')))
                continue;
            QFile f(fil);
            if (f.size() < 10 * 1024 * 1024 && f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
                return true;
        }
        return false;
    }
};

static const char *namn(Hemlighet::Utfall u) {
    switch (u) {
    case Hemlighet::Utfall::Ok:
        return "ok";
    case Hemlighet::Utfall::Saknas:
        return "saknas";
    case Hemlighet::Utfall::IngenLagring:
        return "ingen";
    case Hemlighet::Utfall::Fel:
        return "fel";
    }
    return "?";
}

int main(int argc, char **argv) {
    if (argc > 1 && qstrcmp(argv[1], "--hemlighet-prov") == 0) {
        QCoreApplication app(argc, argv);
        const QString n = Hemlighet::nyckel(QStringLiteral("anna"), QStringLiteral("https://moln.example.se/k/"));
        const auto sparat = Hemlighet::spara(n, QStringLiteral("sju hemliga ord"));
        QByteArray ut = QByteArray("spara=") + namn(sparat);
        const auto läst = Hemlighet::läs(n);
        ut += QByteArray(" läs=") + namn(läst.utfall);
        if (läst.utfall == Hemlighet::Utfall::Ok) {
            ut += ':' + läst.lösenord.toUtf8();
            ut += QByteArray(" bort=") + namn(Hemlighet::taBort(n));
            ut += QByteArray(" läs=") + namn(Hemlighet::läs(n).utfall);
        }
        std::fputs(ut.constData(), stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestTillstand t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_tillstand.moc"
