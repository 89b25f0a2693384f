// The sync state holds every contact's full card: it is the user's alone. The
// file is 0600 and its folders 0700, whatever the umask, and a state an
// older version left open to all is narrowed at its next write.
#include "grund/atomiskfil.h"
#include "synk/tillstand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Synk;

namespace {

mode_t läge(const QString &sökväg) {
    struct stat st {};
    if (::stat(QFile::encodeName(sökväg).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

bool sättLäge(const QString &sökväg, mode_t l) { return ::chmod(QFile::encodeName(sökväg).constData(), l) == 0; }

} // namespace

class TestTillstandPrivat : public QObject {
    Q_OBJECT

    mode_t m_umask = 022;

private slots:
    // The loosest umask there is: nothing here may lean on it.
    void init() { m_umask = ::umask(0); }
    void cleanup() {
        ::umask(m_umask);
        qunsetenv("XDG_DATA_HOME");
    }

    void fil_och_mapp_data() {
        QTest::addColumn<bool>("äldre"); // an older version left the folder and the file open to all
        QTest::newRow("första gången") << false;
        QTest::newRow("efter en äldre version") << true;
    }
    void fil_och_mapp() {
        QFETCH(bool, äldre);
        QTemporaryDir hem;
        QVERIFY(hem.isValid());
        const QString data = hem.filePath(QStringLiteral("ny/data"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        const QString reg = hem.filePath(QStringLiteral("a.rgr"));
        const QString fil = Synkfil::sökvägFör(reg);
        QCOMPARE(QFileInfo(fil).absolutePath(), data + QStringLiteral("/Vikanto7/synk"));
        if (äldre) {
            QVERIFY(QDir().mkpath(Synkfil::mapp()));
            QVERIFY(sättLäge(Synkfil::mapp(), 0755));
            QFile f(fil);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{}");
            f.close();
            QVERIFY(sättLäge(fil, 0644));
        }

        Synktillstånd t;
        t.bindning.adressbok = QUrl(QStringLiteral("https://moln.example.se/dav/anna/kontakter/"));
        QString fel;
        QVERIFY2(Synkfil::skriv(reg, Synkfil::filhash("innehåll"), t, {}, &fel), qPrintable(fel));
        QCOMPARE(läge(fil), mode_t(0600));
        QCOMPARE(läge(Synkfil::mapp()), mode_t(0700));
        if (!äldre) {
            // Every folder made on the way is the user's alone too.
            QCOMPARE(läge(data + QStringLiteral("/Vikanto7")), mode_t(0700));
            QCOMPARE(läge(data), mode_t(0700));
        }
        QVERIFY(Synkfil::läs(reg, Synkfil::filhash("innehåll"), [](int) { return PostId(0); }));
    }

    // The writer's option and the folder maker on their own: a replaced
    // file's looser mode is not kept, and a file in the folder's place fails.
    void skrivaren() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(QStringLiteral("hemlig"));
        QVERIFY(sparaAtomiskt(fil, "gammal"));
        QCOMPARE(läge(fil), mode_t(0666)); // umask 0: the usual mode of a new file
        QVERIFY(sparaAtomiskt(fil, "ny", nullptr, nullptr, AtomiskFil::Åtkomst::BaraÄgaren));
        QCOMPARE(läge(fil), mode_t(0600));
        QVERIFY(sparaAtomiskt(fil, "igen"));
        QCOMPARE(läge(fil), mode_t(0600)); // a later ordinary write keeps what it replaces

        QString fel;
        QVERIFY(!skapaPrivatMapp(fil + QStringLiteral("/under"), &fel));
        QCOMPARE(fel, QStringLiteral("Det finns en fil med samma namn som mappen."));
        QVERIFY(skapaPrivatMapp(tmp.filePath(QStringLiteral("a/b")), &fel));
        QCOMPARE(läge(tmp.filePath(QStringLiteral("a"))), mode_t(0700));
        QCOMPARE(läge(tmp.filePath(QStringLiteral("a/b"))), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestTillstandPrivat)
#include "test_tillstand_privat.moc"
