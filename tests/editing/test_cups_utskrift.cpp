// Printing for real: a record through the program's own printing path onto a
// cups-pdf queue of the test's own, read back from the PDF of exactly the job
// it sent. scripts/ci-printer.sh sets the queue up; the test runs it when the
// queue is missing and it may.
#include "../utskrift/cupsko.h"
#include "editing/core/utskrift.h"
#include "platform/qtplattform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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

} // namespace

class TestCupsUtskrift : public QObject {
    Q_OBJECT

    QPrinterInfo kö;

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("lpstat or pdftotext is missing (cups-client, poppler-utils).");
        // The test's own queue, made by scripts/ci-printer.sh, which it runs
        // itself when it may (as root) and the queue is not there yet.
        using Cupsko::finns;
        if (!finns() && getuid() == 0)
            Pdf::kör(QStringLiteral("bash"), {QStringLiteral(VIKANTO_TESTDATA "/../scripts/ci-printer.sh")});
        if (!finns())
            QSKIP("No queue Vikanto-PDF of its own cups-pdf instance; scripts/ci-printer.sh (as root) makes it.");
        if (Cupsko::utmapp().isEmpty())
            QSKIP("The queue's cups-pdf instance names no output folder.");
        // The program prints on the user's default queue: this process's
        // default is the test's queue, whatever the machine's default is.
        qputenv("LPDEST", Cupsko::Kö.toLocal8Bit());
        qputenv("PRINTER", Cupsko::Kö.toLocal8Bit());
        kö = QPrinterInfo::defaultPrinter();
        if (kö.printerName() != Cupsko::Kö)
            QSKIP("The print system here does not take the default queue from LPDEST.");
    }

    void printsTheFifteenLinesOnOnePage() {
        const QStringList rader = Utskrift::Rader(post());
        const QSet<QString> före = Cupsko::jobb();
        QtPlattform plattform;
        QString fel;
        QVERIFY2(plattform.skrivUtSida(rader, &fel), qPrintable(fel));

        // The job this test sent, and only its PDF.
        const QString pdf = Cupsko::nyttJobb(före);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no finished job of ") + Cupsko::Kö +
                                            QStringLiteral(" in ") + Cupsko::utmapp()));

        const QString info = Pdf::kör(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));

        QStringList lästa;
        for (const QString &r :
             Pdf::kör(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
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
        const QString lådor =
            Pdf::kör(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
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
        if (QStandardPaths::findExecutable(QStringLiteral("cupsreject")).isEmpty())
            QSKIP("Needs cupsreject.");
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
