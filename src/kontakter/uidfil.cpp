/*
 * Stores the UIDs of imported cards in one file per register, at a path derived from the
 * register's own path. Reading and writing both hand Importuid the normalised path and a hash of
 * the register's bytes, so registerdata must be the very bytes just read or saved, and tabell the
 * records that belong to them.
 */
#include "kontakter/uidfil.h"

#include "grund/atomiskfil.h"
#include "grund/logg.h"
#include "grund/registerplats.h"
#include "kontakter/core/importuid.h"
#include "register/posttabell.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Uidfil {

// A full register whose every record has a UID takes a few megabytes.
static constexpr qint64 MaxStorlek = qint64(64) << 20;

QString mapp() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vikanto7/uid");
}

using Registerplats::normalSökväg;

QString sökvägFör(const QString &registerSökväg) { return Registerplats::filFör(mapp(), registerSökväg); }

QHash<PostId, QString> läs(const QString &registerSökväg, const QByteArray &registerdata, const RecordTable &tabell) {
    if (registerSökväg.isEmpty())
        return {};
    QFile fil(sökvägFör(registerSökväg));
    if (!fil.exists())
        return {};
    // The size is tested before readAll, so a file above the limit never enters memory. The caller
    // gets an empty table, just as when no file exists, but the log tells the difference.
    if (!fil.open(QIODevice::ReadOnly) || fil.size() > MaxStorlek) {
        qCWarning(loggRegister).noquote().nospace() << "could not read the imported UIDs of " << registerSökväg;
        return {};
    }
    return Importuid::frånJson(fil.readAll(), normalSökväg(registerSökväg), Importuid::filhash(registerdata), tabell);
}

bool skriv(const QString &registerSökväg, const QByteArray &registerdata, const QHash<PostId, QString> &uid,
           const RecordTable &tabell, QString *fel) {
    const QString sökväg = sökvägFör(registerSökväg);
    bool någon = false;
    // One non-empty UID whose record is still in the table is enough; entries of deleted records
    // do not keep the file alive.
    for (auto it = uid.cbegin(); it != uid.cend() && !någon; ++it)
        någon = !it.value().isEmpty() && tabell.positionFörId(it.key()) >= 0;
    if (!någon) {
        // A file that was never there counts as success; only a failed removal is an error.
        if (!QFile::exists(sökväg) || QFile::remove(sökväg))
            return true;
        if (fel)
            *fel = QStringLiteral("Kunde inte ta bort filen %1").arg(QDir::toNativeSeparators(sökväg));
        return false;
    }
    // Which contacts came from which cards is the user's own business, as the sync state is.
    if (!skapaPrivatMapp(mapp())) {
        if (fel)
            *fel = QStringLiteral("Kunde inte skapa mappen %1").arg(QDir::toNativeSeparators(mapp()));
        return false;
    }
    const QByteArray json =
        Importuid::tillJson(normalSökväg(registerSökväg), Importuid::filhash(registerdata), uid, tabell);
    return sparaAtomiskt(sökväg, json, fel, nullptr, AtomiskFil::Åtkomst::BaraÄgaren);
}

} // namespace Uidfil
