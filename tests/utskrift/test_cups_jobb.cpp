// The four print jobs through the print dialog's "Skriv ut" onto the real
// cups-pdf queue, read back from the PDF of exactly the job sent. Skips where
// the machine has no such queue (scripts/ci-printer.sh makes it, as root).
#include "cupsko.h"
#include "falskplattform.h"
#include "register/listval.h"
#include "register/variabler.h"
#include "skrivandeplattform.h"
#include "testposter.h"
#include "utskrift/utskriftsdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// A register list in which no record is selected and the order is simply the slots 0 to antal - 1.
// The dialogs read their records through it, so antal has to match the number of records loaded
// into PostLista; initTestCase sets both to three.
struct Hela : Listval {
    int antal = 0;
    std::optional<QString> valdNyckel() const override { return std::nullopt; }
    std::vector<int> platserIListordning() const override {
        std::vector<int> ut;
        for (int i = 0; i < antal; ++i)
            ut.push_back(i);
        return ut;
    }
    void väljPlats(int) override {}
};

// The number is appended to "4100" as it stands, so i must be a single digit to give a five-digit
// postcode: person(3) gets 41003, which the labels print as "410 03".
Post person(int i) {
    Post p = Testhjalp::post(QStringLiteral("Efternamn%1").arg(i), QStringLiteral("Förnamn%1").arg(i));
    p.Telhem = QStringLiteral("031-%1").arg(i);
    p.PostAdress = QStringLiteral("Gatan %1").arg(i);
    p.Postnummer = QStringLiteral("4100%1").arg(i);
    p.Ort = QStringLiteral("Göteborg");
    return p;
}

} // namespace

class TestCupsJobb : public QObject {
    Q_OBJECT

    FalskPlattform p;
    Variabler v;
    Hela lista;

    // Prints through the dialog on the queue and returns the job's text, page by page.
    QStringList skrivUt(Utskriftsdialog &d) {
        // This snapshot must come before the click, because nyttJobb finds the job as the
        // difference from it. It accepts exactly one new number, so a second job sent to the queue
        // meanwhile makes it give up and return an empty path.
        const QSet<QString> före = Cupsko::jobb();
        // The answer has to be waiting before Skrivut_Click, which asks for a printer while it
        // runs.
        p.skrivarsvar.push_back(Cupsko::Kö);
        d.Skrivut_Click();
        const QString pdf = Cupsko::nyttJobb(före);
        if (pdf.isEmpty())
            return {};
        QStringList sidor;
        // simplified() turns line breaks and column gaps into single spaces, so a test can match
        // text that runs over several printed lines. If pdfinfo gives no page count, sidor is -1
        // and the list stays empty.
        for (int s = 1; s <= Pdf::sidor(pdf); ++s)
            sidor << Pdf::text(pdf, s).simplified();
        QFile::remove(pdf);
        return sidor;
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("lpstat or pdftotext is missing (cups-client, poppler-utils).");
        // The script's own result is not looked at; asking finns() again below decides whether the
        // queue is there.
        if (!Cupsko::finns() && getuid() == 0)
            Pdf::kör(QStringLiteral("bash"), {QStringLiteral(VIKANTO_TESTDATA "/../scripts/ci-printer.sh")});
        if (!Cupsko::finns())
            QSKIP("No queue Vikanto-PDF of its own cups-pdf instance; scripts/ci-printer.sh (as root) makes it.");
        // Without a folder nyttJobb would search the current directory and wait out its whole time
        // limit for each job.
        if (Cupsko::utmapp().isEmpty())
            QSKIP("The queue's cups-pdf instance names no output folder.");
        v.AktuellFil = QStringLiteral("/hem/kö.rgr");
        v.PostLista.läsIn({person(1), person(2), person(3)});
        lista.antal = 3;
    }

    void theListOnTheQueue() {
        SkrivUtListaDialog d(p, v, lista, nullptr);
        const QStringList sidor = skrivUt(d);
        QCOMPARE(sidor.size(), 1);
        QVERIFY2(sidor[0].contains(QStringLiteral("kö.rgr")) && sidor[0].contains(QStringLiteral("Sida 1 av 1")),
                 qPrintable(sidor[0]));
        QVERIFY(sidor[0].contains(QStringLiteral("Efternamn2, Förnamn2 031-2")));
    }

