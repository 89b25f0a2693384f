// Printing for real: a record through the program's own printing path onto
// the system's default queue, when that queue is a cups-pdf one, read back
// from the PDF it writes. scripts/ci-printer.sh sets such a queue up.
#include "platform/qtplattform.h"
#include "editing/core/utskrift.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

Post post() {
    Post p;
    p.Efternamn = QStringLiteral("Svensson");
    p.Förnamn = QStringLiteral("Anna");
    p.Smeknamn = QStringLiteral("Nisse");
    p.Telhem = QStringLiteral("031-11 22");
    p.Telarbete = QStringLiteral("031-22");
    p.Mobil = QStringLiteral("070-33");
    p.Fax = QStringLiteral("-");
    p.Email = QStringLiteral("anna@example.se");
    p.Hemsida = QStringLiteral("www.example.se");
    p.Personnummer = QStringLiteral("19700101-1234");
    p.PostAdress = QStringLiteral("Storgatan 1");
    p.Postnummer = QStringLiteral("123 45");
    p.Ort = QStringLiteral("Göteborg");
    p.Land = QStringLiteral("Sverige");
    p.Box = QStringLiteral("12");
    p.Notering1 = QStringLiteral("Första åäö ÅÄÖ");
    p.Notering2 = QStringLiteral("Andra");
    return p;
}

QString kör(const QString &program, const QStringList &argument) {
    QProcess p;
    p.start(program, argument);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Where cups-pdf may write a job of this user: its Out folder (with the
// user's home from the password database, not the test's own HOME), the
// anonymous folder and the spool folders.
QStringList pdfMappar() {
    const passwd *pw = getpwuid(getuid());
    const QString hem = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    const QString användare = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    QStringList ut;
    QString out = QStringLiteral("${HOME}/PDF");
    QString anonym = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    QFile konf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (konf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &rad : konf.readAll().split('\n')) {
            const QList<QByteArray> delar = rad.simplified().split(' ');
            if (delar.size() == 2 && delar[0] == "Out")
                out = QString::fromLocal8Bit(delar[1]);
            if (delar.size() == 2 && delar[0] == "AnonDirName")
                anonym = QString::fromLocal8Bit(delar[1]);
        }
    }
    out.replace(QStringLiteral("${HOME}"), hem).replace(QStringLiteral("${USER}"), användare);
    ut << out << anonym << QStringLiteral("/var/spool/cups-pdf/") + användare << hem + QStringLiteral("/PDF");
    ut.removeDuplicates();
    return ut;
}

QString nyPdf(const QStringList &mappar, const QDateTime &sedan) {
    for (const QString &m : mappar) {
        QDirIterator it(m, {QStringLiteral("*.pdf")}, QDir::Files);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            if (f.lastModified() >= sedan)
                return f.absoluteFilePath();
        }
    }
    return {};
}

} // namespace

class TestCupsUtskrift : public QObject {
    Q_OBJECT

    QPrinterInfo kö;

private slots:
    void initTestCase() {
        kö = QPrinterInfo::defaultPrinter();
        if (kö.isNull())
            QSKIP("No default printer here; scripts/ci-printer.sh (as root) makes a cups-pdf queue the default.");
        if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("lpstat or pdftotext is missing (cups-client, poppler-utils).");
        const QString enhet = kör(QStringLiteral("lpstat"), {QStringLiteral("-v"), kö.printerName()});
        if (!enhet.contains(QStringLiteral("cups-pdf:")))
            QSKIP("The default printer is not a cups-pdf queue; this test prints only to one.");
    }

