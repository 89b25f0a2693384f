// What the log says: off but for warnings by default; with debug turned on,
// each open, save and export, the failures with their reason at warning
// level, the programs started and the settings read and written, each in
// its layer's category. Names of files appear; a record's content never does.
#include "falskplattform.h"
#include "grund/logg.h"
#include "mainwindow/interface.h"
#include "platform/qtplattform.h"
#include "register/variabler.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

struct Rad {
    QtMsgType typ;
    QString kategori;
    QString text;
};
QList<Rad> loggen;

void fånga(QtMsgType typ, const QMessageLogContext &sammanhang, const QString &text) {
    if (sammanhang.category && QByteArrayView(sammanhang.category).startsWith("vikanto."))
        loggen.push_back({typ, QString::fromUtf8(sammanhang.category), text});
}

// The lines of a category at a level that hold the text.
qsizetype rader(const char *kategori, QtMsgType typ, const QString &innehåller) {
    return std::count_if(loggen.cbegin(), loggen.cend(), [&](const Rad &r) {
        return r.kategori == QString::fromUtf8(kategori) && r.typ == typ && r.text.contains(innehåller);
    });
}

// A record whose every field the log must never show.
const QList<QByteArray> Hemlig = {"Hemligsson",
                                  "Lösenordia",
                                  "Gömd väg 1",
                                  "12345",
                                  "Dolda",
                                  "Sverige",
                                  "070-1234",
                                  "08-5678",
                                  "08-9999",
                                  "hemlig@example.se",
                                  "www.hemlig.example.se",
                                  "19700101-1234",
                                  "Notering om hälsa",
                                  "Privat rad"};

} // namespace

class TestLogg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(fånga); }
    void init() {
        loggen.clear();
        QLoggingCategory::setFilterRules(QString());
    }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void forval() {
        for (const QLoggingCategory *k : {&loggRegister(), &loggSynk(), &loggImport(), &loggPlattform()}) {
            QVERIFY(k->isWarningEnabled());
            QVERIFY(!k->isDebugEnabled());
            QVERIFY(!k->isInfoEnabled());
        }
        QCOMPARE(QByteArray(loggRegister().categoryName()), QByteArray("vikanto.register"));
        QCOMPARE(QByteArray(loggSynk().categoryName()), QByteArray("vikanto.sync"));
        QCOMPARE(QByteArray(loggImport().categoryName()), QByteArray("vikanto.import"));
        QCOMPARE(QByteArray(loggPlattform().categoryName()), QByteArray("vikanto.platform"));
    }

    // Open, save, a failed save and a failed open, an export: each logged,
    // with the file's name and never the record.
    void registret() {
        QLoggingCategory::setFilterRules(s("vikanto.*.debug=true"));
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(s("adresser.rgr"));
        QVERIFY(Testmiljo::skriv(fil, Testmiljo::postrader(Hemlig)));
        Testhjalp::Huvudmiljö m;
        m.v.AktuellFil = fil;
        QVERIFY(m.huvud.OppnaRegister());
        QCOMPARE(rader("vikanto.register", QtDebugMsg, s("opened ") + fil + s(" (1 records")), 1);

        QCOMPARE(m.huvud.spara(), Interface::Sparning::Sparad);
        QCOMPARE(rader("vikanto.register", QtDebugMsg, s("wrote ") + fil), 1);
        QCOMPARE(rader("vikanto.register", QtDebugMsg, s("saved ") + fil), 1);

        const QString borta = tmp.filePath(s("borta/adresser.rgr"));
        m.v.AktuellFil = borta;
        QCOMPARE(m.huvud.spara(), Interface::Sparning::Misslyckad);
        QCOMPARE(rader("vikanto.register", QtWarningMsg, s("could not write ") + borta), 1);

        m.p.väljFil(tmp.filePath(s("saknas.rgr")));
        Testhjalp::kommando(m.huvud, "MnuÖppna");
        QCOMPARE(rader("vikanto.register", QtWarningMsg,
                       s("could not open ") + tmp.filePath(s("saknas.rgr")) + s(": Filen finns inte.")),
                 1);

        const QString vcf = tmp.filePath(s("alla.vcf"));
        m.p.väljFil(vcf, 0);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QVERIFY(QFileInfo::exists(vcf));
        QCOMPARE(rader("vikanto.import", QtDebugMsg, s("exported 1 records as vCard to ") + vcf), 1);

        for (const Rad &r : loggen)
            for (const QByteArray &fält : Hemlig)
                QVERIFY2(!r.text.contains(QString::fromUtf8(fält)), qPrintable(r.text));
    }

    // Only warnings when debug is off: the failed save is still there.
    void bara_varningar() {
        QTemporaryDir tmp;
        Testhjalp::Huvudmiljö m;
        m.v.PostLista.läsIn({Testhjalp::post(s("Dahl"), s("Eva"))});
        m.v.AktuellFil = tmp.filePath(s("borta/a.rgr"));
        QCOMPARE(m.huvud.spara(), Interface::Sparning::Misslyckad);
        QCOMPARE(loggen.size(), 1);
        QCOMPARE(loggen[0].typ, QtWarningMsg);
        QCOMPARE(loggen[0].kategori, s("vikanto.register"));
    }

    // The desktop: a program started, the settings read and written, one
    // category turned on by itself.
    void plattformen() {
        QLoggingCategory::setFilterRules(s("vikanto.platform.debug=true"));
        QTemporaryDir tmp;
        // The user's configuration folder, where the settings are read and written.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path()));
        QtPlattform p;
        QVERIFY(p.startaProgram(s("/bin/true"), {tmp.filePath(s("brev.txt"))}));
        QCOMPARE(rader("vikanto.platform", QtDebugMsg, s("started /bin/true (1 arguments")), 1);
        QVERIFY(!p.startaProgram(tmp.filePath(s("finns-inte")), {}));
        QCOMPARE(rader("vikanto.platform", QtWarningMsg, s("could not start")), 1);

        QVERIFY(p.sparaInställningar(s("Loggprov"), s("Inställningar"), {{s("Favorit"), s("/hem/a.rgr")}}, nullptr));
        QCOMPARE(rader("vikanto.platform", QtDebugMsg, s("wrote 1 settings to")), 1);
        QCOMPARE(p.läsInställningar(s("Loggprov"), s("Inställningar"), {{s("Favorit"), QString()}}),
                 QStringList{s("/hem/a.rgr")});
        QCOMPARE(rader("vikanto.platform", QtDebugMsg, s("read 1 settings from")), 1);
        // The file writes of the register layer stay off.
        QCOMPARE(rader("vikanto.register", QtDebugMsg, QString()), 0);
    }
};

QTEST_MAIN(TestLogg)
#include "test_logg.moc"
