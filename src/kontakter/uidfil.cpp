#include "kontakter/uidfil.h"

#include "grund/atomiskfil.h"
#include "grund/lasare.h"
#include "grund/logg.h"
#include "grund/registerplats.h"
#include "kontakter/core/importuid.h"
#include "register/posttabell.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Uidfil {

QString mapp() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vikanto7/uid");
}

using Registerplats::normalSökväg;

QString sökvägFör(const QString &registerSökväg) { return Registerplats::filFör(mapp(), registerSökväg); }

QHash<PostId, QString> läs(const QString &registerSökväg, const QByteArray &registerdata, const RecordTable &tabell) {
    if (registerSökväg.isEmpty())
        return {};
    // Through the one reader: a FIFO or a device here must not hang the open
    // of the register, nor a link to /dev/zero fill the memory. Whatever it
    // is, the register opens without the UIDs.
    const Lasare::Läsning l = Lasare::läs(sökvägFör(registerSökväg), Lasare::Tak::Importuid);
    if (l.saknas)
        return {};
    if (!l) {
        qCWarning(loggRegister).noquote().nospace()
            << "could not read the imported UIDs of " << registerSökväg << " from " << sökvägFör(registerSökväg) << ": "
            << l.orsak << " The register opens without them.";
        return {};
    }
    return Importuid::frånJson(*l.data, normalSökväg(registerSökväg), Importuid::filhash(registerdata), tabell);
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
