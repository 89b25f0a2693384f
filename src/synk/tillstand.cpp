#include "synk/tillstand.h"

#include "grund/atomiskfil.h"
#include "grund/lasare.h"
#include "grund/logg.h"
#include "grund/registerplats.h"
#include "synk/upptackt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <set>
#include <unordered_map>

namespace Synk {

void slåIhop(Synktillstånd &t, PostId behållen, const std::vector<PostId> &sammanslagna, bool ihop) {
    if (behållen == 0)
        return;
    for (const PostId id : sammanslagna) {
        if (id == 0 || id == behållen)
            continue;
        if (ihop)
            t.sammanslagningar[id] = behållen;
        else if (const auto it = t.sammanslagningar.find(id); it != t.sammanslagningar.end() && it->second == behållen)
            t.sammanslagningar.erase(it);
    }
    for (Kortpost &k : t.kort)
        if (k.post != 0 && k.post != behållen &&
            std::find(sammanslagna.begin(), sammanslagna.end(), k.post) != sammanslagna.end()) {
            if (ihop)
                k.sammanslagenMed = behållen;
            else if (k.sammanslagenMed == behållen)
                k.sammanslagenMed = 0;
        }
}

// A record merged into one merged on: a card's own mark leads on too (a
// state read from a file has no merges of its own).
Kvarvarande::Kvarvarande(const Synktillstånd &t, std::function<bool(PostId)> finns)
    : m_t(t), m_finns(std::move(finns)) {
    for (const Kortpost &k : t.kort)
        if (k.post != 0 && k.sammanslagenMed != 0)
            m_kort.emplace(k.post, k.sammanslagenMed);
}

PostId Kvarvarande::operator()(PostId med) const {
    // Each step is a merge made, so there are no more steps than merges; a loop ends there.
    for (size_t steg = 0; med != 0 && !m_finns(med); ++steg) {
        if (steg > m_t.sammanslagningar.size() + m_kort.size())
            return 0;
        if (const auto it = m_t.sammanslagningar.find(med); it != m_t.sammanslagningar.end())
            med = it->second;
        else if (const auto k = m_kort.find(med); k != m_kort.end())
            med = k->second;
        else
            return 0;
    }
    return med;
}

void läggTillVäntande(Synktillstånd &t, const std::vector<Kortpost> &kort) {
    if (!t.parad) {
        // A first sync (or one whose state did not match the register): the
        // cards it makes are the only ones known to belong to these records.
        // The next sync lists the whole book and pairs the rest by their fields.
        t.kort.clear();
        t.synkToken.clear();
        t.parad = true;
    }
    for (const Kortpost &ny : kort) {
        const auto it =
            std::find_if(t.kort.begin(), t.kort.end(), [&](const Kortpost &k) { return k.href == ny.href; });
        if (it != t.kort.end()) {
            it->väntar = ny.väntar;
            continue;
        }
        // A card to be made for a record that had one (gone from the
        // server): the new card takes its place, one card per record.
        if (ny.post != 0)
            std::erase_if(t.kort, [&](const Kortpost &k) { return k.post == ny.post; });
        t.kort.push_back(ny);
    }
}

} // namespace Synk

namespace Synk::Synkfil {

static constexpr int Version = 1;

QString mapp() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vikanto7/synk");
}

using Registerplats::normalSökväg;

QString sökvägFör(const QString &registerSökväg) { return Registerplats::filFör(mapp(), registerSökväg); }

QByteArray filhash(const QByteArray &registerdata) {
    return QCryptographicHash::hash(registerdata, QCryptographicHash::Sha256).toHex();
}

QByteArray tillJson(const Synktillstånd &t, const QString &registerSökväg, const QByteArray &registerHash,
                    const PositionFörId &positionFör) {
    QJsonObject rot;
    rot[QStringLiteral("version")] = Version;
    rot[QStringLiteral("register")] = normalSökväg(registerSökväg);
    rot[QStringLiteral("registerhash")] = QString::fromLatin1(registerHash);
    rot[QStringLiteral("server")] = t.bindning.server;
    rot[QStringLiteral("adressbok")] = t.bindning.adressbok.toString(QUrl::FullyEncoded);
    rot[QStringLiteral("namn")] = t.bindning.namn;
    rot[QStringLiteral("anvandare")] = t.bindning.användare;
    rot[QStringLiteral("okrypterat")] = t.bindning.okrypteratTillåtet;
    rot[QStringLiteral("personnummer")] = t.bindning.skickaPersonnummer;
    rot[QStringLiteral("synktoken")] = t.synkToken;
    rot[QStringLiteral("ctag")] = t.ctag;
    // A record merged on into a third before the save: the mark leads to the
    // record that is in the file.
    const Kvarvarande kvarvarande(t, [&](PostId id) { return positionFör(id) >= 0; });
    const auto sammanslagenPosition = [&](PostId med) {
        const PostId kvar = kvarvarande(med);
        return kvar != 0 ? positionFör(kvar) : -1;
    };
    QJsonArray kort;
    for (const Kortpost &k : t.kort) {
        QJsonObject o;
        int position = -1;
        if (t.parad && k.post != 0 && positionFör)
            position = positionFör(k.post);
        o[QStringLiteral("post")] = position;
        o[QStringLiteral("href")] = k.href;
        o[QStringLiteral("etag")] = QString::fromUtf8(k.etag);
        o[QStringLiteral("uid")] = k.uid;
        o[QStringLiteral("hash")] = QString::fromLatin1(k.hash);
        o[QStringLiteral("kort")] = QString::fromUtf8(k.kort);
        if (k.oläslig)
            o[QStringLiteral("olaslig")] = true;
        if (!k.väntar.isEmpty())
            o[QStringLiteral("vantar")] = QString::fromLatin1(k.väntar);
        if (t.parad && k.sammanslagenMed != 0 && positionFör)
            if (const int med = sammanslagenPosition(k.sammanslagenMed); med >= 0)
                o[QStringLiteral("sammanslagen")] = med;
        kort.append(o);
    }
    rot[QStringLiteral("kort")] = kort;
    rot[QStringLiteral("parad")] = t.parad;
    return QJsonDocument(rot).toJson(QJsonDocument::Compact);
}

