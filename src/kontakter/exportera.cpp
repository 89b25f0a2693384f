/*
 * Takes records out of the register and writes them to one vCard or CSV file, with the questions
 * and messages that go with it. platserAttExportera settles which slots go, kontakterFör turns
 * slots into records with UIDs, and exporteraPoster asks for the path, builds all the bytes in
 * memory and writes them in one go. The record and UID vectors are parallel, so whoever reorders
 * or filters one must do the same to the other. An empty optional means that nothing was exported,
 * and after a failed write the user has already seen why.
 */
#include "kontakter/exportera.h"

#include "grund/atomiskfil.h"
#include "grund/logg.h"
#include "kontakter/core/csv.h"
#include "kontakter/core/kontaktfil.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/posttabell.h"
#include "register/texter.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>

QString Exporttexter::FinnsRedan(const QString &sökväg) {
    return QStringLiteral("Filen %1 finns redan.\nVill du ersätta den?").arg(QDir::toNativeSeparators(sökväg));
}

// Both texts go into a single arg call, so a "%2" that happens to stand in the path is not taken
// for the place of the reason.
QString Exporttexter::KundeInteSkriva(const QString &sökväg, const QString &orsak) {
    // The message's own lines, then a blank line and why, as every failed write says it.
    return QStringLiteral("Det gick inte att skriva filen %1.\n"
                          "Kontrollera att mappen finns och att du får skriva i den, och försök igen.\n\n%2")
        .arg(QDir::toNativeSeparators(sökväg), orsak);
}

// With 3 records the first arg puts 3 in %1, which leaves %2 as the lowest marker for the file
// name; with 1 record the name itself takes %1. The name goes in last, so a percent sign in it is
// not read as a marker.
QString Exporttexter::Exporterade(int antal, const QString &sökväg) {
    // The file's name, which fits the status bar; the folder is the one just chosen.
    return (antal == 1 ? QStringLiteral("1 post exporterades till %1")
                       : QStringLiteral("%1 poster exporterades till %2").arg(antal))
        .arg(QFileInfo(sökväg).fileName());
}

// Asked only with two or more records selected, so the plural form is enough.
QString Exporttexter::BaraMarkerade(int antal) {
    return QStringLiteral("Vill du exportera bara de %1 markerade posterna?").arg(antal);
}

namespace Export {

std::optional<std::vector<int>> platserAttExportera(Plattform &p, QWidget *ägare, const Listval &lista) {
    const std::vector<int> markerade = lista.markeradePlatser();
    // A single selected row does not count as a choice of records: the whole list goes, without a
    // question.
    if (markerade.size() <= 1)
        return lista.platserIListordning();
    switch (p.meddelande(ägare, Exporttexter::BaraMarkerade(int(markerade.size())), Texter::Programtitel,
                         Plattform::Ikon::Fråga, Plattform::Knappar::JaNejAvbryt)) {
    case Plattform::Svar::Ja:
        return markerade;
    case Plattform::Svar::Nej:
        return lista.platserIListordning();
    // Cancel, or any other answer, gives nullopt rather than an empty vector, so it cannot be
    // mistaken for a list with nothing in it.
    default:
        return std::nullopt;
    }
}

Mål målFör(const QString &skrivet, int filter) {
    // Lower case makes "Lista.VCF" count as vCard whatever filter was chosen.
    const QString ändelse = QFileInfo(skrivet).suffix().toLower();
    if (ändelse == u"vcf")
        return {skrivet, Format::Vcard};
    if (ändelse == u"csv")
        return {skrivet, Format::Csv};
    const Format format = filter == 1 ? Format::Csv : Format::Vcard;
    // A foreign extension stays: "lista.txt" with filter 1 becomes CSV in lista.txt, while plain
    // "lista" becomes lista.csv.
    if (!ändelse.isEmpty())
        return {skrivet, format};
    return {skrivet + (format == Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".vcf")), format};
}

// The UIDs matter to the vCard form only; CSV is written without them.
QByteArray data(const std::vector<Post> &poster, Format format, const std::vector<QString> &uid) {
    return format == Format::Csv ? Csv::skriv(poster) : Kontaktfil::somVcard(poster, uid);
}

Kontakter kontakterFör(const RecordTable &tabell, const std::vector<int> &platser,
                       const std::function<QString(PostId)> &kändUid) {
    // The UIDs are settled in slot order and the result is put back in the caller's order
    // afterwards. For platser 7, 2, 5 the sorted copy is 2, 5, 7, and poster, kända and uid all
    // follow that copy.
    std::vector<int> iOrdning = platser;
    std::sort(iOrdning.begin(), iOrdning.end());
    std::vector<Post> poster;
    std::vector<QString> kända;
    poster.reserve(iOrdning.size());
    kända.reserve(iOrdning.size());
    for (int plats : iOrdning) {
        poster.push_back(tabell.post(plats));
        // An empty std::function throws when called, so it is tested first; the empty string then
        // asks for a derived UID.
        kända.push_back(kändUid ? kändUid(tabell.id(plats)) : QString());
    }
    const std::vector<QString> uid = Kontaktfil::uidFör(poster, kända);
    Kontakter ut;
    ut.poster.reserve(platser.size());
    ut.uid.reserve(platser.size());
    for (int plats : platser) {
        // The search always hits, since iOrdning holds the same slots: 7 is found at index 2, and
        // record and UID are both taken from there.
        const size_t i = size_t(std::lower_bound(iOrdning.begin(), iOrdning.end(), plats) - iOrdning.begin());
        ut.poster.push_back(poster[i]);
        ut.uid.push_back(uid[i]);
    }
    return ut;
}

std::optional<QString> exporteraPoster(Plattform &p, QWidget *ägare, const std::vector<Post> &poster,
                                       const std::vector<QString> &uid) {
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
    // The test is on the final path: for a typed "lista" it is lista.vcf that may be in the way.
    if (QFileInfo::exists(mål.sökväg) &&
        p.meddelande(ägare, Exporttexter::FinnsRedan(mål.sökväg), Texter::Programtitel, Plattform::Ikon::Fråga,
                     Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return std::nullopt;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray bytes = data(poster, mål.format, uid);
    QString fel;
    const bool ok = sparaAtomiskt(mål.sökväg, bytes, &fel);
    // Restored before either outcome is handled, so the failure message does not appear under a
    // wait cursor.
    QGuiApplication::restoreOverrideCursor();
    const char *format = mål.format == Format::Csv ? "CSV" : "vCard";
    if (!ok) {
        qCWarning(loggImport).noquote().nospace()
            << "could not export " << poster.size() << " records as " << format << " to " << mål.sökväg << ": " << fel;
        p.meddelande(ägare, Exporttexter::KundeInteSkriva(mål.sökväg, fel), Texter::Programtitel,
                     Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return std::nullopt;
    }
    qCDebug(loggImport).noquote().nospace() << "exported " << poster.size() << " records as " << format << " to "
                                            << mål.sökväg << " (" << bytes.size() << " bytes)";
    return Exporttexter::Exporterade(int(poster.size()), mål.sökväg);
}

} // namespace Export
