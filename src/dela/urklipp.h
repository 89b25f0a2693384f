#pragma once

#include <QString>
#include <optional>
#include <vector>

class Listval;
class Plattform;
class QMimeData;
class QWidget;
struct Variabler;

// Contacts to and from other programs through the clipboard and drag and
// drop. What goes out is the export's vCards (with the UIDs the export gives
// them) as text/vcard, and a line of plain text per record; what comes in is
// read by the import of contact files and added as "Importera alla" adds.
namespace Urklipp {

// The MIME type of vCard (RFC 6350), and the older names other programs use.
inline const QString VcardTyp = QStringLiteral("text/vcard");
inline const QString VcardTypÄldre = QStringLiteral("text/x-vcard");
inline const QString VcardTypKatalog = QStringLiteral("text/directory");

// The records of these slots as text/vcard (and text/x-vcard) and text/plain.
QMimeData *data(const Variabler &v, const std::vector<int> &platser);

// The same for a drag out, and the .vcf file ("Anna Andersson.vcf", "3
// kontakter.vcf") as a file URL, written into a folder of the program's own
// (readable by the user only) that is kept until the program ends: the
// drop may read it after the drag. Nothing, with fel set, when the file could
// not be written.
QMimeData *dragdata(const Variabler &v, const std::vector<int> &platser, QString *fel);

// Whether the data holds something a paste or a drop takes: vCard data,
// vCard text, or local .vcf, .vcard or .csv files.
bool harKontakter(const QMimeData *data);

// Reads every contact in the data and adds them as one step of the undo
// history, with the import's messages; with none, says so. Returns how many
// records were added.
int importera(Plattform &plattform, Variabler &v, QWidget *ägare, const QMimeData *data);

// The folder the dragged files go into (made at the first drag).
QString dragmapp();

} // namespace Urklipp

// "Kopiera som vCard": the selected records onto the clipboard. Returns the
// status bar's text, or nothing when no record was selected (that was told).
std::optional<QString> KopieraSomVcard(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare);
// "Klistra in kontakter": the contacts on the clipboard into the register.
std::optional<QString> KlistraInKontakter(Plattform &plattform, Variabler &v, QWidget *ägare);