std::optional<Synktillstånd> frånJson(const QByteArray &json, const QString &registerSökväg,
                                      const QByteArray &registerHash, const IdFörPosition &idFör) {
    QJsonParseError fel{};
    const QJsonDocument dok = QJsonDocument::fromJson(json, &fel);
    if (fel.error != QJsonParseError::NoError || !dok.isObject())
        return std::nullopt;
    const QJsonObject rot = dok.object();
    if (rot.value(QStringLiteral("version")).toInt() != Version)
        return std::nullopt;
    Synktillstånd t;
    // A state written before addresses lost their user information loses it here.
    t.bindning.server = utanInloggning(rot.value(QStringLiteral("server")).toString());
    // Read through its written form once more: a "#" inside the fragment, read
    // as it stands, is written as "%23", and the address must be the same after
    // every save and reopen.
    const QUrl adress =
        QUrl(rot.value(QStringLiteral("adressbok")).toString(), QUrl::StrictMode).adjusted(QUrl::RemoveUserInfo);
    t.bindning.adressbok = QUrl(adress.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    t.bindning.namn = rot.value(QStringLiteral("namn")).toString();
    t.bindning.användare = rot.value(QStringLiteral("anvandare")).toString();
    t.bindning.okrypteratTillåtet = rot.value(QStringLiteral("okrypterat")).toBool();
    // A state from before the choice existed: its cards already hold the number.
    t.bindning.skickaPersonnummer = rot.value(QStringLiteral("personnummer")).toBool(true);
    t.synkToken = rot.value(QStringLiteral("synktoken")).toString();
    t.ctag = rot.value(QStringLiteral("ctag")).toString();
    t.parad = rot.value(QStringLiteral("parad")).toBool() &&
              rot.value(QStringLiteral("register")).toString() == normalSökväg(registerSökväg) &&
              rot.value(QStringLiteral("registerhash")).toString().toLatin1() == registerHash;
    std::set<int> sedda;
    std::vector<int> positioner, sammanslagna;
    for (const QJsonValue &v : rot.value(QStringLiteral("kort")).toArray()) {
        const QJsonObject o = v.toObject();
        Kortpost k;
        const int position = o.value(QStringLiteral("post")).toInt(-1);
        k.href = o.value(QStringLiteral("href")).toString();
        k.etag = o.value(QStringLiteral("etag")).toString().toUtf8();
        k.uid = o.value(QStringLiteral("uid")).toString();
        k.hash = o.value(QStringLiteral("hash")).toString().toLatin1();
        k.kort = o.value(QStringLiteral("kort")).toString().toUtf8();
        k.oläslig = o.value(QStringLiteral("olaslig")).toBool();
        k.väntar = o.value(QStringLiteral("vantar")).toString().toLatin1();
        if (k.href.isEmpty())
            continue;
        // A record claimed by two cards: the pairs cannot be trusted.
        if (position >= 0 && !sedda.insert(position).second)
            t.parad = false;
        positioner.push_back(position);
        sammanslagna.push_back(o.value(QStringLiteral("sammanslagen")).toInt(-1));
        t.kort.push_back(std::move(k));
    }
    if (t.parad)
        for (size_t i = 0; i < t.kort.size(); ++i) {
            t.kort[i].post = positioner[i] >= 0 && idFör ? idFör(positioner[i]) : 0;
            t.kort[i].sammanslagenMed = sammanslagna[i] >= 0 && idFör ? idFör(sammanslagna[i]) : 0;
        }
    return t;
}

std::optional<Synktillstånd> läs(const QString &registerSökväg, const QByteArray &registerHash,
                                 const IdFörPosition &idFör) {
    // Through the one reader: a FIFO or a device here must not hang the open
    // of the register, nor a link to /dev/zero fill the memory. Whatever it
    // is, the register opens unbound.
    const Lasare::Läsning l = Lasare::läs(sökvägFör(registerSökväg), Lasare::Tak::Synktillstånd);
    if (l.saknas)
        return std::nullopt;
    if (!l) {
        qCWarning(loggSynk).noquote().nospace()
            << "could not read the sync state of " << registerSökväg << " from " << sökvägFör(registerSökväg) << ": "
            << l.orsak << " The register opens without it.";
        return std::nullopt;
    }
    return frånJson(*l.data, registerSökväg, registerHash, idFör);
}

bool skriv(const QString &registerSökväg, const QByteArray &registerHash, const Synktillstånd &tillstånd,
           const PositionFörId &positionFör, QString *fel) {
    // The state holds every contact's full card: the folder and the file are the user's alone.
    if (!skapaPrivatMapp(mapp())) {
        if (fel)
            *fel = QStringLiteral("Kunde inte skapa mappen %1").arg(QDir::toNativeSeparators(mapp()));
        return false;
    }
    return sparaAtomiskt(sökvägFör(registerSökväg), tillJson(tillstånd, registerSökväg, registerHash, positionFör), fel,
                         nullptr, AtomiskFil::Åtkomst::BaraÄgaren);
}

bool taBort(const QString &registerSökväg) {
    const QString s = sökvägFör(registerSökväg);
    return !QFile::exists(s) || QFile::remove(s);
}

} // namespace Synk::Synkfil
