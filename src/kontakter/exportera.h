#pragma once

#include "register/post.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Listval;
class Plattform;
class QWidget;
class RecordTable;

namespace Exporttexter {
inline const QString Titel = QStringLiteral("Exportera");
inline const QString Filter = QStringLiteral("vCard (*.vcf)|*.vcf|Kommaseparerad text (*.csv)|*.csv");
QString FinnsRedan(const QString &sökväg);
QString KundeInteSkriva(const QString &sökväg, const QString &orsak);
QString Exporterade(int antal, const QString &sökväg);
QString BaraMarkerade(int antal);
} // namespace Exporttexter

namespace Export {

enum class Format { Vcard, Csv };

// The file a typed name gives: a name ending in .vcf or .csv keeps it and
// decides the format; any other name gets the extension of the chosen
// filter (0 vCard, 1 CSV) when it has none, and that filter's format.
struct Mål {
    QString sökväg;
    Format format;
};
Mål målFör(const QString &skrivet, int filter);

// The bytes of the whole export; the vCards with these UIDs, one per record
// (without them, each record's derived one).
QByteArray data(const std::vector<Post> &poster, Format format, const std::vector<QString> &uid = {});

// The records of these slots, in this order, each with its UID: the one the
// record is known by (kändUid, the sync's card; empty for none), else one
// derived from its names and its place among its namesakes in slot order,
// so that sorting the list changes no UID.
struct Kontakter {
    std::vector<Post> poster;
    std::vector<QString> uid;
};
Kontakter kontakterFör(const RecordTable &tabell, const std::vector<int> &platser,
                       const std::function<QString(PostId)> &kändUid);

// The command: the save dialog "Exportera", the question before an existing
// file is replaced, the atomic write and, on failure, a message naming the
// path. Returns the status bar text after a successful export; nothing when
// the user cancelled or the write failed (the failure has been told).
// The slots to export, in the list's order: every record, or with several
// selected, after "Vill du exportera bara de 3 markerade posterna?", only
// those (Ja) or every record (Nej); nothing after Avbryt.
std::optional<std::vector<int>> platserAttExportera(Plattform &plattform, QWidget *ägare, const Listval &lista);

std::optional<QString> exporteraPoster(Plattform &plattform, QWidget *ägare, const std::vector<Post> &poster,
                                       const std::vector<QString> &uid = {});

} // namespace Export
