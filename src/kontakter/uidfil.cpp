#include "kontakter/uidfil.h"

#include "grund/atomiskfil.h"
#include "grund/logg.h"
#include "kontakter/core/vcard.h"
#include "register/posttabell.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace Uidfil {

// A full register whose every record has a UID takes a few megabytes.
static constexpr qint64 MaxStorlek = qint64(64) << 20;
static constexpr int Version = 1;

QString mapp() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vikanto7/uid");
}

static QString normalSökväg(const QString &registerSökväg) {
    const QFileInfo info(registerSökväg);
    const QString kanonisk = info.canonicalFilePath();
    return kanonisk.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : kanonisk;
}

QString sökvägFör(const QString &registerSökväg) {
    const QByteArray h = QCryptographicHash::hash(normalSökväg(registerSökväg).toUtf8(), QCryptographicHash::Sha256);
    return mapp() + QLatin1Char('/') + QString::fromLatin1(h.toHex().left(32)) + QStringLiteral(".json");
}

static QByteArray filhash(const QByteArray &registerdata) {
    return QCryptographicHash::hash(registerdata, QCryptographicHash::Sha256).toHex();
}

QByteArray tillJson(const QString &registerSökväg, const QByteArray &registerdata, const QHash<PostId, QString> &uid,
                    const RecordTable &tabell) {
    // In the file's order, so that the same register gives the same bytes.
    struct Rad {
        int position;
        PostId id;
        QString uid;
    };
    std::vector<Rad> rader;
    for (auto it = uid.cbegin(); it != uid.cend(); ++it)
        if (const int position = tabell.positionFörId(it.key()); position >= 0 && !it.value().isEmpty())
            rader.push_back({position, it.key(), it.value()});
    std::sort(rader.begin(), rader.end(), [](const Rad &a, const Rad &b) { return a.position < b.position; });
    QJsonArray lista;
    for (const Rad &r : rader) {
        QJsonObject o;
        o[QStringLiteral("post")] = r.position;
        o[QStringLiteral("uid")] = r.uid;
        o[QStringLiteral("hash")] = QString::fromLatin1(Vcard::posthash(tabell.post(tabell.platsFörId(r.id))));
        lista.append(o);
    }
    QJsonObject rot;
    rot[QStringLiteral("version")] = Version;
    rot[QStringLiteral("register")] = normalSökväg(registerSökväg);
    rot[QStringLiteral("registerhash")] = QString::fromLatin1(filhash(registerdata));
    rot[QStringLiteral("poster")] = lista;
    return QJsonDocument(rot).toJson(QJsonDocument::Compact);
}

QHash<PostId, QString> frånJson(const QByteArray &json, const QString &registerSökväg, const QByteArray &registerdata,
                                const RecordTable &tabell) {
    QJsonParseError fel{};
    const QJsonDocument dok = QJsonDocument::fromJson(json, &fel);
    if (fel.error != QJsonParseError::NoError || !dok.isObject())
        return {};
    const QJsonObject rot = dok.object();
    if (rot.value(QStringLiteral("version")).toInt() != Version ||
        rot.value(QStringLiteral("register")).toString() != normalSökväg(registerSökväg))
        return {};
    // Written with this very file: every record is where it was. Else only a
    // record whose fields are those the entry was written with is the same.
    const bool sammaFil = rot.value(QStringLiteral("registerhash")).toString().toLatin1() == filhash(registerdata);
    QHash<PostId, QString> ut;
    for (const QJsonValue &v : rot.value(QStringLiteral("poster")).toArray()) {
        const QJsonObject o = v.toObject();
        const PostId id = tabell.idFörPosition(o.value(QStringLiteral("post")).toInt(-1));
        const QString u = o.value(QStringLiteral("uid")).toString();
        if (id == 0 || u.isEmpty() || ut.contains(id))
            continue;
        if (!sammaFil && Vcard::posthash(tabell.post(tabell.platsFörId(id))) !=
                             o.value(QStringLiteral("hash")).toString().toLatin1())
            continue;
        ut.insert(id, u);
    }
    return ut;
}

QHash<PostId, QString> läs(const QString &registerSökväg, const QByteArray &registerdata, const RecordTable &tabell) {
    if (registerSökväg.isEmpty())
        return {};
    QFile fil(sökvägFör(registerSökväg));
    if (!fil.exists())
        return {};
    if (!fil.open(QIODevice::ReadOnly) || fil.size() > MaxStorlek) {
        qCWarning(loggRegister).noquote().nospace() << "could not read the imported UIDs of " << registerSökväg;
        return {};
    }
    return frånJson(fil.readAll(), registerSökväg, registerdata, tabell);
}

bool skriv(const QString &registerSökväg, const QByteArray &registerdata, const QHash<PostId, QString> &uid,
           const RecordTable &tabell, QString *fel) {
    const QString sökväg = sökvägFör(registerSökväg);
    const bool någon =
        std::any_of(uid.cbegin(), uid.cend(), [&](const QString &u) { return !u.isEmpty(); }) &&
        std::any_of(uid.keyBegin(), uid.keyEnd(), [&](PostId id) { return tabell.positionFörId(id) >= 0; });
    if (!någon) {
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
    return sparaAtomiskt(sökväg, tillJson(registerSökväg, registerdata, uid, tabell), fel, nullptr,
                         AtomiskFil::Åtkomst::BaraÄgaren);
}

} // namespace Uidfil
