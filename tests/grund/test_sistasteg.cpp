// The writer's last steps: the sync to disk and the rename (or, for a new
// file, the link) that puts the new file in place. A full disk fails earlier,
// in a write; these steps fail only on a sick disk or a file system that
// turned read-only, so this program fails them itself: it defines fsync,
// rename and linkat, which the writer and Qt's own QSaveFile then call (a
// program's own definitions come before the C library's), and each either
// fails as told or hands on to the C library's. A failed step is a failed
// save: the old file is left byte for byte, no temporary file stays, and the
// register stays marked changed.
#include "falskplattform.h"
#include "grund/atomiskfil.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "register/variabler.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What the next fsync, rename or linkat into the folder does: 0 hands on,
// an error code fails the call with it. Set by the test case, read here.
std::atomic<int> felFsync{0}, felRename{0}, felLinkat{0};
std::atomic<int> anropFsync{0}, anropRename{0}, anropLinkat{0};
QByteArray mappen; // only calls on files in this folder are failed

bool iMappen(const char *sökväg) {
    return sökväg && !mappen.isEmpty() && std::strncmp(sökväg, mappen.constData(), size_t(mappen.size())) == 0;
}

bool fdIMappen(int fd) {
    char namn[64], mål[4096];
    std::snprintf(namn, sizeof namn, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(namn, mål, sizeof mål - 1);
    if (n <= 0)
        return false;
    mål[n] = 0;
    return iMappen(mål);
}

template <class F> F nästa(const char *namn) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, namn)); }

} // namespace

extern "C" {

int fsync(int fd) {
    static const auto riktig = nästa<int (*)(int)>("fsync");
    if (fdIMappen(fd)) {
        ++anropFsync;
        if (const int fel = felFsync.load()) {
            errno = fel;
            return -1;
        }
    }
    return riktig(fd);
}

int rename(const char *från, const char *till) noexcept {
    static const auto riktig = nästa<int (*)(const char *, const char *)>("rename");
    if (iMappen(till)) {
        ++anropRename;
        if (const int fel = felRename.load()) {
            errno = fel;
            return -1;
        }
    }
    return riktig(från, till);
}

int linkat(int frånMapp, const char *från, int tillMapp, const char *till, int flaggor) noexcept {
    static const auto riktig = nästa<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (iMappen(till)) {
        ++anropLinkat;
        if (const int fel = felLinkat.load()) {
            errno = fel;
            return -1;
        }
    }
    return riktig(frånMapp, från, tillMapp, till, flaggor);
}

} // extern "C"

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const QByteArray Gammalt = "gammalt innehåll som ska finnas kvar\r\n";

} // namespace

