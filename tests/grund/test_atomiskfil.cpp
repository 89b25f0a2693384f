// The one writer: what it does with links at the target path, and what it
// keeps of the file it replaces.
#include "grund/atomiskfil.h"
#include "register/texter.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }
QByteArray namn(const QString &sökväg) { return QFile::encodeName(sökväg); }

constexpr uid_t Annan = 43210; // a user that is not the one running the test
constexpr gid_t AnnanGrupp = 43211;

struct stat status(const QString &sökväg) {
    struct stat st {};
    ::lstat(namn(sökväg).constData(), &st);
    return st;
}

// A private file of the user and a shared folder beside it, in a temporary folder.
struct Delat {
    QTemporaryDir tmp;
    QString privat = tmp.filePath(QStringLiteral("privat"));
    QString delad = tmp.filePath(QStringLiteral("delad"));
    bool klar = Testmiljo::skriv(privat, "hemligt\n") && QDir().mkdir(delad);

    // A link in the shared folder to the private file, owned by another user
    // when främmande (as root only).
    QString länk(const QString &namn, bool främmande) const {
        const QString l = delad + QLatin1Char('/') + namn;
        if (!QFile::link(privat, l))
            return {};
        if (främmande && ::lchown(QFile::encodeName(l).constData(), Annan, AnnanGrupp) != 0)
            return {};
        return l;
    }
    bool läge(int mappläge) const { return ::chmod(QFile::encodeName(delad).constData(), mode_t(mappläge)) == 0; }
    QByteArray innehåll() const { return Testmiljo::läs(privat); }
};

} // namespace

class TestAtomiskfil : public QObject {
    Q_OBJECT

private slots:
    // A link in a folder that is sticky and writable by all is followed only
    // when it is the user's own or the folder owner's; elsewhere links are followed.
    void lankar_data() {
        QTest::addColumn<int>("mappläge");
        QTest::addColumn<bool>("främmandeÄgare");  // the link belongs to another user
        QTest::addColumn<bool>("mappÄgarensLänk"); // the other user owns the folder too
        QTest::addColumn<bool>("följs");
        QTest::newRow("egen länk, vanlig mapp") << 0755 << false << false << true;
        QTest::newRow("egen länk, delad mapp") << 01777 << false << false << true;
        QTest::newRow("främmande länk, delad mapp") << 01777 << true << false << false;
        QTest::newRow("främmande länk, delad mapp som länkens ägare äger") << 01777 << true << true << true;
        QTest::newRow("främmande länk, mapp utan klisterbit") << 0777 << true << false << true;
        QTest::newRow("främmande länk, klisterbit men inte skrivbar för alla") << 01775 << true << false << true;
    }
    void lankar() {
        QFETCH(int, mappläge);
        QFETCH(bool, främmandeÄgare);
        QFETCH(bool, mappÄgarensLänk);
        QFETCH(bool, följs);
        if (främmandeÄgare && ::geteuid() != 0)
            QSKIP("a link owned by another user can only be made as root");
        Delat d;
        QVERIFY(d.klar);
        const QString länk = d.länk(s("adresser.html"), främmandeÄgare);
        QVERIFY(!länk.isEmpty());
        if (mappÄgarensLänk)
            QCOMPARE(::chown(namn(d.delad).constData(), Annan, AnnanGrupp), 0);
        QVERIFY(d.läge(mappläge));

        QString fel;
        bool främmande = true;
        QCOMPARE(sparaAtomiskt(länk, "ny sida\n", &fel, &främmande), följs);
        QCOMPARE(främmande, !följs);
        QCOMPARE(d.innehåll(), följs ? QByteArray("ny sida\n") : QByteArray("hemligt\n"));
        QVERIFY(S_ISLNK(status(länk).st_mode)); // the link itself stays a link
        if (!följs)
            QCOMPARE(fel, FrämmandeLänkText);
    }

