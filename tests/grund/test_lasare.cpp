// Every reader of a file the program has, over what a user's folders can hold
// in that file's place: a FIFO (whose ordinary open blocks for ever), a
// folder, a link to /dev/zero (which never ends), a file over the reader's
// cap, and a file that vanishes or becomes a FIFO between the check and the
// open. None of them may block, none is read, and each reader goes on as it
// would without the file. A regular file of the same place is read, so that
// every row shows its reader at work. Before the one reader, the sync state
// and the imported UIDs blocked on the FIFO and read /dev/zero until the
// memory ran out.
#include "grund/lasare.h"
#include "kontakter/core/kontaktfil.h"
#include "kontakter/uidfil.h"
#include "platform/qtplattform.h"
#include "register/postlager.h"
#include "register/posttabell.h"
#include "register/registerfil.h"
#include "synk/tillstand.h"
#include "testmiljo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const QString App = QStringLiteral("Lasartest");

// What the program logged while a reader ran.
QMutex loggLås;
QStringList logg;
void samla(QtMsgType, const QMessageLogContext &, const QString &text) {
    QMutexLocker l(&loggLås);
    logg << text;
}

struct Läsare {
    QString fil;               // where the reader finds its file
    QByteArray giltig;         // a file it reads
    qint64 tak;                // the largest it reads
    std::function<bool()> läs; // runs the real reader: true when it took the file's content
    bool loggar;               // a file it leaves out is named in the log
};

bool mkfifo(const QString &fil) { return ::mkfifo(QFile::encodeName(fil).constData(), 0600) == 0; }

