// Writers where the user may not write: a read-only folder or file for the
// register, the HTML page, the letter and the export, each with its reason, and a settings store that cannot be
// read or written. Each says it failed and leaves the old file as it was.
// Root ignores permissions; run as root, the program runs itself again
// through setpriv without any capability, so the checks apply as they do to
// an ordinary user.
#include "falskplattform.h"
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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <unistd.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const QByteArray Gammalt = "gammalt innehåll\r\n";

// True when the permissions of files bind this process.
bool behörighetGäller() {
    QTemporaryDir tmp;
    const QString fil = tmp.filePath(s("prov"));
    if (!Testmiljo::skriv(fil, "x") || !QFile::setPermissions(fil, QFileDevice::Permissions()))
        return false;
    QFile f(fil);
    const bool läsbar = f.open(QIODevice::ReadOnly);
    QFile::setPermissions(fil, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return !läsbar;
}

} // namespace

class TestBehorighet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!behörighetGäller())
            QSKIP("file permissions do not bind this process (root without setpriv)");
    }

    void skrivarna_data() {
        QTest::addColumn<QString>("skrivare");
        QTest::addColumn<QString>("hinder");
        for (const char *skrivare : {"register", "html", "brev", "export"})
            for (const char *hinder : {"skrivskyddad mapp", "skrivskyddad fil"})
                QTest::addRow("%s, %s", skrivare, hinder) << s(skrivare) << s(hinder);
    }
    void skrivarna() {
        QFETCH(QString, skrivare);
        QFETCH(QString, hinder);
        QTemporaryDir tmp;
        const QString mapp = tmp.filePath(s("mapp"));
        QVERIFY(QDir().mkdir(mapp));
        const QString mål = mapp + (skrivare == s("html") ? s("/sida.html") : s("/fil"));
        QVERIFY(Testmiljo::skriv(mål, Gammalt));
        const auto läsbar = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        if (hinder == s("skrivskyddad mapp"))
            QVERIFY(QFile::setPermissions(mapp, läsbar));
        else
            QVERIFY(QFile::setPermissions(mål, QFileDevice::ReadOwner));

        // Every writer gives the same reason, after its own lines and a blank one.
        const QString orsak = hinder == s("skrivskyddad mapp") ? s("Du har inte behörighet att skriva i mappen.")
                                                               : s("Filen är skrivskyddad.");
        if (skrivare == s("register")) {
            Testhjalp::Huvudmiljö m;
            m.v.PostLista.läsIn({Testhjalp::post(s("Dahl"), s("Eva"))});
            m.v.AktuellFil = mål;
            QCOMPARE(m.huvud.spara(), Interface::Sparning::Misslyckad);
            QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::SparaFel + s("\r\n\r\n") + orsak});
        } else if (skrivare == s("export")) {
            // Qt's own refusal of a read-only file is said in Swedish too.
            Testhjalp::Huvudmiljö m;
            m.v.PostLista.läsIn({Testhjalp::post(s("Dahl"), s("Eva"))});
            m.p.väljFil(mål + s(".vcf"), 0);
            QVERIFY(QFile::rename(mål, mål + s(".vcf")) || hinder == s("skrivskyddad mapp"));
            if (QFileInfo::exists(mål + s(".vcf")))
                m.p.svar.push_back(Plattform::Svar::Ja); // "Vill du ersätta den?"
            Testhjalp::kommando(m.huvud, "MnuExportera");
            QCOMPARE(m.p.meddelandetexter().last(),
                     s("Det gick inte att skriva filen ") + QDir::toNativeSeparators(mål + s(".vcf")) +
                         s(".\nKontrollera att mappen finns och att du får skriva i den, och försök igen.\n\n") +
                         orsak);
        } else if (skrivare == s("html")) {
            Testhjalp::Huvudmiljö m;
            m.v.PostLista.läsIn({Testhjalp::post(s("Dahl"), s("Eva"))});
            SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
            d.Filnamn->setText(s("sida"));
            d.Mapp->setText(mapp);
            d.Skapa_Click();
            QCOMPARE(m.p.meddelanden.size(), 1);
            QCOMPARE(m.p.meddelanden[0].text, HTMLTexter::KundeInteSkapas + s("\n\n") + QDir::toNativeSeparators(mål) +
                                                  s("\n\n") + orsak + s(" ") + HTMLTexter::FörsökIgen);
        } else {
            FalskPlattform p;
            Variabler v;
            Brevmall mall(p, v);
            mall.fyllMottagare(Testhjalp::post(s("Dahl"), s("Eva")));
            p.väljFil(mål);
            mall.Skapamall_Click();
            QCOMPARE(p.meddelanden.size(), 1);
            QCOMPARE(p.meddelanden[0].text,
                     Brevtexter::KundeInteSpara + s("\r\n") + QDir::toNativeSeparators(mål) + s("\r\n\r\n") + orsak);
        }
        QFile::setPermissions(mapp, läsbar | QFileDevice::WriteOwner);
        if (skrivare == s("export") && hinder == s("skrivskyddad fil"))
            QVERIFY(QFile::rename(mål + s(".vcf"), mål));
        QCOMPARE(Testmiljo::läs(mål), Gammalt);
        QCOMPARE(QDir(mapp).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A register the user may not read: the open message names it and says why.
    void olasbart_register() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(s("hemligt.rgr"));
        QVERIFY(Testmiljo::skriv(fil, Testmiljo::postrader({"Dahl", "Eva"})));
        QVERIFY(QFile::setPermissions(fil, QFileDevice::WriteOwner));
        Testhjalp::Huvudmiljö m;
        m.v.AktuellFil = fil;
        QVERIFY(!m.huvud.OppnaRegister());
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::OppnaFel + s("\r\n\r\n") + QDir::toNativeSeparators(fil) +
                                                     s("\r\nDu har inte behörighet att läsa filen.")});
    }

    // A store that cannot be read whole is not written over, and one in a
    // folder the user may not write to is reported once; both stay as they were.
    void installningarna_data() {
        QTest::addColumn<QString>("hinder");
        QTest::newRow("oläsbar fil") << s("oläsbar fil");
        QTest::newRow("skrivskyddad mapp") << s("skrivskyddad mapp");
    }
    void installningarna() {
        QFETCH(QString, hinder);
        QTemporaryDir tmp;
        // The user's configuration folder, where the settings are read and written.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path()));
        const QString mapp = tmp.filePath(s("Vikanto7"));
        const QString ini = mapp + s("/Vikanto7.ini");
        QVERIFY(QDir().mkdir(mapp));
        const QByteArray gammal = "[Inst%E4llningar]\nFavorit=/hem/gammal.rgr\nAnnan=kvar\n";
        QVERIFY(Testmiljo::skriv(ini, gammal));
        if (hinder == s("oläsbar fil"))
            QVERIFY(QFile::setPermissions(ini, QFileDevice::WriteOwner));
        else
            QVERIFY(QFile::setPermissions(mapp, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        SkrivandePlattform p;
        Variabler v;
        v.Favorit = s("/hem/ny.rgr");
        SparaInstallningar(p, v, nullptr);
        QCOMPARE(p.texter.size(), 1);
        QVERIFY(p.texter[0].startsWith(s("Inställningarna kunde inte sparas.")));
        QFile::setPermissions(mapp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(Testmiljo::läs(ini), gammal);
    }
};

int main(int argc, char **argv) {
    // As root, once more without any capability: the same user, but held to
    // the permissions of files like everyone else.
    // setpriv is tried first: where it may not drop capabilities (a container
    // without CAP_SETPCAP), the tests run as they are and skip with their reason.
    if (::geteuid() == 0 && !std::getenv("VIKANTO_UTAN_FORMAGOR") && ::access("/usr/bin/setpriv", X_OK) == 0 &&
        std::system("/usr/bin/setpriv --bounding-set=-all --inh-caps=-all -- /bin/true") == 0) {
        ::setenv("VIKANTO_UTAN_FORMAGOR", "1", 1);
        std::vector<char *> arg = {const_cast<char *>("setpriv"), const_cast<char *>("--bounding-set=-all"),
                                   const_cast<char *>("--inh-caps=-all"), const_cast<char *>("--")};
        for (int i = 0; i < argc; ++i)
            arg.push_back(argv[i]);
        arg.push_back(nullptr);
        ::execv("/usr/bin/setpriv", arg.data());
        // setpriv could not run: the tests skip with their reason.
    }
    QApplication app(argc, argv);
    TestBehorighet t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_behorighet.moc"
