// Printing when the system has no default printer at all: a failure with a
// reason, never a silent success.
#include "editing/core/utskrift.h"
#include "platform/qtplattform.h"

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

class TestUtanSkrivare : public QObject {
    Q_OBJECT

    QTemporaryDir mapp;

private slots:
    void initTestCase() {
        // A print server that is not there, before anything asks for printers.
        qputenv("CUPS_SERVER", QFile::encodeName(mapp.filePath(QStringLiteral("ingen-cups.sock"))));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("This system reports a default printer even without a print server.");
    }

    void noDefaultPrinterIsAFailure() {
        QtPlattform plattform;
        QString fel;
        QVERIFY(!plattform.skrivUtSida(Utskrift::Rader(Post{}), &fel));
        QCOMPARE(fel, QStringLiteral("Ingen standardskrivare är vald."));
    }
};

QTEST_MAIN(TestUtanSkrivare)
#include "test_utan_skrivare.moc"
