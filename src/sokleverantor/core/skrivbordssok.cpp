#include "sokleverantor/core/skrivbordssok.h"

#include "kontakter/core/vcard.h"
#include "register/postlager.h"
#include "register/posttabell.h"
#include "register/registerfil.h"
#include "search/core/traffrad.h"
#include "settings/core/installningsvarden.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(loggSkrivbordssök, "vikanto.desktopsearch", QtWarningMsg)

namespace Skrivbordssok {

namespace {

// The recent registers' section and keys, as the main window keeps them
// (src/settings/senaste.h).
const QString SenasteSektion = QStringLiteral("Senaste");
constexpr int AntalSenaste = 8;

// The store holds a few hundred bytes; a file far larger is no store of ours.
constexpr qint64 MaxInställningsfil = qint64(1) << 20;

// A hit's id: the record's place in the file, the start of its content's
// hash, and the register's path (last, so that any character may be in it).
constexpr qsizetype Hashlängd = 16;

QString ren(const QString &sökväg) { return QDir::cleanPath(QFileInfo(sökväg).absoluteFilePath()); }

// The settings files QSettings reads for the program (IniFormat, UserScope):
// its own and the organisation's, both named after the program.
QStringList inställningsfiler() {
    const QString bas = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (bas.isEmpty())
        return {};
    const QString &app = Installningsvarden::App;
    return {bas + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini"),
            bas + QLatin1Char('/') + app + QStringLiteral(".ini")};
}

bool fyllt(const QString &värde) { return !värde.isEmpty() && !ärTomt(värde); }

} // namespace

Lasare::Läsning läsRegisterfil(const QString &sökväg) { return Lasare::läs(sökväg, Lasare::Tak::Register); }

QStringList registren(const QString &favorit, const QStringList &senaste) {
    QStringList ut, sedda;
    auto lägg = [&](const QString &sökväg) {
        if (sökväg.isEmpty())
            return;
        const QString nyckel = ren(sökväg);
        if (sedda.contains(nyckel))
            return;
        sedda << nyckel;
        ut << sökväg;
    };
    lägg(favorit);
    for (const QString &s : senaste)
        lägg(s);
    return ut;
}

QStringList Inställningskälla::registren() {
    const QStringList filer = inställningsfiler();
    std::vector<Filstämpel> stämplar;
    for (const QString &f : filer)
        stämplar.push_back(Filstämpel::av(f));
    if (m_läst && stämplar == m_stämplar)
        return m_registren;
    m_läst = true;
    m_stämplar = stämplar;
    m_registren.clear();
    // A FIFO or a device would block QSettings' reading; a huge file would be
    // read whole on every change.
    for (const Filstämpel &s : stämplar) {
        if (s.sökväg.isEmpty())
            continue;
        if (!s.vanlig || s.storlek > MaxInställningsfil) {
            qCWarning(loggSkrivbordssök).noquote()
                << "the settings file" << s.sökväg
                << "is no regular file of a settings store's size: no register is searched";
            return m_registren;
        }
    }
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, Installningsvarden::App, Installningsvarden::App);
    if (s.status() != QSettings::NoError) {
        qCWarning(loggSkrivbordssök).noquote() << "could not read the settings" << s.fileName();
        return m_registren;
    }
    const QString favorit = s.value(Installningsvarden::Sektion + QStringLiteral("/Favorit")).toString();
    QStringList senaste;
    for (int i = 1; i <= AntalSenaste; ++i)
        senaste << s.value(SenasteSektion + QStringLiteral("/Fil%1").arg(i)).toString();
    m_registren = Skrivbordssok::registren(favorit, senaste);
    qCDebug(loggSkrivbordssök).noquote() << "the settings name" << m_registren.size() << "registers";
    return m_registren;
}

struct Sökare::Register {
    QString sökväg;
    Filstämpel stämpel;
    bool läst = false;                   // read (or tried) at this stamp
    std::unique_ptr<RecordTable> tabell; // empty when the file could not be read
    std::shared_ptr<Sokning::Nummerminne> minne;

    void töm() {
        // The memory follows the table: it goes first.
        minne.reset();
        tabell.reset();
    }
    ~Register() { töm(); }
};

Sökare::Sökare(Sokning::Nummerläsare läsare, std::function<QStringList()> källa)
    : m_läsare(std::move(läsare)), m_källa(std::move(källa)) {}

Sökare::~Sökare() = default;

