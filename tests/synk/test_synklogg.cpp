// The sync's log as a user turns it on for a bug report,
// QT_LOGGING_RULES="vikanto.sync.debug=true", against a real Radicale:
// discovery from an address with the password typed in it, and a card sent
// and fetched. Every request has its line (method, address, status, time);
// no line holds the password, an Authorization header or the card's content.
#include "grund/logg.h"
#include "radicale.h"
#include "synk/dav.h"
#include "synk/upptackt.h"

#include <QMutex>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace Synk;

namespace {

// One caught message. The category is copied into a QString because the message context is only
// lent to the handler for the call.
struct Rad {
    QtMsgType typ;
    QString kategori;
    QString text;
};

// Guards rader while the handler is installed, since a message may come from another thread. The
// test clears the list before installing fånga and reads it after restoring förra, so it takes no
// lock there.
QMutex låset;
QList<Rad> rader;
QtMessageHandler förra = nullptr;

void fånga(QtMsgType typ, const QMessageLogContext &sammanhang, const QString &text) {
    {
        // The inner block frees the lock before the previous handler runs: QMutex is not
        // recursive, and other threads need not wait while that handler writes.
        QMutexLocker l(&låset);
        rader.append({typ, QString::fromLatin1(sammanhang.category ? sammanhang.category : ""), text});
    }
    if (förra)
        förra(typ, sammanhang, text);
}

} // namespace

class TestSynklogg : public QObject {
    Q_OBJECT

    Radicale m_server;

private slots:
    void initTestCase() {
        // A skip here in initTestCase skips the test functions too, so a machine without radicale
        // reports no failure.
        if (!Radicale::finns())
            QSKIP("radicale is not installed");
        QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
        QVERIFY(m_server.skapaAdressbok(QStringLiteral("kontakter"), QStringLiteral("Kontakter")));
    }

    void foljerInteLosenordet() {
        // Without the rule set in main no line would be caught, and the search for secrets would
        // have nothing to look through.
        QVERIFY(loggSynk().isDebugEnabled());
        rader.clear();
        förra = qInstallMessageHandler(fånga);

        // The address as a user types it, password and all.
        QString skrivet = m_server.bas().toString();
        skrivet.insert(skrivet.indexOf(QLatin1String("://")) + 3, QStringLiteral("anna:hemligt%20ord@"));
        const SkrivenAdress delad = delaSkrivenAdress(skrivet);
        // The typed %20 must come back decoded, as the client logs in with this value.
        QCOMPARE(delad.lösenord, m_server.lösenord);
        DavKlient k({delad.användare, delad.lösenord, false});
        const Upptäckt u = hittaAdressböcker(k, serverUrl(skrivet));
        QVERIFY2(!u.fel, u.fel ? qPrintable(u.fel->text) : "");
        QCOMPARE(int(u.adressböcker.size()), 1);

        const QByteArray kort = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:logg-uid\r\nN:Hemlig;Hedda;;;\r\nFN:Hedda "
                                "Hemlig\r\nTEL:+46701234567\r\nEND:VCARD\r\n";
        const QUrl kortadress = u.adressböcker[0].url.resolved(QUrl(QStringLiteral("hedda.vcf")));
        QCOMPARE(k.begär("PUT", kortadress, kort, {{"Content-Type", "text/vcard; charset=utf-8"}}).status, 201);
        const HttpSvar hämtat = k.begär("GET", kortadress);
        QCOMPARE(hämtat.status, 200);
        QVERIFY(hämtat.kropp.contains("Hedda"));
        // Taken out before the loop below, so nothing is appended to rader while it is read.
        qInstallMessageHandler(förra);

        const QString bas = m_server.bas().toString();
        QStringList förfrågningar;
        for (const Rad &r : rader) {
            // A line from another category, such as a Qt network warning during the requests,
            // fails the test too.
            QCOMPARE(r.kategori, QStringLiteral("vikanto.sync"));
            QCOMPARE(int(r.typ), int(QtDebugMsg));
            // The password is sought as typed, decoded and inside the Base64 login; "anna@" and
            // "anna:" catch an address logged with its user information.
            for (const QString &hemligt :
                 {m_server.lösenord, QStringLiteral("hemligt%20ord"), QStringLiteral("Authorization"),
                  QStringLiteral("Basic"), QString::fromLatin1(QByteArray("anna:hemligt ord").toBase64()),
                  QStringLiteral("Hedda"), QStringLiteral("Hemlig"), QStringLiteral("+46701234567"),
                  QStringLiteral("anna@"), QStringLiteral("anna:")})
                QVERIFY2(!r.text.contains(hemligt), qPrintable(r.text));
            // Request lines are told by their time in ms; discovery's own lines are kept out by
            // their prefix.
            if (r.text.contains(QStringLiteral(" ms")) && !r.text.startsWith(QStringLiteral("upptäckt")))
                förfrågningar.append(r.text);
        }
        // Discovery's steps and one line per request: method, address, status, time taken.
        QVERIFY(std::any_of(rader.begin(), rader.end(),
                            [](const Rad &r) { return r.text.startsWith(QStringLiteral("upptäckt: börjar på")); }));
        // At least one PROPFIND from discovery, then the PUT and the GET.
        QVERIFY2(förfrågningar.size() >= 3, qPrintable(förfrågningar.join(QLatin1Char('\n'))));
        QVERIFY2(förfrågningar.first().startsWith(QStringLiteral("PROPFIND %1 207 ").arg(bas)),
                 qPrintable(förfrågningar.first()));
        const QString kortrad = kortadress.toString();
        QVERIFY(std::any_of(förfrågningar.begin(), förfrågningar.end(), [&](const QString &t) {
            return t.startsWith(QStringLiteral("PUT %1 201 ").arg(kortrad));
        }));
        QVERIFY(std::any_of(förfrågningar.begin(), förfrågningar.end(), [&](const QString &t) {
            return t.startsWith(QStringLiteral("GET %1 200 ").arg(kortrad));
        }));
        for (const QString &t : förfrågningar)
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]+ http://127\\.0\\.0\\.1:\\d+/\\S* \\d{3} \\d+ ms \\d+ "
                                                       "byte$"))
                         .match(t)
                         .hasMatch(),
                     qPrintable(t));
    }
};

// Written out instead of using QTEST_GUILESS_MAIN, whose main would create the application with no
// place to set the variable first.
int main(int argc, char **argv) {
    // As a user turns it on, before the application reads its logging rules.
    qputenv("QT_LOGGING_RULES", "vikanto.sync.debug=true");
    QCoreApplication app(argc, argv);
    TestSynklogg test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_synklogg.moc"
