#pragma once

#include "grund/lasare.h"
#include "register/post.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

// The register file: 17 lines per record, Windows-1252, CR LF after every
// line, no header. Readers and writers never show anything; the caller decides.
namespace Registerfil {

// Slots 0 to 32767: a register file may hold at most this many records, the
// same number the table can hold, so every register that can be saved opens.
inline constexpr int MaxPoster = 32768;

struct Läsning {
    std::vector<Post> poster; // the complete records read, Aktiv left at 0
    bool ok = false;          // false: the data ended inside a record, or too many records
};

// A line ends at CR; CR LF is one line end; a lone LF belongs to the value; the
// last line may lack its end. The end of the data is tested only before a
// record, so data that ends inside one (an empty line at the end included) fails.
Läsning läs(QByteArrayView data, int maxPoster = MaxPoster);

// Far more than a full register takes; a larger file is not a register.
inline constexpr qint64 MaxFilstorlek = Lasare::Tak::Register;

// The bytes of a regular file of at most maxStorlek bytes, through the one
// reader (src/grund/lasare.h), which also says why when it gives nothing.
// Anything else (a FIFO, a device, a folder, a larger file) or a failed read
// gives nothing, and never blocks.
std::optional<QByteArray> läsBytes(const QString &sökväg, qint64 maxStorlek = MaxFilstorlek);

// Why data that was read is not a register: the line where it ends inside a
// record, or more records than maxPoster. Empty when it is one.
QString innehållsorsak(QByteArrayView data, int maxPoster = MaxPoster);

// Why a register could not be saved when a character has no Windows-1252 byte.
inline const QString Okodbart = QStringLiteral("Registret innehåller ett tecken som inte kan lagras i en registerfil.");

// Reads a whole file through läsBytes; a file that cannot be read gives ok == false.
Läsning läsFil(const QString &sökväg, int maxPoster = MaxPoster);

// The bytes of one record, appended to ut. False when a character has no
// Windows-1252 byte (ut is then left as it was).
bool kodaPost(const Post &post, QByteArray &ut);

// Writes data to an open device; false on a short or failed write.
bool skrivTill(QIODevice &enhet, const QByteArray &data, QString *fel = nullptr);

} // namespace Registerfil
