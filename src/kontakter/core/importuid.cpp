/*
 * Keeps the link between records and their UIDs across sessions as compact JSON. tillJson swaps
 * each PostId for the record's position and adds a hash of its fields; frånJson turns positions
 * back into ids in the table it is given. A hash of the whole register decides whether positions
 * alone can be relied on or each record must also match its own hash.
 */
#include "kontakter/core/importuid.h"

#include "kontakter/core/vcard.h"
#include "register/posttabell.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <vector>

namespace Importuid {

// frånJson discards a file with another number, so raising this drops the mappings already saved.
static constexpr int Version = 1;

QByteArray filhash(const QByteArray &registerdata) {
    return QCryptographicHash::hash(registerdata, QCryptographicHash::Sha256).toHex();
}

QByteArray tillJson(const QString &registret, const QByteArray &registerhash, const QHash<PostId, QString> &uid,
                    const RecordTable &tabell) {
    // In the file's order, so that the same register gives the same bytes.
    struct Rad {
        int position;
        PostId id;
        QString uid;
    };
    std::vector<Rad> rader;
    // The platsFörId check here is what lets the loop below use the result as an index unchecked.
    for (auto it = uid.cbegin(); it != uid.cend(); ++it)
        if (const int position = tabell.positionFörId(it.key());
            position >= 0 && !it.value().isEmpty() && tabell.platsFörId(it.key()) >= 0)
            rader.push_back({position, it.key(), it.value()});
    // QHash iterates in no fixed order.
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
    rot[QStringLiteral("register")] = registret;
    rot[QStringLiteral("registerhash")] = QString::fromLatin1(registerhash);
    rot[QStringLiteral("poster")] = lista;
    return QJsonDocument(rot).toJson(QJsonDocument::Compact);
}

QHash<PostId, QString> frånJson(const QByteArray &json, const QString &registret, const QByteArray &registerhash,
                                const RecordTable &tabell) {
    QJsonParseError fel{};
    const QJsonDocument dok = QJsonDocument::fromJson(json, &fel);
    if (fel.error != QJsonParseError::NoError || !dok.isObject())
        return {};
    const QJsonObject rot = dok.object();
    // A missing version reads as 0 and is refused too.
    if (rot.value(QStringLiteral("version")).toInt() != Version ||
        rot.value(QStringLiteral("register")).toString() != registret)
        return {};
    // Written with this very file: every record is where it was. Else only a
    // record whose fields are those the entry was written with is the same.
    const bool sammaFil = rot.value(QStringLiteral("registerhash")).toString().toLatin1() == registerhash;
    QHash<PostId, QString> ut;
    for (const QJsonValue &v : rot.value(QStringLiteral("poster")).toArray()) {
        const QJsonObject o = v.toObject();
        // A missing position becomes -1, since 0 is a valid one.
        const PostId id = tabell.idFörPosition(o.value(QStringLiteral("post")).toInt(-1));
        const QString u = o.value(QStringLiteral("uid")).toString();
        // The first entry for a record wins.
        if (id == 0 || u.isEmpty() || ut.contains(id))
            continue;
        // Only the same position is tried: after an insertion at 0, entry 5 meets the former
        // record 4, and differing fields drop the UID.
        if (!sammaFil && Vcard::posthash(tabell.post(tabell.platsFörId(id))) !=
                             o.value(QStringLiteral("hash")).toString().toLatin1())
            continue;
        ut.insert(id, u);
    }
    return ut;
}

} // namespace Importuid
