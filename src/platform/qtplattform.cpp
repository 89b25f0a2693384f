#include "platform/qtplattform.h"
#include "platform/svenska.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include "grund/atomiskfil.h"
#include "grund/filfel.h"
#include "grund/lasare.h"
#include "grund/logg.h"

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
    case Knappar::JaNejFörvalNej:
        ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        nej = box.addButton(QStringLiteral("&Nej"), QMessageBox::NoRole);
        box.setDefaultButton(nej);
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
    // A short text under a longer title: the box is made wide enough for its
    // title bar to show the title whole, beside the window's buttons.
    QFont rubrik = box.font();
    rubrik.setBold(true);
    const int titelbredd = QFontMetrics(rubrik).horizontalAdvance(titel) + 8 * box.fontMetrics().height();
    if (auto *rutnät = qobject_cast<QGridLayout *>(box.layout()))
        rutnät->addItem(new QSpacerItem(titelbredd, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                        rutnät->rowCount(), 0, 1, rutnät->columnCount());
    box.exec();
    QAbstractButton *svar = box.clickedButton();
    if (svar && svar == ja)
        return Svar::Ja;
    if (svar && svar == nej)
        return Svar::Nej;
    if (knappar == Knappar::Ok)
        return Svar::Ok;
    return knappar == Knappar::JaNejAvbryt ? Svar::Avbryt : Svar::Nej;
}

namespace {

const QString Citattecken = QStringLiteral("Filnamnet får inte innehålla citattecken (\"). "
                                           "Skriv namnet utan citattecken och försök igen.");

// Qt's own dialog reads a typed name with double quotes as a list of names,
// and a save would go to another file than the one typed. A save dialog takes
// one name: a name with a double quote is refused, and the dialog stays open.
class Filval : public QFileDialog {
public:
    Filval(QtPlattform &plattform, QWidget *ägare) : QFileDialog(ägare), m_plattform(plattform) {}

