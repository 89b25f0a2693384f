#pragma once

#include "grund/lasare.h"
#include "register/post.h"
#include "register/registerfil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

// The contact files the import dialog opens and the export writes: our own
// register file, vCard and comma-separated text. The format is decided by the
// content where it tells: vCard begins with BEGIN:VCARD after an optional BOM
// and blanks, whatever the file's name; a file named .vcf, .vcard or .csv that
// is a whole register file (and, for .csv, has no header the CSV reading
// knows) is a register. Else the extension decides, and anything else is a
// register file, read exactly as the register is.
namespace Kontaktfil {

enum class Format { Register, Vcard, Csv };

Format formatFör(QByteArrayView data, const QString &sökväg);

// The largest file that is read, the same as for a register file.
inline constexpr qint64 MaxFil = Lasare::Tak::Kontaktfil;

struct Import {
    Format format = Format::Register;
    std::vector<Post> poster;               // in file order, Aktiv left at 0
    std::vector<bool> ersatt;               // per record: characters the register lacks were replaced
    std::vector<QStringList> utanPlats;     // per record: what did not fit in the notes
    std::vector<QStringList> kortuppgifter; // per record: vCard properties about the card itself, not kept
    std::vector<QString> uid;               // per record: the card's UID (vCard), else empty
    // Register: the data ended inside a record. vCard and CSV: the Swedish
    // reason the reading stopped early, or the file could not be read at all.
    bool ok = true;
    QString fel;
    // vCard: what the reading passed over without stopping, in Swedish (a card
    // not closed, lines outside cards, a card inside a card).
    QStringList varningar;
    // The file itself could not be read (missing, no permission, too large);
    // fel then says why, in the reader's words.
    bool oläslig = false;
};

// Reads a file of any of the three formats. förlopp, when given, grows by the
// bytes read as the reading goes (it may go back to 0 once, when a vCard file
// read in parts is read again in one piece); a progress bar on another thread
// reads it against the file's size.
Import läsFil(const QString &sökväg, std::atomic<qint64> *förlopp = nullptr);
Import läs(QByteArrayView data, const QString &sökväg, std::atomic<qint64> *förlopp = nullptr);
// The vCard part of läs: every card mapped for import, into r.
void läsVcard(QByteArrayView data, Import &r, std::atomic<qint64> *förlopp = nullptr);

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
