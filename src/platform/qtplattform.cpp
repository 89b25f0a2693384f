#include "platform/qtplattform.h"
#include "platform/svenska.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>

QString QtFilter(const QString &filter) {
    const QStringList delar = filter.split(QLatin1Char('|'));
    QStringList ut;
    for (qsizetype i = 0; i + 1 < delar.size(); i += 2) {
        const QString &text = delar[i];
        const QString mönster = QString(delar[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (text.contains(QLatin1Char('(') + mönster + QLatin1Char(')')))
            ut << text;
        else
            ut << text + QStringLiteral(" (") + mönster + QLatin1Char(')');
    }
    if (ut.isEmpty() && !filter.isEmpty())
        ut << filter;
    return ut.join(QStringLiteral(";;"));
}

Plattform::Svar QtPlattform::meddelande(QWidget *ägare, const QString &text, const QString &titel, Ikon ikon,
                                        Knappar knappar) {
    QMessageBox box(ägare);
    box.setWindowTitle(titel);
    box.setTextFormat(Qt::PlainText);
    QString visad = text;
    visad.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(visad);
    box.setIcon(ikon == Ikon::Fråga ? QMessageBox::Question : QMessageBox::Information);
    // Our own Swedish captions, whatever the system's language.
    QPushButton *ja = nullptr, *nej = nullptr, *avbryt = nullptr, *ok = nullptr;
    switch (knappar) {
    case Knappar::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    case Knappar::JaNej:
        ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        nej = box.addButton(QStringLiteral("&Nej"), QMessageBox::NoRole);
        box.setDefaultButton(ja);
        box.setEscapeButton(nej);
        break;
    case Knappar::JaNejAvbryt:
        ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        nej = box.addButton(QStringLiteral("&Nej"), QMessageBox::NoRole);
        avbryt = box.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
        box.setDefaultButton(ja);
        box.setEscapeButton(avbryt);
        break;
    }
    box.exec();
    QAbstractButton *svar = box.clickedButton();
    if (svar && svar == ja)
        return Svar::Ja;
    if (svar && svar == nej)
        return Svar::Nej;
    if (knappar == Knappar::Ok)
        return Svar::Ok;
    return knappar == Knappar::JaNej ? Svar::Nej : Svar::Avbryt;
}

Plattform::Val<QString> QtPlattform::filDialog(QWidget *ägare, const FilFråga &fråga) {
    QFileDialog d(ägare);
    d.setObjectName(QStringLiteral("Filval"));
    if (!fråga.titel.isEmpty())
        d.setWindowTitle(fråga.titel);
    d.setNameFilter(QtFilter(fråga.filter));
    // An open dialog accepts the name of a file that does not exist yet.
    d.setFileMode(QFileDialog::AnyFile);
    d.setAcceptMode(fråga.typ == Filtyp::Spara ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!fråga.frågaFöreErsätt)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fråga.startnamn.isEmpty())
        d.selectFile(fråga.startnamn);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {Utfall::Avbrutet, {}};
    return {Utfall::Valt, d.selectedFiles().constFirst()};
}

Plattform::Val<QColor> QtPlattform::färgDialog(QWidget *ägare, const QColor &start) {
    QColorDialog d(start, ägare);
    if (d.exec() != QDialog::Accepted)
        return {Utfall::Avbrutet, start};
    return {Utfall::Valt, d.selectedColor()};
}

Plattform::Val<QFont> QtPlattform::typsnittDialog(QWidget *ägare, const QFont &start) {
    // A face the desktop lacks ("Courier New") opens the dialog on the face
    // that stands in for it, so that what is marked is what the user sees.
    QFont visad = start;
    if (!QFontDatabase::families().contains(start.family()))
        visad.setFamily(QFontInfo(start).family());
    QFontDialog d(visad, ägare);
    d.setOption(QFontDialog::ScalableFonts, true);
    d.setOption(QFontDialog::NonScalableFonts, true);
    SvenskaTypsnittsstilar(d);
    if (d.exec() != QDialog::Accepted)
        return {Utfall::Avbrutet, start};
    return {Utfall::Valt, d.selectedFont()};
}

QString QtPlattform::mappDialog(QWidget *ägare, const QString &titel) {
    return QFileDialog::getExistingDirectory(ägare, titel);
}

bool QtPlattform::öppnaUrl(const QUrl &adress) { return QDesktopServices::openUrl(adress); }

bool QtPlattform::startaProgram(const QString &program, const QStringList &argument) {
    return QProcess::startDetached(program, argument);
}

namespace {
QString inställningsnyckel(const QString &sektion, const QString &nyckel) { return sektion + QLatin1Char('/') + nyckel; }
} // namespace

QString QtPlattform::läsInställning(const QString &app, const QString &sektion, const QString &nyckel,
                                    const QString &standard) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
    return s.value(inställningsnyckel(sektion, nyckel), standard).toString();
}

void QtPlattform::sparaInställning(const QString &app, const QString &sektion, const QString &nyckel,
                                   const QString &värde) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
    s.setValue(inställningsnyckel(sektion, nyckel), värde);
}

QColor QtPlattform::systemfärg(Systemfärg vilken) {
    return QApplication::palette().color(vilken == Systemfärg::Knappyta ? QPalette::Button : QPalette::ButtonText);
}

QString QtPlattform::dagensDatumKort() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

void QtPlattform::avsluta() { QCoreApplication::exit(0); }
