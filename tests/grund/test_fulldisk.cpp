// Every writer of the program on a really full file system: a tiny tmpfs
// mounted by the test, filled to the last page (and once mounted read-only). Whatever the size of what is
// written, the writer says it failed, the old file is left byte for byte, no
// temporary file is left behind, and nothing in memory is marked as saved.
#include "falskplattform.h"
#include "grund/atomiskfil.h"
#include "html/core/htmltexter.h"
#include "html/skapahtml.h"
#include "letters/brevmall.h"
#include "mainwindow/interface.h"
#include "platform/qtplattform.h"
#include "register/texter.h"
#include "register/variabler.h"
#include "settings/installningar.h"
#include "skrivandeplattform.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// A tmpfs of its own, mounted over a temporary folder for the test's life.
class Litendisk {
public:
    Litendisk() {
        if (::geteuid() != 0) {
            m_varför = s("needs root to mount a tmpfs");
            return;
        }
        if (!m_mapp.isValid()) {
            m_varför = s("no temporary folder");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(m_mapp.path()).constData(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
            m_varför = s("mount of a tmpfs failed: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_monterad = true;
    }
    ~Litendisk() {
        if (m_monterad)
            ::umount2(QFile::encodeName(m_mapp.path()).constData(), MNT_DETACH);
    }
    bool monterad() const { return m_monterad; }
    const QString &varför() const { return m_varför; }
    QString fil(const QString &namn) const { return m_mapp.filePath(namn); }
    QString mapp() const { return m_mapp.path(); }

    // Takes every free byte; true when the disk then refuses one more.
    bool fyll() {
        const int fd = ::open(QFile::encodeName(fil(s(".fyllnad"))).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, "x", 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void töm() { QFile::remove(fil(s(".fyllnad"))); }
    // Mounts the disk read-only, or writable again.
    bool skrivskydda(bool på) {
        const unsigned long flaggor = MS_REMOUNT | (på ? MS_RDONLY : 0);
        return ::mount("tmpfs", QFile::encodeName(m_mapp.path()).constData(), "tmpfs", flaggor,
                       "size=256k,mode=0755") == 0;
    }

    // The names in the folder, apart from the filler.
    QStringList namn() const {
        QStringList ut = QDir(m_mapp.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        ut.removeAll(s(".fyllnad"));
        return ut;
    }

private:
    QTemporaryDir m_mapp;
    bool m_monterad = false;
    QString m_varför;
};

// A record of about `storlek` bytes in its file form.
Post postAv(int nummer, qsizetype storlek) {
    Post p = Testhjalp::post(s("Efternamn%1").arg(nummer), s("Förnamn"));
    p.Notering1 = QString(std::max<qsizetype>(1, storlek - 60), QLatin1Char('a'));
    p.Aktiv = -1;
    return p;
}

std::vector<Post> poster(int antal, qsizetype storlek) {
    std::vector<Post> ut;
    for (int i = 0; i < antal; ++i)
        ut.push_back(postAv(i, storlek));
    return ut;
}

const QByteArray GammaltInnehåll = "gammalt innehåll som ska finnas kvar\r\n";

} // namespace

class TestFulldisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_disk = std::make_unique<Litendisk>();
        if (!m_disk->monterad())
            QSKIP(qPrintable(m_disk->varför()));
    }
    void cleanup() {
        if (!m_disk || !m_disk->monterad())
            return;
        m_disk->skrivskydda(false);
        m_disk->töm();
        for (const QString &n : m_disk->namn())
            QFile::remove(m_disk->fil(n));
        qunsetenv("TMPDIR");
    }

    void skrivarna_data() {
        QTest::addColumn<QString>("skrivare");
        QTest::addColumn<qsizetype>("storlek"); // bytes of what is written
        // Under Qt's 16 KB write buffer, where a late failure hid, and far over it.
        for (const char *skrivare : {"register", "html", "brev", "atomisk"}) {
            QTest::addRow("%s liten", skrivare) << s(skrivare) << qsizetype(2000);
            QTest::addRow("%s stor", skrivare) << s(skrivare) << qsizetype(600000);
        }
    }
    void skrivarna() {
        QFETCH(QString, skrivare);
        QFETCH(qsizetype, storlek);
        const QString namn = skrivare == s("html") ? s("sida.html") : s("fil");
        const QString mål = m_disk->fil(namn);
        QVERIFY(Testmiljo::skriv(mål, GammaltInnehåll));
        QVERIFY(m_disk->fyll());

        if (skrivare == s("register")) {
            Testhjalp::Huvudmiljö m;
            m.v.PostLista.läsIn(poster(int(storlek / 1000), 1000));
            m.v.PostLista.sättPost(0, postAv(99, 1000)); // a change not saved yet
            QVERIFY(m.v.PostLista.ändrad());
            m.v.AktuellFil = mål;
            QCOMPARE(m.huvud.spara(), Interface::Sparning::Misslyckad);
            // The message's own lines, a blank line and the reason.
            QCOMPARE(m.p.meddelandetexter(),
                     QStringList{Texter::SparaFel + s("\r\n\r\nDet finns inte plats på disken.")});
            QVERIFY(m.v.PostLista.ändrad());
        } else if (skrivare == s("html")) {
            Testhjalp::Huvudmiljö m;
            m.v.PostLista.läsIn(poster(int(storlek / 1000), 1000));
            SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
            d.Filnamn->setText(s("sida"));
            d.Mapp->setText(m_disk->mapp());
            d.Skapa_Click();
            QCOMPARE(m.p.meddelanden.size(), 1);
            QCOMPARE(m.p.meddelanden[0].text, HTMLTexter::KundeInteSkapas + s("\n\n") + QDir::toNativeSeparators(mål) +
                                                  s("\n\nDet finns inte plats på disken. ") + HTMLTexter::FörsökIgen);
        } else if (skrivare == s("brev")) {
            FalskPlattform p;
            Variabler v;
            v.Brevprogram = s("brevprogram");
            Brevmall mall(p, v);
            Post mottagare = Testhjalp::post(s("Öberg"), s("Åsa"));
            // Each box holds at most 32767 characters: the large letter spreads over several.
            const QString lång(std::min<qsizetype>(storlek / 4, 30000), QLatin1Char('b'));
            for (QString Post::*f : {&Post::PostAdress, &Post::Postnummer, &Post::Ort, &Post::Land})
                mottagare.*f = storlek > 10000 ? lång : s("kort");
            mall.fyllMottagare(mottagare);
            p.väljFil(mål);
            mall.Skapamall_Click();
            QCOMPARE(p.meddelanden.size(), 1);
            QCOMPARE(p.meddelanden[0].text, Brevtexter::KundeInteSpara + s("\r\n") + QDir::toNativeSeparators(mål) +
                                                s("\r\n\r\nDet finns inte plats på disken."));
            QVERIFY(p.startadeProgram.isEmpty()); // no letter program on an empty letter
        } else {
            QString fel;
            QVERIFY(!sparaAtomiskt(mål, QByteArray(storlek, 'n'), &fel));
            QCOMPARE(fel, s("Det finns inte plats på disken."));
        }
        QCOMPARE(Testmiljo::läs(mål), GammaltInnehåll);
        QCOMPARE(m_disk->namn(), QStringList{namn}); // no temporary file left
    }

    // A file system that turned read-only (as after a disk error): the reason
    // says so, for the writer and for the register's save.
    void skrivskyddat_filsystem() {
        const QString mål = m_disk->fil(s("register.rgr"));
        QVERIFY(Testmiljo::skriv(mål, GammaltInnehåll));
        QVERIFY(m_disk->skrivskydda(true));
        QString fel;
        QVERIFY(!sparaAtomiskt(mål, "nytt\r\n", &fel));
        QCOMPARE(fel, s("Filsystemet är skrivskyddat."));
        Testhjalp::Huvudmiljö m;
        m.v.PostLista.läsIn(poster(3, 100));
        m.v.AktuellFil = mål;
        QCOMPARE(m.huvud.spara(), Interface::Sparning::Misslyckad);
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaFel + s("\r\n\r\nFilsystemet är skrivskyddat.")});
        QVERIFY(m_disk->skrivskydda(false));
        QCOMPARE(Testmiljo::läs(mål), GammaltInnehåll);
        QCOMPARE(m_disk->namn(), QStringList{s("register.rgr")});
    }

    // The settings: fourteen keys in one write, and a full disk leaves all
    // fourteen of the last good write, with one message. The private copy that
    // is read back lies on the full disk too in the last rows.
    void installningarna_data() {
        QTest::addColumn<qsizetype>("storlek");
        QTest::addColumn<bool>("kopianPåFullDisk");
        QTest::newRow("liten") << qsizetype(10) << false;
        QTest::newRow("stor") << qsizetype(150000) << false;
        QTest::newRow("liten, kopian på full disk") << qsizetype(10) << true;
        QTest::newRow("stor, kopian på full disk") << qsizetype(150000) << true;
    }
    void installningarna() {
        QFETCH(qsizetype, storlek);
        QFETCH(bool, kopianPåFullDisk);
        // The user's configuration folder, where the settings are read and written.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_disk->mapp()));
        const QString ini = m_disk->fil(s("Vikanto7/Vikanto7.ini"));
        {
            SkrivandePlattform p;
            Variabler v;
            Interface huvud(v, p, s("vikanto7"));
            v.Favorit = s("/hem/gammal.rgr");
            SparaInstallningar(p, v, &huvud);
            QCOMPARE(p.texter, QStringList());
        }
        const QByteArray gammal = Testmiljo::läs(ini);
        QCOMPARE(gammal.count("\n") >= 14, true);
        QVERIFY(gammal.contains("Favorit=/hem/gammal.rgr"));

        QVERIFY(m_disk->fyll());
        if (kopianPåFullDisk)
            qputenv("TMPDIR", QFile::encodeName(m_disk->mapp()));
        SkrivandePlattform p;
        Variabler v;
        Interface huvud(v, p, s("vikanto7"));
        v.Favorit = s("/hem/") + QString(storlek, QLatin1Char('f')) + s(".rgr");
        v.HTMLMapp = s("/hem/sidor");
        SparaInstallningar(p, v, &huvud);
        QCOMPARE(p.texter.size(), 1);
        QVERIFY(p.texter[0].startsWith(s("Inställningarna kunde inte sparas.")));
        QVERIFY2(p.texter[0].endsWith(s("\r\n\r\nOrsak: Det finns inte plats på disken.")), qPrintable(p.texter[0]));
        QCOMPARE(Testmiljo::läs(ini), gammal);
        QCOMPARE(QDir(m_disk->fil(s("Vikanto7"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{s("Vikanto7.ini")});
        QCOMPARE(m_disk->namn(), QStringList());

        // With room again, the same write goes through whole.
        m_disk->töm();
        qunsetenv("TMPDIR");
        p.texter.clear();
        SparaInstallningar(p, v, &huvud);
        QCOMPARE(p.texter, QStringList());
        QCOMPARE(p.läsInställning(s("Vikanto7"), s("Inställningar"), s("Favorit"), QString()), v.Favorit);
        QCOMPARE(p.läsInställning(s("Vikanto7"), s("Inställningar"), s("HTMLMapp"), QString()), v.HTMLMapp);
    }

private:
    std::unique_ptr<Litendisk> m_disk;
};

QTEST_MAIN(TestFulldisk)
#include "test_fulldisk.moc"