class TestSistasteg : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_tmp.isValid());
        mappen = QFile::encodeName(m_tmp.path()) + '/';
        anropFsync = anropRename = anropLinkat = 0;
    }
    void cleanup() {
        felFsync = felRename = felLinkat = 0;
        for (const QString &n : QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_tmp.filePath(n));
    }

    // Nothing failed: the file is written, and through the steps failed below
    // (so a Qt that stopped calling one of them shows here, not as a pass).
    void utan_fel() {
        const QString fil = m_tmp.filePath(s("a.rgr")), ny = m_tmp.filePath(s("ny.rgr"));
        QVERIFY(Testmiljo::skriv(fil, Gammalt));
        QVERIFY(sparaAtomiskt(fil, "nytt\r\n"));
        QCOMPARE(Testmiljo::läs(fil), QByteArray("nytt\r\n"));
        QVERIFY(anropFsync > 0);
        QVERIFY(anropRename > 0);
        QVERIFY(sparaAtomiskt(ny, "nytt\r\n"));
        QCOMPARE(Testmiljo::läs(ny), QByteArray("nytt\r\n"));
        QVERIFY(anropLinkat > 0);
    }

    void steg_data() {
        QTest::addColumn<QString>("steg");
        QTest::addColumn<int>("felkod");
        QTest::addColumn<bool>("finnsFörut"); // an old file is replaced
        QTest::addColumn<QString>("orsak");
        const QString io =
            s("Filen kunde inte skrivas (systemet svarade: ") + QString::fromLocal8Bit(std::strerror(EIO)) + s(").");
        QTest::newRow("fsync, in- och utmatningsfel") << s("fsync") << EIO << true << io;
        QTest::newRow("fsync, full disk") << s("fsync") << ENOSPC << true << s("Det finns inte plats på disken.");
        QTest::newRow("fsync, ny fil") << s("fsync") << EIO << false << io;
        QTest::newRow("rename, in- och utmatningsfel") << s("rename") << EIO << true << io;
        QTest::newRow("rename, skrivskyddat") << s("rename") << EROFS << true << s("Filsystemet är skrivskyddat.");
        QTest::newRow("länk, ny fil") << s("linkat") << EIO << false << io;
        QTest::newRow("länk, skrivskyddat") << s("linkat") << EROFS << false << s("Filsystemet är skrivskyddat.");
    }

    // The writer alone: false, the reason, the old file whole, nothing left behind.
    void steg() {
        QFETCH(QString, steg);
        QFETCH(int, felkod);
        QFETCH(bool, finnsFörut);
        QFETCH(QString, orsak);
        const QString fil = m_tmp.filePath(s("register.rgr"));
        if (finnsFörut)
            QVERIFY(Testmiljo::skriv(fil, Gammalt));
        (steg == s("fsync") ? felFsync : steg == s("rename") ? felRename : felLinkat) = felkod;

        QString fel;
        QVERIFY(!sparaAtomiskt(fil, QByteArray(100000, 'n'), &fel));
        QCOMPARE(fel, orsak);
        QVERIFY((steg == s("fsync") ? anropFsync : steg == s("rename") ? anropRename : anropLinkat) > 0);
        if (finnsFörut)
            QCOMPARE(Testmiljo::läs(fil), Gammalt);
        else
            QVERIFY(!QFileInfo::exists(fil));
        QCOMPARE(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden),
                 finnsFörut ? QStringList{s("register.rgr")} : QStringList());
    }

    // The register's save through the main window: the save message with the
    // reason, a failed save, the register still changed, the file as it was.
    void registret_data() {
        QTest::addColumn<QString>("steg");
        QTest::newRow("fsync") << s("fsync");
        QTest::newRow("rename") << s("rename");
    }
    void registret() {
        QFETCH(QString, steg);
        const QString fil = m_tmp.filePath(s("register.rgr"));
        QVERIFY(Testmiljo::skriv(fil, Testmiljo::postrader({"Dahl", "Eva"})));
        const QByteArray gammalt = Testmiljo::läs(fil);
        Testhjalp::Huvudmiljö m;
        m.v.AktuellFil = fil;
        QVERIFY(m.huvud.OppnaRegister());
        m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Testhjalp::post(s("Öberg"), s("Åsa")));
        QVERIFY(m.v.PostLista.ändrad());
        (steg == s("fsync") ? felFsync : felRename) = ENOSPC;

        QCOMPARE(m.huvud.spara(), Interface::Sparning::Misslyckad);
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaFel + s("\r\n\r\nDet finns inte plats på disken.")});
        QVERIFY(m.v.PostLista.ändrad());
        QCOMPARE(Testmiljo::läs(fil), gammalt);
        QCOMPARE(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{s("register.rgr")});

        // Once the disk is well again, the same save goes through.
        felFsync = felRename = 0;
        QCOMPARE(m.huvud.spara(), Interface::Sparning::Sparad);
        QVERIFY(!m.v.PostLista.ändrad());
        QCOMPARE(Registerfil::läsFil(fil).poster.size(), size_t(2));
    }

private:
    QTemporaryDir m_tmp;
};

QTEST_MAIN(TestSistasteg)
#include "test_sistasteg.moc"