    void printsTheFifteenLinesOnOnePage() {
        const QDateTime start = QDateTime::currentDateTime().addSecs(-2);
        const QStringList rader = Utskrift::Rader(post());
        QtPlattform plattform;
        QString fel;
        QVERIFY2(plattform.skrivUtSida(rader, &fel), qPrintable(fel));

        const QStringList mappar = pdfMappar();
        QString pdf;
        for (int i = 0; i < 600 && pdf.isEmpty(); ++i) {
            QTest::qWait(100);
            pdf = nyPdf(mappar, start);
        }
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF appeared in ") + mappar.join(QStringLiteral(", "))));
        // cups-pdf writes the file in place: wait until its size settles.
        qint64 storlek = -1;
        for (int i = 0; i < 100; ++i) {
            const qint64 nu = QFileInfo(pdf).size();
            if (nu > 0 && nu == storlek)
                break;
            storlek = nu;
            QTest::qWait(100);
        }

        const QString info = kör(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));

        QStringList lästa;
        for (const QString &r : kör(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                    .split(QLatin1Char('\n'))) {
            const QString t = r.trimmed();
            if (!t.isEmpty() && t != QStringLiteral("\f"))
                lästa << t;
        }
        QStringList väntade;
        for (const QString &r : rader)
            väntade << r.trimmed();
        QCOMPARE(lästa, väntade);

        // Where the lines stand: the first at 25, 25 of the 221 by 297 units
        // over the printable area, the rest one font line apart, in a font of
        // its own point size (not scaled by the page units).
        const QString lådor = kör(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression ord(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                                    "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        QList<double> radtopp;
        double förstaX = -1;
        double ordhöjd = 0;
        for (auto m = ord.globalMatch(lådor); m.hasNext();) {
            const auto t = m.next();
            const double y = t.captured(2).toDouble();
            if (förstaX < 0) {
                förstaX = t.captured(1).toDouble();
                ordhöjd = t.captured(3).toDouble() - y;
            }
            if (radtopp.isEmpty() || y - radtopp.last() > 1.0)
                radtopp << y;
        }
        QCOMPARE(radtopp.size(), 15);
        QPrinter skrivare(kö, QPrinter::HighResolution);
        const QRectF yta = skrivare.pageLayout().paintRect(QPageLayout::Point);
        QVERIFY(qAbs(förstaX - (yta.left() + 25.0 * yta.width() / 221.0)) < 3.0);
        QVERIFY(qAbs(radtopp.first() - (yta.top() + 25.0 * yta.height() / 297.0)) < ordhöjd + 3.0);
        const double steg = (radtopp.last() - radtopp.first()) / 14.0;
        for (int i = 1; i < radtopp.size(); ++i)
            QVERIFY(qAbs(radtopp[i] - radtopp[i - 1] - steg) < 1.0);
        // A readable size: a default font line is some 6 to 20 points.
        QVERIFY2(steg > 6.0 && steg < 20.0, qPrintable(QString::number(steg)));
        QVERIFY(ordhöjd > 4.0 && ordhöjd < 20.0);

        QFile::remove(pdf);
    }

    // A queue that refuses jobs is a failure with its reason, not a silent
    // success. Only on the queue that scripts/ci-printer.sh made, which this
    // test may switch off and on again.
    void aQueueThatRefusesIsAFailure() {
        if (kö.printerName() != QStringLiteral("Vikanto-PDF") ||
            QStandardPaths::findExecutable(QStringLiteral("cupsreject")).isEmpty())
            QSKIP("Needs the queue Vikanto-PDF of scripts/ci-printer.sh and cupsreject.");
        QProcess avvisa;
        avvisa.start(QStringLiteral("cupsreject"), {kö.printerName()});
        QVERIFY(avvisa.waitForFinished(10000));
        if (avvisa.exitCode() != 0)
            QSKIP("Cannot switch the queue off here (not allowed).");
        QtPlattform plattform;
        QString fel;
        const bool utskrivet = plattform.skrivUtSida(Utskrift::Rader(post()), &fel);
        QProcess tillbaka;
        tillbaka.start(QStringLiteral("cupsaccept"), {kö.printerName()});
        tillbaka.waitForFinished(10000);
        QVERIFY(!utskrivet);
        QCOMPARE(fel, QStringLiteral("Skrivaren Vikanto-PDF tar inte emot utskrifter."));
    }
};

QTEST_MAIN(TestCupsUtskrift)
#include "test_cups_utskrift.moc"