Sökare::Register *Sökare::register_(const QString &sökväg) {
    Register *r = nullptr;
    for (const auto &finns : m_register)
        if (finns->sökväg == sökväg)
            r = finns.get();
    if (!r) {
        m_register.push_back(std::make_unique<Register>());
        r = m_register.back().get();
        r->sökväg = sökväg;
    }
    const Filstämpel nu = Filstämpel::av(sökväg);
    if (r->läst && nu == r->stämpel)
        return r;
    // Read again: the stamp is taken before the reading, so a change made
    // while it reads is seen at the next search.
    r->töm();
    r->läst = true;
    r->stämpel = nu;
    ++m_läsningar;
    const Lasare::Läsning läst = läsRegisterfil(sökväg);
    if (!läst) {
        qCWarning(loggSkrivbordssök).noquote()
            << QStringLiteral("could not read the register %1 (%2): no hits from it")
                   .arg(sökväg, läst.saknas ? QStringLiteral("Filen finns inte.") : läst.orsak);
        return r;
    }
    const std::optional<QByteArray> &data = läst.data;
    std::optional<Postlager> lager = Postlager::frånFil(*data, Registerfil::MaxPoster);
    if (!lager) {
        qCWarning(loggSkrivbordssök).noquote() << QStringLiteral("the file %1 is no register (%2): no hits from it")
                                                      .arg(sökväg, Registerfil::innehållsorsak(*data));
        return r;
    }
    r->tabell = std::make_unique<RecordTable>();
    r->tabell->läsInLager(std::move(*lager));
    r->minne = std::make_shared<Sokning::Nummerminne>(m_läsare);
    r->minne->förbered(*r->tabell);
    qCDebug(loggSkrivbordssök).noquote() << "read the register" << sökväg << "with" << r->tabell->AntalPoster()
                                         << "records";
    return r;
}

QStringList Sökare::sök(const QStringList &ord) {
    const QString text = ord.join(QLatin1Char(' '));
    QStringList ut;
    if (text.trimmed().isEmpty())
        return ut;
    for (const QString &sökväg : m_källa()) {
        Register *r = register_(sökväg);
        if (!r->tabell)
            continue;
        const RecordTable &tabell = *r->tabell;
        const Sokning::Filtrering filter(text, r->minne);
        if (filter.tom())
            return ut;
        std::vector<int> platser;
        for (int p = 0; p < tabell.antalPlatser() && ut.size() + qsizetype(platser.size()) < MaxTräffar; ++p)
            if (tabell.iBruk(p) && filter.släpperIgenom(tabell, p))
                platser.push_back(p);
        for (const Träff &t : Träfflista(tabell, platser))
            ut << QString::number(tabell.positionFörId(tabell.id(t.index))) + QLatin1Char(':') +
                      QString::fromLatin1(Vcard::posthash(tabell.post(t.index)).left(Hashlängd)) + QLatin1Char(':') +
                      sökväg;
        if (ut.size() >= MaxTräffar)
            break;
    }
    return ut;
}

Sökare::Plats Sökare::hitta(const QString &id) {
    const qsizetype a = id.indexOf(QLatin1Char(':'));
    const qsizetype b = a < 0 ? -1 : id.indexOf(QLatin1Char(':'), a + 1);
    if (b < 0)
        return {};
    bool tal = false;
    const int position = id.left(a).toInt(&tal);
    const QByteArray hash = id.mid(a + 1, b - a - 1).toLatin1();
    const QString sökväg = id.mid(b + 1);
    // Only the registers the settings name are read, whatever an id says.
    if (!tal || hash.size() != Hashlängd || !m_källa().contains(sökväg))
        return {};
    Register *r = register_(sökväg);
    if (!r->tabell)
        return {};
    const RecordTable &tabell = *r->tabell;
    auto sammaPost = [&](int plats) {
        return tabell.iBruk(plats) && Vcard::posthash(tabell.post(plats)).left(Hashlängd) == hash;
    };
    // The file as it was searched: the record stands at its place.
    const PostId vid = tabell.idFörPosition(position);
    if (const int plats = vid ? tabell.platsFörId(vid) : -1; plats >= 0 && sammaPost(plats))
        return {r, plats};
    // Changed since: the record with the same content, if it is still there.
    for (int p = 0; p < tabell.antalPlatser(); ++p)
        if (sammaPost(p))
            return {r, p};
    return {};
}

std::optional<Visning> Sökare::visning(const QString &id) {
    const Plats p = hitta(id);
    if (!p.reg)
        return std::nullopt;
    const Post post = p.reg->tabell->post(p.plats);
    Visning v;
    QStringList namn;
    for (const QString &del : {post.Förnamn, post.Efternamn})
        if (fyllt(del))
            namn << del;
    v.namn = namn.isEmpty() && fyllt(post.Smeknamn) ? post.Smeknamn : namn.join(QLatin1Char(' '));
    for (Fält f : Sokning::Telefonfält)
        if (fyllt(post.*f)) {
            v.telefon = post.*f;
            break;
        }
    return v;
}

std::optional<Öppning> Sökare::öppning(const QString &id) {
    const Plats p = hitta(id);
    if (!p.reg)
        return std::nullopt;
    const RecordTable &tabell = *p.reg->tabell;
    return Öppning{p.reg->sökväg, tabell.positionFörId(tabell.id(p.plats))};
}

} // namespace Skrivbordssok
