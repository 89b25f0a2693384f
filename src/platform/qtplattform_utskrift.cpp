#include "platform/qtplattform.h"

#include "editing/core/utskrift.h"
#include "register/texter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Qt hands the finished page to CUPS without looking at the answer, so a
// queue that refuses jobs would count as printed. Ask the queue first, where
// the CUPS tools are there to ask.
bool köTarEmot(const QString &skrivare) {
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty())
        return true;
    QProcess fråga;
    QProcessEnvironment miljö = QProcessEnvironment::systemEnvironment();
    miljö.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    fråga.setProcessEnvironment(miljö);
    fråga.start(lpstat, {QStringLiteral("-a"), skrivare.section(QLatin1Char('/'), 0, 0)});
    if (!fråga.waitForFinished(5000)) {
        fråga.kill();
        fråga.waitForFinished(1000);
        return true;
    }
    return !QString::fromLocal8Bit(fråga.readAllStandardOutput()).contains(QStringLiteral("not accepting"));
}

} // namespace

// One page of lines on the default printer, in the printer's own default
// font. The page is a 221 by 297 unit system over the printable area; the
// positions are worked out in those units and mapped to the device, while the
// text itself is drawn unscaled so that the font keeps its point size.
bool QtPlattform::skrivUtSida(const QStringList &rader, QString *fel) {
    auto misslyckat = [fel](const QString &varför) {
        if (fel)
            *fel = varför;
        return false;
    };

    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (standard.isNull())
        return misslyckat(QStringLiteral("Ingen standardskrivare är vald."));

    if (!köTarEmot(standard.printerName()))
        return misslyckat(QStringLiteral("Skrivaren %1 tar inte emot utskrifter.").arg(standard.printerName()));

    QPrinter skrivare(standard, QPrinter::HighResolution);
    if (!skrivare.isValid())
        return misslyckat(QStringLiteral("Skrivaren %1 kan inte användas.").arg(standard.printerName()));
    skrivare.setDocName(QStringLiteral("Vikanto7"));

    QPainter målare;
    if (!målare.begin(&skrivare))
        return misslyckat(QStringLiteral("Utskriften till %1 kunde inte startas.").arg(standard.printerName()));

    // The painter's origin is the top-left corner of the printable area.
    const QRectF yta = skrivare.pageLayout().paintRectPixels(skrivare.resolution());
    if (yta.width() <= 0 || yta.height() <= 0) {
        // Nothing is sent: an empty page would be a silent misprint.
        skrivare.abort();
        målare.end();
        return misslyckat(QStringLiteral("Skrivaren har ingen utskrivbar yta."));
    }
    const double skalaX = yta.width() / Utskrift::SidBredd;
    const double skalaY = yta.height() / Utskrift::SidHöjd;

    const QFontMetricsF mått(målare.font(), &skrivare);
    const double radhöjd = mått.height() / skalaY;
    for (const Utskrift::Sidrad &r : Utskrift::Placera(rader, radhöjd))
        målare.drawText(QPointF(r.x * skalaX, r.y * skalaY + mått.ascent()), r.text);

    if (!målare.end() || skrivare.printerState() == QPrinter::Error)
        return misslyckat(QStringLiteral("Utskriften till %1 kunde inte avslutas.").arg(standard.printerName()));
    return true;
}

bool QtPlattform::skrivardialog(QWidget *ägare, QPrinter &skrivare) {
    QPrintDialog dialog(&skrivare, ägare);
    dialog.setObjectName(QStringLiteral("Skrivardialog"));
    // Printing to a file is offered by the program's own "Spara som PDF...".
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    // The jobs print whole: a range of their pages is not offered.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // As for a single page: a queue that refuses jobs would swallow this one in silence.
    if (skrivare.outputFormat() == QPrinter::NativeFormat && !köTarEmot(skrivare.printerName())) {
        meddelande(ägare, QStringLiteral("Skrivaren %1 tar inte emot utskrifter.").arg(skrivare.printerName()),
                   Texter::Programtitel, Ikon::Information, Knappar::Ok);
        return false;
    }
    return true;
}

void QtPlattform::förhandsgranska(QWidget *ägare, QPrinter &skrivare, const std::function<void(QPrinter *)> &rita) {
    QPrintPreviewDialog dialog(&skrivare, ägare);
    dialog.setObjectName(QStringLiteral("Förhandsgranskning"));
    dialog.setWindowTitle(QStringLiteral("Förhandsgranska"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&rita](QPrinter *p) { rita(p); });
    dialog.exec();
}