    // A chain: the user's own link leading to a planted one is still refused.
    void lankkedja() {
        if (::geteuid() != 0)
            QSKIP("a link owned by another user can only be made as root");
        Delat d;
        QVERIFY(d.klar);
        const QString planterad = d.länk(s("planterad"), true);
        QVERIFY(!planterad.isEmpty());
        QVERIFY(d.läge(01777));
        const QString egen = d.tmp.filePath(s("egen"));
        QVERIFY(QFile::link(planterad, egen));
        QVERIFY(!sparaAtomiskt(egen, "ny\n"));
        QCOMPARE(d.innehåll(), QByteArray("hemligt\n"));
    }

    // The register's save says why it refused the link.
    void registret_sager_varfor() {
        if (::geteuid() != 0)
            QSKIP("a link owned by another user can only be made as root");
        Delat d;
        QVERIFY(d.klar);
        const QString länk = d.länk(s("adresser.rgr"), true);
        QVERIFY(!länk.isEmpty());
        QVERIFY(d.läge(01777));
        Testhjalp::Huvudmiljö m;
        m.v.PostLista.läsIn({Testhjalp::post(s("Öberg"), s("Åsa"))});
        m.v.AktuellFil = länk;
        QCOMPARE(m.huvud.spara(), Interface::Sparning::Misslyckad);
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaFel + s("\r\n\r\n") + FrämmandeLänkText});
        QCOMPARE(d.innehåll(), QByteArray("hemligt\n"));
    }

    // The replaced file keeps its permissions, and as root its owner and group.
    void agare_och_rattigheter() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(s("register.rgr"));
        QVERIFY(Testmiljo::skriv(fil, "gammalt\r\n"));
        QCOMPARE(::chmod(namn(fil).constData(), 0640), 0);
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(namn(fil).constData(), Annan, AnnanGrupp), 0);
        const ino_t före = status(fil).st_ino;
        QVERIFY(sparaAtomiskt(fil, "nytt\r\n"));
        const struct stat efter = status(fil);
        QVERIFY(efter.st_ino != före); // a new file took the old one's place
        QCOMPARE(efter.st_mode & 07777, mode_t(0640));
        if (!root)
            QSKIP("only root may give a file another owner");
        QCOMPARE(efter.st_uid, Annan);
        QCOMPARE(efter.st_gid, AnnanGrupp);
    }

    // Why a write failed, for what needs no special disk: one reason each,
    // the same whichever step of the writer met it.
    void orsaker_data() {
        QTest::addColumn<QString>("namn"); // under the temporary folder
        QTest::addColumn<QString>("orsak");
        QTest::newRow("för långt namn") << QString(256, QLatin1Char('a')) + s(".rgr") << s("Filnamnet är för långt.");
        QTest::newRow("mapp med samma namn") << s("mapp") << s("Det finns en mapp med samma namn.");
        QTest::newRow("mappen finns inte") << s("saknas/a.rgr") << s("Mappen finns inte.");
        QTest::newRow("en fil i mappens ställe") << s("fil/a.rgr") << s("Mappen finns inte.");
        QTest::newRow("inget namn") << QString() << s("Inget filnamn har angetts.");
    }
    void orsaker() {
        QFETCH(QString, namn);
        QFETCH(QString, orsak);
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkdir(s("mapp")));
        QVERIFY(Testmiljo::skriv(tmp.filePath(s("fil")), "x"));
        QString fel;
        QVERIFY(!sparaAtomiskt(namn.isEmpty() ? QString() : tmp.filePath(namn), "nytt\r\n", &fel));
        QCOMPARE(fel, orsak);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{s("fil"), s("mapp")}));
    }

    // A save replaces the file: another hard link keeps the old content.
    void hard_lank_delas() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(s("a.rgr")), annan = tmp.filePath(s("b.rgr"));
        QVERIFY(Testmiljo::skriv(fil, "gammalt\r\n"));
        QCOMPARE(::link(namn(fil).constData(), namn(annan).constData()), 0);
        QVERIFY(sparaAtomiskt(fil, "nytt\r\n"));
        QCOMPARE(Testmiljo::läs(fil), QByteArray("nytt\r\n"));
        QCOMPARE(Testmiljo::läs(annan), QByteArray("gammalt\r\n"));
    }
};

QTEST_MAIN(TestAtomiskfil)
#include "test_atomiskfil.moc"
