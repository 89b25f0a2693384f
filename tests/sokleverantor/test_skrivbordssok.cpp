// The desktop's search as the session bus asks it, without the bus: the
// registers the program's own settings name, the filter's hits, what a hit
// shows and where it opens, a register read again only when its file
// changed, and registers and settings that cannot be read.
#include "platform/qtplattform.h"
#include "register/texter.h"
#include "settings/core/installningsvarden.h"
#include "settings/senaste.h"
#include "sokleverantor/core/skrivbordssok.h"
#include "testmiljo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Testmiljo::postrader;

namespace {

QString inifil() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vikanto7/Vikanto7.ini");
}

// The ids' places, in order.
QList<int> positioner(Skrivbordssok::Sökare &s, const QStringList &ids) {
    QList<int> ut;
    for (const QString &id : ids)
        ut << (s.öppning(id) ? s.öppning(id)->position : -1);
    return ut;
}

} // namespace

class TestSkrivbordssok : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString fil(const char *namn) const { return m_tmp.filePath(QString::fromLatin1(namn)); }

private slots:
    void initTestCase() {
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        QVERIFY(m_tmp.isValid());
    }

    // The favourite first, then the recent registers; a path written two
    // ways, or empty, once or not at all.
    void registren_fran_installningarna() {
        QFile::remove(inifil());
        const QString a = fil("a.rgr"), b = fil("b.rgr"), c = fil("c.rgr");
        QtPlattform p;
        p.sparaInställning(Texter::Programtitel, Installningsvarden::Sektion, QStringLiteral("Favorit"), b);
        // The main window's own writer of the recent list.
        QVERIFY(Senaste::spara(p, {a, m_tmp.path() + QStringLiteral("/x/../b.rgr"), QString(), c}));
        Skrivbordssok::Inställningskälla källa;
        QCOMPARE(källa.registren(), (QStringList{b, a, c}));

        // Read without a write or a lock: the file and its folder as they were.
        const QFileInfo före(inifil());
        const QStringList filerFöre = QDir(före.path()).entryList(QDir::AllEntries | QDir::Hidden);
        QCOMPARE(Skrivbordssok::Inställningskälla().registren(), (QStringList{b, a, c}));
        QCOMPARE(QFileInfo(inifil()).lastModified(), före.lastModified());
        QCOMPARE(QDir(före.path()).entryList(QDir::AllEntries | QDir::Hidden), filerFöre);

        // A changed store is read again.
        QVERIFY(Senaste::spara(p, {c}));
        QCOMPARE(källa.registren(), (QStringList{b, c}));
    }

    // A store that is a FIFO names no register, never blocks, and says why.
    void installningar_som_ar_en_fifo() {
        QFile::remove(inifil());
        QVERIFY(QDir().mkpath(QFileInfo(inifil()).path()));
        QCOMPARE(::mkfifo(QFile::encodeName(inifil()).constData(), 0600), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no regular file")));
        QCOMPARE(Skrivbordssok::Inställningskälla().registren(), QStringList());
        QFile::remove(inifil());
    }

    // The filter's words and numbers over two registers; what a hit shows and
    // where it opens.
    void traffar_visning_och_oppning() {
        const QString ett = fil("ett.rgr"), två = fil("tva.rgr");
        QVERIFY(Testmiljo::skriv(ett, postrader({"Andersson", "Anna", "-", "-", "08-12 34 56", "070-123 45 67"}) +
                                          postrader({"Berg", "Olle", "-", "+46 70 111 22 33"}) +
                                          postrader({"Andersson", "Bo"})));
        QVERIFY(Testmiljo::skriv(två, postrader({"Cederlund", "Anna", "-", "-", "-", "-", "-", "anna@example.se"})));
        Skrivbordssok::Sökare s({}, [&] { return QStringList{ett, två}; });

        // Every word in some field; each register's hits as its list sorts.
        const QStringList anna = s.sök({QStringLiteral("anna")});
        QCOMPARE(anna.size(), 2);
        QCOMPARE(s.öppning(anna[0])->fil, ett);
        QCOMPARE(s.öppning(anna[1])->fil, två);
        QCOMPARE(positioner(s, s.sök({QStringLiteral("andersson")})), (QList<int>{0, 2}));
        QCOMPARE(positioner(s, s.sök({QStringLiteral("anders"), QStringLiteral("BO")})), QList<int>{2});
        // A number with other separators, and the terms of one number.
        QCOMPARE(positioner(s, s.sök({QStringLiteral("0701112233")})), QList<int>{1});
        QCOMPARE(positioner(s, s.sök({QStringLiteral("070"), QStringLiteral("111"), QStringLiteral("22")})),
                 QList<int>{1});
        QVERIFY(s.sök({QStringLiteral("  ")}).isEmpty());
        QVERIFY(s.sök({}).isEmpty());

        // The name, and the first telephone number that is there.
        const auto v = s.visning(anna[0]);
        QVERIFY(v);
        QCOMPARE(v->namn, QStringLiteral("Anna Andersson"));
        QCOMPARE(v->telefon, QStringLiteral("08-12 34 56"));
        QCOMPARE(s.visning(anna[1])->telefon, QString());

        // An id naming a register the settings do not name opens nothing.
        const QString främmande = QString(anna[0]).replace(ett, fil("annan.rgr"));
        QVERIFY(!s.visning(främmande));
        QVERIFY(!s.öppning(QStringLiteral("trasigt")));
    }

    // Read once; again only when the file changed, and then a hit is found
    // by its content where it moved, and is gone when its record is.
    void last_igen_bara_efter_andring() {
        const QString r = fil("andras.rgr");
        QVERIFY(Testmiljo::skriv(r, postrader({"Ek", "Eva"}) + postrader({"Lind", "Lars"})));
        Skrivbordssok::Sökare s({}, [&] { return QStringList{r}; });
        const QStringList lars = s.sök({QStringLiteral("lars")});
        QCOMPARE(positioner(s, lars), QList<int>{1});
        for (int i = 0; i < 5; ++i)
            s.sök({QStringLiteral("e")});
        QCOMPARE(s.läsningar(), 1);

        // Another program puts a record first: the old hit opens at its new place.
        QVERIFY(Testmiljo::skriv(r + QStringLiteral(".ny"),
                                 postrader({"Alm", "Ada"}) + postrader({"Ek", "Eva"}) + postrader({"Lind", "Lars"})));
        QVERIFY(QFile::remove(r));
        QVERIFY(QFile::rename(r + QStringLiteral(".ny"), r));
        QCOMPARE(s.öppning(lars[0])->position, 2);
        QCOMPARE(positioner(s, s.sök({QStringLiteral("ada")})), QList<int>{0});
        QCOMPARE(s.läsningar(), 2);

        // The record changed: the old hit is gone.
        QVERIFY(Testmiljo::skriv(r, postrader({"Lind", "Lars", "Lasse"})));
        QVERIFY(!s.öppning(lars[0]));
        QCOMPARE(s.läsningar(), 3);
    }

    // A register that cannot be read gives no hits and one line in the log,
    // never a hang; the others are searched.
    void register_som_inte_kan_lasas_data() {
        QTest::addColumn<QString>("namn");
        QTest::addColumn<QString>("logg");
        QTest::newRow("FIFO") << "fifo.rgr"
                              << "could not read the register";
        QTest::newRow("mapp") << "mapp.rgr"
                              << "could not read the register";
        QTest::newRow("saknas") << "saknas.rgr"
                                << "could not read the register";
        QTest::newRow("slutar inne i en post") << "halv.rgr"
                                               << "is no register";
    }
    void register_som_inte_kan_lasas() {
        QFETCH(QString, namn);
        QFETCH(QString, logg);
        const QString trasig = m_tmp.filePath(namn);
        QFile::remove(trasig);
        if (namn == QStringLiteral("fifo.rgr"))
            QCOMPARE(::mkfifo(QFile::encodeName(trasig).constData(), 0600), 0);
        else if (namn == QStringLiteral("mapp.rgr"))
            QVERIFY(QDir().mkpath(trasig));
        else if (namn == QStringLiteral("halv.rgr"))
            QVERIFY(Testmiljo::skriv(trasig, "Ek\r\nEva\r\n"));
        const QString god = fil("god.rgr");
        QVERIFY(Testmiljo::skriv(god, postrader({"Ek", "Eva"})));
        Skrivbordssok::Sökare s({}, [&] { return QStringList{trasig, god}; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logg)));
        const QStringList ids = s.sök({QStringLiteral("e")});
        QCOMPARE(ids.size(), 1);
        QCOMPARE(s.öppning(ids[0])->fil, god);
        // The same state is not read or logged again.
        s.sök({QStringLiteral("ev")});
        QCOMPARE(s.läsningar(), 2);
    }

    // No more hits than a desktop shows.
    void hogst_ett_tak() {
        QByteArray data;
        for (int i = 0; i < Skrivbordssok::MaxTräffar + 20; ++i)
            data += postrader({QByteArray("Namn") + QByteArray::number(i), "Per"});
        const QString r = fil("manga.rgr");
        QVERIFY(Testmiljo::skriv(r, data));
        Skrivbordssok::Sökare s({}, [&] { return QStringList{r}; });
        QCOMPARE(s.sök({QStringLiteral("per")}).size(), Skrivbordssok::MaxTräffar);
    }
};

QTEST_MAIN(TestSkrivbordssok)
#include "test_skrivbordssok.moc"