    void labelsOnTheQueue() {
        SkrivUtEtiketterDialog d(p, v, lista, nullptr);
        const QStringList sidor = skrivUt(d);
        QCOMPARE(sidor.size(), 1);
        // The three labels stand side by side on the sheet's first row.
        for (const char *t : {"Förnamn3 Efternamn3", "Gatan 3", "410 03 Göteborg"})
            QVERIFY2(sidor[0].contains(QString::fromUtf8(t)), qPrintable(sidor[0]));
    }

    void envelopesOnTheQueue() {
        SkrivUtKuvertDialog d(p, v, lista, nullptr);
        d.Format->setCurrentIndex(4); // DL
        d.Avsändarrutor[0]->setText(QStringLiteral("Bo"));
        const QStringList sidor = skrivUt(d);
        // Each recipient has a page of its own, so index 1 is record 2. The joined lines let
        // sender and address be checked as one string.
        QCOMPARE(sidor.size(), 3);
        QVERIFY2(sidor[1].contains(QStringLiteral("Bo Förnamn2 Efternamn2 Gatan 2 410 02 Göteborg")),
                 qPrintable(sidor[1]));
    }

    void aSerialLetterOnTheQueue() {
        BrevTillFleraDialog d(p, v, lista, nullptr);
        d.Brevtext->setPlainText(QStringLiteral("Tack för i år."));
        const QStringList sidor = skrivUt(d);
        QCOMPARE(sidor.size(), 3);
        // Pages are indexed from 0 but the records from 1. One arg() call fills all three %1
        // markers.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(sidor[i].startsWith(QStringLiteral("Förnamn%1 Efternamn%1 Gatan %1").arg(i + 1)) &&
                         sidor[i].contains(QStringLiteral("Tack för i år.")),
                     qPrintable(sidor[i]));
        QCOMPARE(p.oväntade, 0);
    }

    // Printing on a queue that refuses jobs is stopped with its reason after
    // the print dialog, and nothing is sent.
    void aQueueThatRefusesIsNamed() {
        if (QStandardPaths::findExecutable(QStringLiteral("cupsreject")).isEmpty())
            QSKIP("Needs cupsreject.");
        // CUPS takes the user's default destination from these variables, so they are set before
        // the print dialog opens. They stay set for the rest of the process.
        qputenv("LPDEST", Cupsko::Kö.toLocal8Bit());
        qputenv("PRINTER", Cupsko::Kö.toLocal8Bit());
        QProcess avvisa;
        avvisa.start(QStringLiteral("cupsreject"), {Cupsko::Kö});
        QVERIFY(avvisa.waitForFinished(10000));
        if (avvisa.exitCode() != 0)
            QSKIP("Cannot switch the queue off here (not allowed).");
        SkrivandePlattform riktig;
        QPrinter skrivare(QPrinter::HighResolution);
        skrivare.setPrinterName(Cupsko::Kö);
        QTimer vakt;
        vakt.setInterval(5);
        // skrivardialog blocks in the modal dialog's own event loop, so the dialog has to be
        // accepted from a timer running inside that loop. The timer looks every 5 ms until the
        // active modal widget is a print dialog, then stops itself before accepting.
        QObject::connect(&vakt, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                vakt.stop();
                d->accept();
            }
        });
        vakt.start();
        const bool valt = riktig.skrivardialog(nullptr, skrivare);
        // The queue is opened again before the checks, because a failing QVERIFY or QCOMPARE
        // leaves the function at once and would leave the queue refusing jobs.
        QProcess tillbaka;
        tillbaka.start(QStringLiteral("cupsaccept"), {Cupsko::Kö});
        tillbaka.waitForFinished(10000);
        QVERIFY(!valt);
        QCOMPARE(riktig.texter, QStringList{QStringLiteral("Skrivaren Vikanto-PDF tar inte emot utskrifter.")});
    }
};

QTEST_MAIN(TestCupsJobb)
#include "test_cups_jobb.moc"
