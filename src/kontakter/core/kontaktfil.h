#pragma once

#include "register/post.h"
#include "register/registerfil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The contact files the import dialog opens and the export writes: our own
// register file, vCard and comma-separated text. The format is decided by the
// content (vCard begins with BEGIN:VCARD after an optional BOM and blanks),
// else by the extension; a register file is read exactly as the register is.
namespace Kontaktfil {

enum class Format { Register, Vcard, Csv };

Format formatFör(QByteArrayView början, const QString &sökväg);

// The largest file that is read, the same as for a register file.
inline constexpr qint64 MaxFil = Registerfil::MaxFilstorlek;

struct Import {
    Format format = Format::Register;
    std::vector<Post> poster;           // in file order, Aktiv left at 0
    std::vector<bool> ersatt;           // per record: characters the register lacks were replaced
    std::vector<QStringList> utanPlats; // per record: what did not fit in the notes
    // Register: the data ended inside a record. vCard and CSV: the Swedish
    // reason the reading stopped early, or the file could not be read at all.
    bool ok = true;
    QString fel;
    // The file itself could not be read (missing, no permission, too large).
    bool oläslig = false;
};

// Reads a file of any of the three formats.
Import läsFil(const QString &sökväg);
Import läs(QByteArrayView data, const QString &sökväg);
// The vCard part of läs: every card mapped for import, into r.
void läsVcard(QByteArrayView data, Import &r);

// "Förnamn Efternamn" for a message, leaving out "-".
QString visningsnamn(const Post &post);

// A record's UID when it has none of its own: the same in every export and
// every run while its names stay, namesake the number of records with the
// same names before it (0 for the first).
QString härleddUid(const Post &post, int namnsake);

// One UID per record, in the order given: the known one (kända, by the same
// index; empty for none), else one derived from its names and its place
// among its namesakes. No UID is given twice: a known UID that an earlier
// record already has is replaced by a derived one.
std::vector<QString> uidFör(const std::vector<Post> &poster, const std::vector<QString> &kända = {});

// Every record as vCard 3.0 with the UIDs given, one per record; without
// them, those of uidFör in the order of the records.
QByteArray somVcard(const std::vector<Post> &poster, const std::vector<QString> &uid = {});

} // namespace Kontaktfil