// A FIFO's reader blocked in its open goes on when a writer comes and goes.
void släpp(const QString &fil) {
    const int fd = ::open(QFile::encodeName(fil).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

class TestLasare : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_program;

    // The register the side files belong to, as a table that has read it.
    QByteArray m_register = Testmiljo::postrader({"Dahl", "Eva"});
    RecordTable m_tabell;

    Läsare läsareFör(const QString &namn) {
        if (namn == u"register") {
            const QString fil = m_tmp.filePath(s("r.rgr"));
            return {fil, m_register, Lasare::Tak::Register, [fil] { return Registerfil::läsBytes(fil).has_value(); },
                    false};
        }
        if (namn == u"import") {
            const QString fil = m_tmp.filePath(s("k.vcf"));
            return {fil, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Dahl;Eva;;;\r\nFN:Eva Dahl\r\nEND:VCARD\r\n",
                    Lasare::Tak::Kontaktfil,
                    [fil] {
                        const Kontaktfil::Import l = Kontaktfil::läsFil(fil);
                        return !l.oläslig && l.poster.size() == 1;
                    },
                    false};
        }
        if (namn == u"inställningar") {
            const QString fil = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                QLatin1Char('/') + App + QLatin1Char('/') + App + s(".ini");
            return {fil, "[Inst%E4llningar]\nFavorit=/hem/a.rgr\n", Lasare::Tak::Inställningar,
                    [] {
                        QtPlattform p;
                        return p.läsInställning(App, s("Inställningar"), s("Favorit"), s("standard")) ==
                               s("/hem/a.rgr");
                    },
                    true};
        }
        if (namn == u"mimeapps.list") {
            // Read, the user's own default stays and the register's is added.
            const QString fil =
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + s("/mimeapps.list");
            const QString program = m_program;
            return {fil, "[Default Applications]\ntext/plain=annan.desktop\n", Lasare::Tak::Skrivbordsfil,
                    [fil, program] {
                        QtPlattform p;
                        p.registreraFiltyp(program, s(".rgr"), s("Vikanto7"), s("Adressfil till Vikanto7"));
                        const QByteArray efter = QFileInfo(fil).isFile() ? Testmiljo::läs(fil) : QByteArray();
                        return efter.contains("text/plain=annan.desktop") &&
                               efter.contains("application/x-vikanto7-register=");
                    },
                    false};
        }
        if (namn == u"synktillstånd") {
            const QString reg = m_tmp.filePath(s("s.rgr"));
            const QByteArray hash = Synk::Synkfil::filhash(m_register);
            Synk::Synktillstånd t;
            t.bindning.server = s("moln.example.se");
            t.bindning.adressbok = QUrl(s("https://moln.example.se/dav/eva/"));
            const QString fil = Synk::Synkfil::sökvägFör(reg);
            QFile::remove(fil);
            if (!Synk::Synkfil::skriv(reg, hash, t, [](PostId) { return -1; }))
                return {};
            const QByteArray giltig = Testmiljo::läs(fil);
            return {fil, giltig, Lasare::Tak::Synktillstånd,
                    [reg, hash] { return Synk::Synkfil::läs(reg, hash, [](int) { return PostId(0); }).has_value(); },
                    true};
        }
        if (namn == u"importerade UID") {
            const QString reg = m_tmp.filePath(s("u.rgr"));
            const QString fil = Uidfil::sökvägFör(reg);
            QFile::remove(fil);
            const PostId id = m_tabell.idFörPosition(0);
            if (!Uidfil::skriv(reg, m_register, {{id, s("uid-eva")}}, m_tabell))
                return {};
            const QByteArray giltig = Testmiljo::läs(fil);
            return {fil, giltig, Lasare::Tak::Importuid,
                    [this, reg, id] { return Uidfil::läs(reg, m_register, m_tabell).value(id) == s("uid-eva"); }, true};
        }
        return {};
    }

    // Puts the case in the reader's place.
    bool gör(const QString &fall, const Läsare &l) {
        const QString &fil = l.fil;
        QDir().mkpath(QFileInfo(fil).absolutePath());
        if (fall == u"vanlig fil" || fall == u"försvinner" || fall == u"blir en fifo")
            return Testmiljo::skriv(fil, l.giltig);
        if (fall == u"fifo")
            return mkfifo(fil);
        if (fall == u"mapp")
            return QDir().mkdir(fil);
        if (fall == u"länk till /dev/zero")
            return QFileInfo::exists(s("/dev/zero")) && QFile::link(s("/dev/zero"), fil);
        if (fall == u"över taket") {
            // Sparse: larger than the cap, without the disk space. It starts
            // as the file the reader reads, so only its size is wrong.
            QFile f(fil);
            return f.open(QIODevice::WriteOnly) && f.write(l.giltig) == l.giltig.size() && f.resize(l.tak + 1);
        }
        return false;
    }

    static void städa(const QString &fil) {
        if (QFileInfo(fil).isDir() && !QFileInfo(fil).isSymLink())
            QDir(fil).removeRecursively();
        else
            QFile::remove(fil);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        std::optional<Postlager> lager = Postlager::frånFil(m_register, Registerfil::MaxPoster);
        QVERIFY(lager);
        m_tabell.läsInLager(std::move(*lager));
        m_tabell.markeraSparad();
        // A program of its own for the desktop registration to name.
        m_program = m_tmp.filePath(s("program/vikanto7"));
        QVERIFY(QDir().mkpath(QFileInfo(m_program).absolutePath()));
        QVERIFY(Testmiljo::skriv(m_program, "#!/bin/sh\n"));
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void cleanup() { Lasare::sättMellansteg({}); }

    void läsarna_data() {
        QTest::addColumn<QString>("läsare");
        QTest::addColumn<QString>("fall");
        for (const char *läsare :
             {"register", "import", "inställningar", "mimeapps.list", "synktillstånd", "importerade UID"})
            for (const char *fall :
                 {"vanlig fil", "fifo", "mapp", "länk till /dev/zero", "över taket", "försvinner", "blir en fifo"})
                QTest::addRow("%s, %s", läsare, fall) << s(läsare) << s(fall);
    }

    void läsarna() {
        QFETCH(QString, läsare);
        QFETCH(QString, fall);
        const Läsare l = läsareFör(läsare);
        QVERIFY2(!l.fil.isEmpty() && !l.giltig.isEmpty(), "the reader's own file could not be made");
        städa(l.fil);
        if (!gör(fall, l))
            QSKIP("this kind of file cannot be made here");
        const auto efteråt = qScopeGuard([&] { städa(l.fil); });
        const QString fil = l.fil;
        if (fall == u"försvinner")
            Lasare::sättMellansteg([fil](const QString &sökväg) {
                if (sökväg == fil)
                    QFile::remove(fil);
            });
        if (fall == u"blir en fifo")
            Lasare::sättMellansteg([fil](const QString &sökväg) {
                if (sökväg == fil && QFile::remove(fil))
                    mkfifo(fil);
            });

        // The reader runs on a thread of its own, so that one that blocks
        // fails the row instead of hanging the test.
        {
            QMutexLocker lås(&loggLås);
            logg.clear();
        }
        bool läste = false;
        QThread *tråd = QThread::create([&] { läste = l.läs(); });
        const QtMessageHandler förra = qInstallMessageHandler(samla);
        tråd->start();
        const bool klar = tråd->wait(QDeadlineTimer(60000));
        if (!klar) {
            släpp(fil);
            tråd->wait();
        }
        qInstallMessageHandler(förra);
        delete tråd;
        QVERIFY2(klar, "the reader blocked");

        QCOMPARE(läste, fall == u"vanlig fil");
        // A side file left out for its kind is named in the log; one that is
        // simply gone is not there to name.
        if (l.loggar && fall != u"vanlig fil" && fall != u"försvinner") {
            QMutexLocker lås(&loggLås);
            QVERIFY2(logg.filter(QDir::toNativeSeparators(fil)).size() == 1, qPrintable(logg.join(u'\n')));
        }
    }

    // The reasons the reader gives, in the words the messages use.
    void orsakerna_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("orsak");
        QTest::addColumn<bool>("saknas");
        QTest::newRow("fifo") << s("fifo") << s("Det är inte en vanlig fil.") << false;
        QTest::newRow("mapp") << s("mapp") << s("Det är en mapp.") << false;
        QTest::newRow("länk till /dev/zero") << s("länk till /dev/zero") << s("Det är inte en vanlig fil.") << false;
        QTest::newRow("över taket") << s("över taket") << s("Filen är större än 1 MB.") << false;
        QTest::newRow("försvinner") << s("försvinner") << s("Filen finns inte.") << true;
        QTest::newRow("blir en fifo") << s("blir en fifo") << s("Det är inte en vanlig fil.") << false;
        QTest::newRow("byts ut") << s("byts ut") << s("Filen byttes ut medan den lästes. Försök igen.") << false;
        QTest::newRow("länk som leder ingenstans") << s("länk som leder ingenstans") << s("Filen finns inte.") << false;
    }

    void orsakerna() {
        QFETCH(QString, fall);
        QFETCH(QString, orsak);
        QFETCH(bool, saknas);
        const QString fil = m_tmp.filePath(s("orsak"));
        const Läsare l{fil, "innehåll", Lasare::Tak::Inställningar, {}, false};
        städa(fil);
        const auto efteråt = qScopeGuard([&] { städa(fil); });
        if (fall == u"byts ut") {
            // Another program saves the file in its place: a new file, renamed over it.
            QVERIFY(Testmiljo::skriv(fil, "gammalt"));
            Lasare::sättMellansteg([fil](const QString &) {
                Testmiljo::skriv(fil + s(".ny"), "nytt");
                ::rename(QFile::encodeName(fil + s(".ny")).constData(), QFile::encodeName(fil).constData());
            });
        } else if (fall == u"länk som leder ingenstans") {
            QVERIFY(QFile::link(m_tmp.filePath(s("finns inte")), fil));
        } else {
            if (!gör(fall == u"försvinner" || fall == u"blir en fifo" ? s("vanlig fil") : fall, l))
                QSKIP("this kind of file cannot be made here");
            if (fall == u"försvinner")
                Lasare::sättMellansteg([fil](const QString &) { QFile::remove(fil); });
            if (fall == u"blir en fifo")
                Lasare::sättMellansteg([fil](const QString &) {
                    if (QFile::remove(fil))
                        mkfifo(fil);
                });
        }
        const Lasare::Läsning läst = Lasare::läs(fil, Lasare::Tak::Inställningar);
        QVERIFY(!läst);
        QCOMPARE(läst.orsak, orsak);
        QCOMPARE(läst.saknas, saknas);
    }

    // What the reader does read: all of a regular file, through a link too,
    // an empty one as empty, one of exactly its cap; nothing at all is "saknas".
    void vanliga_filer() {
        const QString fil = m_tmp.filePath(s("v.txt")), länk = m_tmp.filePath(s("v.länk"));
        const QByteArray data(1000, 'x');
        QVERIFY(Testmiljo::skriv(fil, data));
        QVERIFY(QFile::link(fil, länk));
        QCOMPARE(Lasare::läs(fil, 1000).data.value_or(QByteArray()), data);
        QCOMPARE(Lasare::läs(länk, 1000).data.value_or(QByteArray()), data);
        QVERIFY(!Lasare::läs(fil, 999));
        QVERIFY(Testmiljo::skriv(fil, {}));
        QCOMPARE(Lasare::läs(fil, 1000).data, std::optional<QByteArray>(QByteArray()));
        const Lasare::Läsning ingen = Lasare::läs(m_tmp.filePath(s("ingen")), 1000);
        QVERIFY(!ingen && ingen.saknas);
        QCOMPARE(ingen.orsak, s("Filen finns inte."));
        QFile::remove(länk);
    }
};

QTEST_MAIN(TestLasare)
#include "test_lasare.moc"
