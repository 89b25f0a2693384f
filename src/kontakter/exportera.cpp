#include "kontakter/exportera.h"

#include "grund/atomiskfil.h"
#include "kontakter/core/csv.h"
#include "kontakter/core/kontaktfil.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/texter.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

QString Exporttexter::FinnsRedan(const QString &sökväg) {
    return QStringLiteral("Filen %1 finns redan.\nVill du ersätta den?").arg(QDir::toNativeSeparators(sökväg));
}

QString Exporttexter::KundeInteSkriva(const QString &sökväg, const QString &orsak) {
    return QStringLiteral("Det gick inte att skriva filen %1.\n%2\n"
                          "Kontrollera att mappen finns och att du får skriva i den, och försök igen.")
        .arg(QDir::toNativeSeparators(sökväg), orsak);
}

QString Exporttexter::Exporterade(int antal, const QString &sökväg) {
    // The file's name, which fits the status bar; the folder is the one just chosen.
    return (antal == 1 ? QStringLiteral("1 post exporterades till %1")
                       : QStringLiteral("%1 poster exporterades till %2").arg(antal))
        .arg(QFileInfo(sökväg).fileName());
}

QString Exporttexter::BaraMarkerade(int antal) {
    return QStringLiteral("Vill du exportera bara de %1 markerade posterna?").arg(antal);
}

namespace Export {

std::optional<std::vector<int>> platserAttExportera(Plattform &p, QWidget *ägare, const Listval &lista) {
    const std::vector<int> markerade = lista.markeradePlatser();
    if (markerade.size() <= 1)
        return lista.platserIListordning();
    switch (p.meddelande(ägare, Exporttexter::BaraMarkerade(int(markerade.size())), Texter::Programtitel,
                         Plattform::Ikon::Fråga, Plattform::Knappar::JaNejAvbryt)) {
    case Plattform::Svar::Ja:
        return markerade;
    case Plattform::Svar::Nej:
        return lista.platserIListordning();
    default:
        return std::nullopt;
    }
}

Mål målFör(const QString &skrivet, int filter) {
    const QString ändelse = QFileInfo(skrivet).suffix().toLower();
    if (ändelse == u"vcf")
        return {skrivet, Format::Vcard};
    if (ändelse == u"csv")
        return {skrivet, Format::Csv};
    const Format format = filter == 1 ? Format::Csv : Format::Vcard;
    if (!ändelse.isEmpty())
        return {skrivet, format};
    return {skrivet + (format == Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".vcf")), format};
}

QByteArray data(const std::vector<Post> &poster, Format format) {
    return format == Format::Csv ? Csv::skriv(poster) : Kontaktfil::somVcard(poster);
}

std::optional<QString> exporteraPoster(Plattform &p, QWidget *ägare, const std::vector<Post> &poster) {
    int filter = 0;
    Plattform::FilFråga fråga;
    fråga.typ = Plattform::Filtyp::Spara;
    fråga.titel = Exporttexter::Titel;
    fråga.filter = Exporttexter::Filter;
    fråga.valtFilter = &filter;
    // The question before replacing is asked below, once the extension is known.
    fråga.frågaFöreErsätt = false;
    const Plattform::Val<QString> val = p.filDialog(ägare, fråga);
    if (!val.valt() || val.värde.isEmpty())
        return std::nullopt;
    const Mål mål = målFör(val.värde, filter);
    if (QFileInfo::exists(mål.sökväg) &&
        p.meddelande(ägare, Exporttexter::FinnsRedan(mål.sökväg), Texter::Programtitel, Plattform::Ikon::Fråga,
                     Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return std::nullopt;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray bytes = data(poster, mål.format);
    QString fel;
    const bool ok = sparaAtomiskt(mål.sökväg, bytes, &fel);
    QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        p.meddelande(ägare, Exporttexter::KundeInteSkriva(mål.sökväg, fel), Texter::Programtitel,
                     Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return std::nullopt;
    }
    return Exporttexter::Exporterade(int(poster.size()), mål.sökväg);
}

} // namespace Export
