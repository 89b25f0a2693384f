#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The one reader of whole files. Every file the program reads (a register,
// a contact file to import, the settings, mimeapps.list and desktop entries,
// the files beside a register) comes in here, so that none of them can hang
// the program or fill its memory: only a regular file is read, at most a cap
// chosen for its kind, and nothing ever blocks. A FIFO would block an
// ordinary open for ever, and a device such as /dev/zero never ends.
//
// The kind and size are checked on the path before the open, the open itself
// never blocks (O_NONBLOCK), and what was opened is checked again: it must be
// the very file that was checked, still regular and within the cap. A file
// that grows while it is read is read up to the cap and no further.
namespace Lasare {

// What is read decides how large it may be: each cap is far more than the
// program itself ever writes into such a file, so a larger one is not ours.
// (Constants, not an enum: moc, which reads this header through the tests,
// cannot read an enumerator with a Swedish letter at namespace scope.)
namespace Tak {
inline constexpr qint64 MB = qint64(1) << 20;
inline constexpr qint64 Register = 256 * MB;   // a .rgr file
inline constexpr qint64 Kontaktfil = 256 * MB; // a vCard, CSV or register file to import
inline constexpr qint64 Inställningar = MB;    // the settings store, a few hundred bytes
inline constexpr qint64 Skrivbordsfil = MB;    // mimeapps.list, a desktop entry
// The sync state beside a register: enough for a full register whose cards
// all carry a photo.
inline constexpr qint64 Synktillstånd = 1024 * MB;
inline constexpr qint64 Importuid = 64 * MB; // the imported cards' UIDs beside a register: a few MB when full
} // namespace Tak

struct Läsning {
    std::optional<QByteArray> data; // the whole file, when it was read
    // Nothing at all is at the path (not even a link): a file that is simply
    // not there yet, which most callers take as empty.
    bool saknas = false;
    // Why it was not read, in Filfel's words ("Det är inte en vanlig fil.",
    // "Filen är större än 1 MB."); empty when it was read.
    QString orsak;
    int felkod = 0; // the errno of the step that failed, 0 when none

    explicit operator bool() const { return data.has_value(); }
};

// Reads the whole regular file at sökväg (links followed) of at most
// maxStorlek bytes, one of Tak's.
Läsning läs(const QString &sökväg, qint64 maxStorlek);

// Why sökväg can never be read as a file of at most maxStorlek bytes (not a
// regular file, a folder, too large), from its kind alone, without opening
// it; empty when it may be one or nothing is there. For a check before long
// work is started; the reading checks all of it again.
QString slagfel(const QString &sökväg, qint64 maxStorlek);

// For the tests: runs between the check of the path and its open, where
// another program may replace or remove the file. Empty: nothing runs.
void sättMellansteg(std::function<void(const QString &sökväg)> steg);

} // namespace Lasare