    void accept() override {
        if (acceptMode() == AcceptSave) {
            const auto *namn = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (namn && namn->text().contains(QLatin1Char('"'))) {
                m_plattform.meddelande(this, Citattecken, windowTitle(), Plattform::Ikon::Information,
                                       Plattform::Knappar::Ok);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QtPlattform &m_plattform;
};

} // namespace

Plattform::Val<QString> QtPlattform::filDialog(QWidget *ägare, const FilFråga &fråga) {
    Filval d(*this, ägare);
    d.setObjectName(QStringLiteral("Filval"));
    if (!fråga.titel.isEmpty())
        d.setWindowTitle(fråga.titel);
    d.setNameFilter(QtFilter(fråga.filter));
    if (const QStringList filter = d.nameFilters(); fråga.startfilter > 0 && fråga.startfilter < filter.size())
        d.selectNameFilter(filter.at(fråga.startfilter));
    // An open dialog accepts the name of a file that does not exist yet.
    d.setFileMode(QFileDialog::AnyFile);
    d.setAcceptMode(fråga.typ == Filtyp::Spara ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!fråga.frågaFöreErsätt)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fråga.startnamn.isEmpty())
        d.selectFile(fråga.startnamn);
    for (;;) {
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return {Utfall::Avbrutet, {}};
        // The desktop's own dialog may hand back more than one name, too.
        const QStringList valda = d.selectedFiles();
        if (fråga.typ != Filtyp::Spara ||
            (valda.size() == 1 && !QFileInfo(valda.constFirst()).fileName().contains(QLatin1Char('"')))) {
            if (fråga.valtFilter)
                *fråga.valtFilter = std::max(0, int(d.nameFilters().indexOf(d.selectedNameFilter())));
            return {Utfall::Valt, valda.constFirst()};
        }
        meddelande(ägare, Citattecken, d.windowTitle(), Ikon::Information, Knappar::Ok);
    }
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

bool QtPlattform::öppnaUrl(const QUrl &adress) {
    // Only the kind of address: the rest is a contact's e-mail address or home page.
    const bool ok = QDesktopServices::openUrl(adress);
    if (ok)
        qCDebug(loggPlattform).noquote() << "opened a" << adress.scheme() << "address in the desktop's program";
    else
        qCWarning(loggPlattform).noquote() << "the desktop could not open a" << adress.scheme() << "address";
    return ok;
}

bool QtPlattform::harProgramFör(const QString &schema) {
    // The desktop opens an address through xdg-open, which gives up (exit 3)
    // when no program takes its scheme: xdg-mime names the one it would use.
    QProcess fråga;
    fråga.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + schema});
    if (!fråga.waitForFinished(3000) || fråga.exitStatus() != QProcess::NormalExit || fråga.exitCode() != 0) {
        fråga.kill();
        fråga.waitForFinished(500);
        return true; // cannot tell: the desktop tries
    }
    const bool finns = !fråga.readAllStandardOutput().trimmed().isEmpty();
    if (!finns)
        qCWarning(loggPlattform).noquote() << "the desktop names no program for" << schema << "addresses";
    return finns;
}

bool QtPlattform::startaProgram(const QString &program, const QStringList &argument) {
    qint64 pid = 0;
    const bool ok = QProcess::startDetached(program, argument, QString(), &pid);
    if (ok)
        qCDebug(loggPlattform).noquote().nospace()
            << "started " << program << " (" << argument.size() << " arguments, pid " << pid << ")";
    else
        qCWarning(loggPlattform).noquote() << "could not start" << program;
    return ok;
}

namespace {
QString inställningsnyckel(const QString &sektion, const QString &nyckel) {
    return sektion + QLatin1Char('/') + nyckel;
}
} // namespace

QString QtPlattform::läsInställning(const QString &app, const QString &sektion, const QString &nyckel,
                                    const QString &standard) {
    return läsInställningar(app, sektion, {{nyckel, standard}}).constFirst();
}

void QtPlattform::sparaInställning(const QString &app, const QString &sektion, const QString &nyckel,
                                   const QString &värde) {
    sparaInställningar(app, sektion, {{nyckel, värde}}, nullptr);
}

namespace {

// The user's files that QSettings reads for app (IniFormat, UserScope): the
// application's own and the organisation's (both named app here), found
// without opening them. The first is the one written.
QStringList användarensInställningsfiler(const QString &app) {
#ifdef Q_OS_WIN
    const QString bas = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    const QString bas = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
    if (bas.isEmpty())
        return {};
    return {bas + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini"),
            bas + QLatin1Char('/') + app + QStringLiteral(".ini")};
}

// The machine's files after them, in the order QSettings falls back to them:
// the application's in every configuration folder, then the organisation's.
QStringList maskinensInställningsfiler(const QString &app) {
    QStringList ut;
#ifndef Q_OS_WIN
    QStringList mappar = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    mappar.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    for (const QString &bas : std::as_const(mappar))
        ut << bas + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini");
    for (const QString &bas : std::as_const(mappar))
        ut << bas + QLatin1Char('/') + app + QStringLiteral(".ini");
#else
    Q_UNUSED(app);
#endif
    return ut;
}

// Why a settings file was not read, for the log and the failed save.
QString inteInställningsfil(const QString &sökväg, const Lasare::Läsning &l) {
    return QStringLiteral("Inställningsfilen %1 kunde inte läsas. %2").arg(QDir::toNativeSeparators(sökväg), l.orsak);
}

} // namespace

QStringList QtPlattform::läsInställningar(const QString &app, const QString &sektion, const Inställningar &nycklar) {
    QStringList ut;
    auto standard = [&] {
        for (const auto &[nyckel, värde] : nycklar)
            ut << värde;
        return ut;
    };
    const QStringList egna = användarensInställningsfiler(app);
    if (!egna.isEmpty())
        m_inställningsfil.insert(app, egna.constFirst());
    // Every file is read through the one reader, which never blocks on a
    // FIFO nor reads a device without end, and QSettings then reads a
    // private copy of the bytes. A store of the user's that is no regular
    // file of sane size is left alone: every key has its standard value. A
    // machine's file that is none is passed over.
    QTemporaryDir arbete;
    if (!arbete.isValid()) {
        qCWarning(loggPlattform).noquote() << "could not make a folder to read the settings in:" << arbete.errorString()
                                           << "The settings start from their standard values.";
        return standard();
    }
    std::vector<std::unique_ptr<const QSettings>> kedja;
    const QStringList filer = egna + maskinensInställningsfiler(app);
    for (qsizetype i = 0; i < filer.size(); ++i) {
        const Lasare::Läsning l = Lasare::läs(filer[i], Lasare::Tak::Inställningar);
        if (l.saknas)
            continue;
        if (!l) {
            qCWarning(loggPlattform).noquote()
                << inteInställningsfil(filer[i], l)
                << (i < egna.size() ? "The settings start from their standard values." : "It is passed over.");
            if (i < egna.size())
                return standard();
            continue;
        }
        const QString kopia = arbete.filePath(QString::number(i) + QStringLiteral(".ini"));
        // A private scratch copy, gone with the folder: it needs no sync.
        QFile f(kopia);
        if (!f.open(QIODevice::WriteOnly) || f.write(*l.data) != l.data->size() || !f.flush()) {
            qCWarning(loggPlattform).noquote()
                << "could not copy the settings" << filer[i] << "to read them:" << f.errorString()
                << "The settings start from their standard values.";
            return standard();
        }
        f.close();
        auto s = std::make_unique<const QSettings>(kopia, QSettings::IniFormat);
        if (s->status() != QSettings::NoError)
            qCWarning(loggPlattform).noquote() << "could not read the settings" << filer[i] << "(status" << s->status()
                                               << "): the defaults are used for what it holds";
        else
            kedja.push_back(std::move(s));
    }
    qCDebug(loggPlattform).noquote() << "read" << nycklar.size() << "settings from" << kedja.size() << "files";
    for (const auto &[nyckel, värde] : nycklar) {
        const QString namn = inställningsnyckel(sektion, nyckel);
        QString text = värde;
        for (const auto &s : kedja)
            if (s->contains(namn)) {
                text = s->value(namn).toString();
                break;
            }
        ut << text;
    }
    return ut;
}

bool QtPlattform::sparaInställningar(const QString &app, const QString &sektion, const Inställningar &värden,
                                     QString *fel) {
    auto misslyckas = [fel](const QString &varför) {
        qCWarning(loggPlattform).noquote() << "could not write the settings:" << varför;
        if (fel)
            *fel = varför;
        return false;
    };
    // The path as the last reading found it, else the user's first file.
    // Only without either does QSettings name it, which reads the files.
    QStringList egna = användarensInställningsfiler(app);
    QString mål = m_inställningsfil.value(app);
    if (mål.isEmpty())
        mål = !egna.isEmpty() ? egna.constFirst()
                              : QSettings(QSettings::IniFormat, QSettings::UserScope, app, app).fileName();
    // A store that could not be read is not written over either; every other
    // key in the store is kept.
    std::optional<QByteArray> innehåll;
    if (!egna.contains(mål))
        egna.prepend(mål);
    for (const QString &fil : std::as_const(egna)) {
        Lasare::Läsning l = Lasare::läs(fil, Lasare::Tak::Inställningar);
        if (!l.saknas && !l)
            return misslyckas(inteInställningsfil(fil, l));
        if (fil == mål)
            innehåll = std::move(l.data);
    }
    // QSettings writes its file through a buffer whose failure on a full disk
    // it does not always see. It writes a private copy instead, which is read
    // back key by key, and the copy's bytes then replace the store through the
    // program's own checked writer: a store is either written whole or left
    // as it was.
    QTemporaryDir arbete;
    if (!arbete.isValid())
        return misslyckas(Filfel::okäntSkrivfel(arbete.errorString()));
    const QString kopia = arbete.filePath(QStringLiteral("installningar.ini"));
    if (innehåll) {
        QString kopiefel;
        if (!sparaAtomiskt(kopia, *innehåll, &kopiefel))
            return misslyckas(kopiefel);
    }
    {
        QSettings s(kopia, QSettings::IniFormat);
        for (const auto &[nyckel, värde] : värden)
            s.setValue(inställningsnyckel(sektion, nyckel), värde);
        s.sync();
        if (s.status() != QSettings::NoError)
            return misslyckas(s.status() == QSettings::FormatError ? QStringLiteral("Inställningsfilen är skadad")
                                                                   : QStringLiteral("Kopian kunde inte skrivas"));
    }
    {
        const QSettings s(kopia, QSettings::IniFormat);
        if (s.status() != QSettings::NoError)
            return misslyckas(QStringLiteral("Kopian kunde inte läsas tillbaka"));
        for (const auto &[nyckel, värde] : värden)
            if (s.value(inställningsnyckel(sektion, nyckel)).toString() != värde)
                return misslyckas(QStringLiteral("Kopian blev inte hel"));
    }
    const Lasare::Läsning kopian = Lasare::läs(kopia, Lasare::Tak::Inställningar);
    if (!kopian)
        return misslyckas(kopian.orsak);
    const QByteArray &bytes = *kopian.data;
    const QString mapp = QFileInfo(mål).absolutePath();
    if (!QDir().mkpath(mapp))
        return misslyckas(QStringLiteral("Mappen för inställningarna kunde inte skapas. ") +
                          Filfel::skrivorsak(mapp, 0, QString()));
    QString skrivfel;
    if (!sparaAtomiskt(mål, bytes, &skrivfel))
        return misslyckas(skrivfel);
    qCDebug(loggPlattform).noquote() << "wrote" << värden.size() << "settings to" << mål;
    return true;
}

QColor QtPlattform::systemfärg(Systemfärg vilken) {
    return QApplication::palette().color(vilken == Systemfärg::Knappyta ? QPalette::Button : QPalette::ButtonText);
}

QString QtPlattform::dagensDatumKort() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void QtPlattform::avsluta() { QCoreApplication::exit(0); }
