// Files a user can pick that are not registers: a FIFO (whose open would
// block for ever), devices that never end, a folder, a file larger than any
// register. Each is refused with the open message, at once, from every place
// a register is read: the command line and the favourite at start, Öppna and
// the import dialog; the register that was open stays as it was. Before the
// fix a FIFO here hung the test until its time ran out.
#include "falskplattform.h"
#include "import/importera.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const QByteArray EnPost = Testmiljo::postrader({"Dahl", "Eva"});

// Makes a file of the kind in the temporary folder; the path, or empty when
// it cannot be made here.
QString gör(const QString &slag, const QTemporaryDir &tmp) {
    const QString fil = tmp.filePath(slag + s(".rgr"));
    if (slag == s("fifo"))
        return ::mkfifo(QFile::encodeName(fil).constData(), 0600) == 0 ? fil : QString();
    if (slag == s("mapp"))
        return QDir().mkdir(fil) ? fil : QString();
    if (slag == s("för stor")) {
        // Sparse: larger than the cap, without the disk space.
        QFile f(fil);
        return f.open(QIODevice::WriteOnly) && f.resize(Registerfil::MaxFilstorlek + 1) ? fil : QString();
    }
    if (slag == s("länk till fifo")) {
        const QString fifo = tmp.filePath(s("under.fifo"));
        return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && QFile::link(fifo, fil) ? fil : QString();
    }
    if (slag.startsWith(s("/dev/")))
        return QFileInfo::exists(slag) ? slag : QString();
    return {};
}

} // namespace

class TestFilslag : public QObject {
    Q_OBJECT

private slots:
    void slagen_data() {
        QTest::addColumn<QString>("slag");
        QTest::addColumn<QString>("orsak"); // the open message's last line
        const QString inteVanlig = s("Det är inte en vanlig fil.");
        for (const char *slag : {"fifo", "/dev/zero", "/dev/urandom", "/dev/null", "länk till fifo"})
            QTest::newRow(slag) << s(slag) << inteVanlig;
        QTest::newRow("mapp") << s("mapp") << s("Det är en mapp.");
        QTest::newRow("för stor") << s("för stor") << s("Filen är större än 256 MB.");
    }

    void slagen() {
        QFETCH(QString, slag);
        QFETCH(QString, orsak);
        QTemporaryDir tmp;
        const QString fil = gör(slag, tmp);
        if (fil.isEmpty())
            QSKIP("this kind of file cannot be made here");

        QVERIFY(!Registerfil::läsBytes(fil));
        QVERIFY(!Registerfil::läsFil(fil).ok);
        // The main window's message ends with the file and why.
        const QString öppningsfel =
            Texter::OppnaFel + s("\r\n\r\n") + QDir::toNativeSeparators(fil) + s("\r\n") + orsak;

        // At start: the command line and the favourite both open through here.
        {
            Testhjalp::Huvudmiljö m;
            m.v.AktuellFil = fil;
            QVERIFY(!m.huvud.OppnaRegister());
            QCOMPARE(m.p.meddelandetexter(), QStringList{öppningsfel});
            QCOMPARE(m.v.AktuellFil, QString());
        }
        // Öppna: the open register stays.
        {
            Testhjalp::Huvudmiljö m;
            const QString gammal = tmp.filePath(s("gammal.rgr"));
            QVERIFY(Testmiljo::skriv(gammal, EnPost));
            m.v.AktuellFil = gammal;
            QVERIFY(m.huvud.OppnaRegister());
            m.p.väljFil(fil);
            Testhjalp::kommando(m.huvud, "MnuÖppna");
            QCOMPARE(m.p.meddelandetexter(), QStringList{öppningsfel});
            QCOMPARE(m.v.AktuellFil, gammal);
            QCOMPARE(m.v.AntalPoster(), 1);
        }
        // The import dialog lists nothing and says so.
        {
            Testhjalp::Huvudmiljö m;
            Importera d(m.p, m.v, &m.huvud);
            m.p.väljFil(fil);
            QTest::mouseClick(d.Öppna, Qt::LeftButton);
            QCOMPARE(d.Lista->model()->rowCount(), 0);
            QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::OppnaFel});
        }
    }

    // The kinds a register may be: a regular file, and a link to one.
    void vanliga_filer() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(s("a.rgr")), länk = tmp.filePath(s("l.rgr")), tom = tmp.filePath(s("t.rgr"));
        QVERIFY(Testmiljo::skriv(fil, EnPost));
        QVERIFY(QFile::link(fil, länk));
        QVERIFY(Testmiljo::skriv(tom, {}));
        QCOMPARE(Registerfil::läsBytes(fil).value_or(QByteArray()), EnPost);
        QCOMPARE(Registerfil::läsBytes(länk).value_or(QByteArray()), EnPost);
        QCOMPARE(Registerfil::läsFil(länk).poster.size(), size_t(1));
        QVERIFY(Registerfil::läsBytes(tom).has_value());
        QCOMPARE(Registerfil::läsBytes(fil, EnPost.size()).value_or(QByteArray()), EnPost);
        QVERIFY(!Registerfil::läsBytes(fil, EnPost.size() - 1));
    }
};

QTEST_MAIN(TestFilslag)
#include "test_filslag.moc"
