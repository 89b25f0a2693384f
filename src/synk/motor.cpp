#include "synk/motor.h"

#include "grund/logg.h"
#include "kontakter/core/noteringar.h"
#include "kontakter/core/vcard.h"
#include "synk/dav.h"
#include "synk/kort.h"

#include <map>
#include <set>
#include <unordered_map>

namespace Synk {

QString postnamn(const Post &p) {
    QStringList delar;
    for (const QString *f : {&p.Efternamn, &p.Förnamn})
        if (!ärTomt(*f) && !f->isEmpty())
            delar.append(*f);
    return delar.isEmpty() ? QStringLiteral("(utan namn)") : delar.join(QLatin1Char(' '));
}

static QString antal(int n, const char16_t *en, const char16_t *flera) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf16(n == 1 ? en : flera);
}

QString sammanfattning(const Synkresultat &r) {
    return QStringLiteral("Synkroniserad: %1, %2, %3")
        .arg(antal(r.hämtade, u"hämtad", u"hämtade"), antal(r.skickade, u"skickad", u"skickade"),
             antal(r.borttagna, u"borttagen", u"borttagna"));
}

QString oläsligaText(const Synkresultat &r) {
    if (r.oläsliga.isEmpty())
        return {};
    const int n = int(r.oläsliga.size());
    return QStringLiteral("%1 på servern kunde inte läsas och visas inte här: %2.")
        .arg(antal(n, u"kontakt", u"kontakter"), r.oläsliga.join(QStringLiteral(", ")));
}

QString grupperText(const Synkresultat &r) {
    if (r.grupper == 0)
        return {};
    return r.grupper == 1 ? QStringLiteral("Adressboken har 1 grupp som registret inte visar. Den lämnas orörd.")
                          : QStringLiteral("Adressboken har %1 grupper som registret inte visar. De lämnas orörda.")
                                .arg(r.grupper);
}

QString konfliktText(const Synkresultat &r) {
    if (r.konflikter.isEmpty())
        return {};
    const bool en = r.konflikter.size() == 1;
    return (en ? QStringLiteral("Den här kontakten hade ändrats både här och på servern sedan förra "
                                "synkroniseringen. Den finns nu två gånger, i registret och på servern: ")
               : QStringLiteral("Dessa kontakter hade ändrats både här och på servern sedan förra "
                                "synkroniseringen. Var och en finns nu två gånger, i registret och på servern: ")) +
           QStringLiteral("den ena är din version, den andra (med \"%1\" i anteckningarna) är serverns. Ta bort den "
                          "du inte vill ha.\n\n")
               .arg(r.krockrad) +
           r.konflikter.join(QLatin1Char('\n'));
}

bool mångaBorttagna(int antal, int totalt) {
    return antal > 0 && (antal >= totalt || (antal * 2 > totalt && antal >= 4) || antal > 50);
}

static QString vilka(int antalBorta, int totalt) {
    return antalBorta >= totalt ? QStringLiteral("alla %1").arg(antal(antalBorta, u"kontakt", u"kontakter"))
                                : QStringLiteral("%1 av %2 kontakter").arg(antalBorta).arg(totalt);
}

QString borttagningsfråga(int antalBorta, int totalt) {
    return QStringLiteral("Servern har tagit bort %1 sedan förra synkroniseringen. Vill du ta bort dem här också?")
        .arg(vilka(antalBorta, totalt));
}

QString serverborttagningsfråga(int antalBorta, int totalt, const QString &bok) {
    return QStringLiteral("Synkroniseringen tar bort %1 i %2 på servern. Vill du det?")
        .arg(vilka(antalBorta, totalt), bok.isEmpty() ? QStringLiteral("adressboken") : bok);
}

namespace {

struct Hämtat {
    QByteArray etag;
    QByteArray kort;
    std::optional<Post> post;
    QString uid; // read with the record, from the same parse
};

enum class Lokalt { Oförändrad, Ändrad, Borttagen };

// CR LF line ends, whatever the XML reader or the server made of them.
QByteArray crlf(QByteArray text) {
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    text.replace("\n", "\r\n");
    return text;
}

class Körning {
public:
    explicit Körning(Synkindata &in)
        : m_in(in),
          m_klient(Inloggning{in.tillstånd.bindning.användare, in.lösenord, in.tillstånd.bindning.okrypteratTillåtet}) {
        m_klient.sättTidsgräns(in.tidsgräns);
        m_klient.sättMaxStorlek(in.maxSvar);
        // The credentials go to the bound address book's server and nowhere else.
        m_klient.bindTill(in.tillstånd.bindning.adressbok);
        m_klient.sättAvbrott(in.avbrott);
        m_bok = in.tillstånd.bindning.adressbok;
        m_bokSökväg = hrefSökväg(m_bok, m_bok.path(QUrl::FullyEncoded));
        m_r.krockrad = QStringLiteral("Serverns version vid krock ") +
                       (in.tidpunkt.isValid() ? in.tidpunkt : QDateTime::currentDateTime())
                           .toLocalTime()
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        m_r.platser = in.platser;
        m_r.ider = in.ider;
        m_r.ider.resize(m_r.platser.size(), 0);
        m_nästaId = std::max<PostId>(in.nästaId, 1);
        for (PostId id : m_r.ider)
            m_nästaId = std::max(m_nästaId, id + 1);
        for (size_t plats = 0; plats < m_r.platser.size(); ++plats) {
            PostId &id = m_r.ider[plats];
            if (m_r.platser[plats].Aktiv == 0)
                id = 0;
            else if (id == 0 || m_platsFörId.count(id))
                id = m_nästaId++; // a record without an id of its own is a record no card knows
            if (id != 0)
                m_platsFörId[id] = int(plats);
        }
        m_r.tillstånd = in.tillstånd;
        m_r.tillstånd.kort.clear();
        if (in.tillstånd.parad) {
            std::set<PostId> sedda;
            for (const Kortpost &k : in.tillstånd.kort) {
                Kortpost e = k;
                // A record claimed twice cannot be trusted: that card counts as having no record here.
                if (e.post != 0 && !sedda.insert(e.post).second)
                    e.post = 0;
                // A group an older version took for a contact: never written to or deleted.
                if (!e.kort.isEmpty() && Kort::ärGrupp(e.kort))
                    e.oläslig = true;
                m_kort[e.href] = std::move(e);
            }
        }
    }

    Synkresultat kör() {
        try {
            if (!m_in.tillstånd.bindning.finns())
                throw SynkFel{QStringLiteral("Registret är inte kopplat till någon adressbok. Välj en under %1.")
                                  .arg(Inställningarna),
                              0, Nätfel::Inget};
            lista();
            glömOgjorda();
            hämta();
            kännIgenEgna();
            bedömLokalt();
            frågaOmMångaBorttagna();
            frågaOmBorttagningPåServern();
            tillämpaServern();
            ordnaSammanslagningar();
            // Until the sync's own writes are known to be covered by a token,
            // the next sync lists the whole book: a sync stopped half-way
            // then misses nothing another client did meanwhile.
            m_r.tillstånd.synkToken.clear();
            m_r.tillstånd.ctag = m_nyCtag;
            m_listningKlar = true;
            meddelaSändning();
            skickaLokalt();
            m_r.tillstånd.synkToken = tokenEfterSkrivning();
        } catch (const SynkFel &f) {
            m_r.fel = f;
        }
        avsluta();
        return std::move(m_r);
    }

private:
    void förlopp(const QString &steg, int klart, int totalt) {
        if (m_in.förlopp)
            m_in.förlopp({steg, klart, totalt});
    }

    [[noreturn]] void fel(const HttpSvar &svar, const QString &vad) { throw felFrånSvar(svar, vad); }

    void avsluta() {
        if (!m_listningKlar) {
            // Nothing from the server was applied: the register and its state stay as they were.
            m_r.platser = m_in.platser;
            m_r.ändradePlatser.clear();
            m_r.tillstånd = m_in.tillstånd;
            m_r.hämtade = m_r.skickade = m_r.borttagna = 0;
            m_r.konflikter.clear();
        } else {
            m_r.tillstånd.kort.clear();
            m_r.tillstånd.kort.reserve(m_kort.size());
            for (auto &[href, k] : m_kort)
                m_r.tillstånd.kort.push_back(std::move(k));
            m_r.tillstånd.parad = true;
            m_r.ändradePlatser.assign(m_ändrade.begin(), m_ändrade.end());
        }
        if (!m_listningKlar) {
            m_r.ider = m_in.ider;
            m_r.nästaId = m_in.nästaId;
        } else {
            m_r.nästaId = m_nästaId;
        }
        m_r.förfrågningar = m_klient.antalFörfrågningar();
        m_r.skrivande = m_klient.antalSkrivande();
    }

    // --- What changed on the server --------------------------------------------------------

    QByteArray synkRapport(const QString &token) const {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
               xmlText(token) +
               "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
    }

    // Whether an href lies in the bound address book: a card anywhere else
    // (another collection, a path that climbs out with "..") is never fetched,
    // written to or deleted with the user's credentials.
    bool underBoken(const QString &href) const {
        const QString bok = QUrl::fromPercentEncoding(m_bokSökväg.toLatin1());
        const QString väg = QUrl::fromPercentEncoding(href.toLatin1());
        const QString prefix = bok.endsWith(QLatin1Char('/')) ? bok : bok + QLatin1Char('/');
        if (!väg.startsWith(prefix) || väg.size() == prefix.size())
            return false;
        for (const QStringView del : QStringView(väg).split(QLatin1Char('/')))
            if (del == QLatin1String("..") || del == QLatin1String("."))
                return false;
        return true;
    }

    // An href that names another server is never taken for a path on this one.
    bool annanServer(const QUrl &bas, const QString &href) {
        if (påSammaServer(bas, href))
            return false;
        qCWarning(loggSynk) << "ett kort på en annan server lämnas därhän:" << loggbarAdress(bas.resolved(QUrl(href)));
        return true;
    }

    bool främmande(const QString &href) {
        if (underBoken(href))
            return false;
        qCWarning(loggSynk) << "ett kort utanför adressboken lämnas därhän:" << href;
        return true;
    }

    bool ärBoken(const QString &href) const {
        QString a = href, b = m_bokSökväg;
        while (a.endsWith(QLatin1Char('/')))
            a.chop(1);
        while (b.endsWith(QLatin1Char('/')))
            b.chop(1);
        return a == b;
    }

    // Asks with the sync token; false when the server does not take it (or the
    // report at all), so that the caller lists everything instead.
    bool listaMedToken(const QString &token, bool helLista) {
        const QString vad = QStringLiteral("hämta ändringarna från servern");
        QString aktuell = token;
        std::map<QString, QByteArray> sedda;
        std::set<QString> nämnda;
        std::set<QString> borta;
        for (int varv = 0; varv < 1000; ++varv) {
            const HttpSvar svar = m_klient.report(m_bok, 0, synkRapport(aktuell));
            if (svar.fel != Nätfel::Inget)
                fel(svar, vad);
            // 501 is a server without the report, like 400 and 405: those list everything instead.
            if (svar.status == 401 || svar.status == 404 || svar.status == 410 ||
                (svar.status >= 500 && svar.status != 501))
                fel(svar, vad);
            if (svar.status != 207)
                return false; // 403/409 for an expired token, 400/405/501 without the report
            const Multistatus m = läsMultistatus(svar.kropp);
            if (!m.ok)
                throw felOläsbart(vad);
            bool avkortad = false;
            for (const DavSvarsdel &d : m.delar) {
                const QString href = hrefSökväg(svar.url, d.href);
                if (ärBoken(href)) {
                    avkortad = avkortad || d.status == 507;
                    continue;
                }
                if (annanServer(svar.url, d.href) || främmande(href))
                    continue;
                if (d.status == 404 || d.status == 410) {
                    sedda.erase(href);
                    nämnda.erase(href);
                    borta.insert(href);
                    continue;
                }
                // A card named without its ETag (the property in a 403 or 404
                // propstat) is there; only its ETag was not returned.
                borta.erase(href);
                nämnda.insert(href);
                const auto etag = d.egenskaper.find(namn(DavNs, u"getetag"));
                if (etag != d.egenskaper.end())
                    sedda[href] = etag->text.trimmed().toUtf8();
            }
            if (m.synkToken.isEmpty() && !avkortad)
                return false;
            aktuell = m.synkToken;
            if (!avkortad)
                break;
        }
        m_nyToken = aktuell;
        if (helLista) {
            for (const auto &[href, k] : m_kort)
                if (!nämnda.count(href))
                    m_borta.insert(href);
        } else {
            for (const QString &href : borta)
                if (m_kort.count(href))
                    m_borta.insert(href);
        }
        m_serverAntal = helLista ? int(nämnda.size()) : -1;
        for (const auto &[href, etag] : sedda) {
            const auto k = m_kort.find(href);
            if (k == m_kort.end() || k->second.etag.isEmpty() || k->second.etag != etag)
                m_ändradePåServern[href] = etag;
        }
        return true;
    }

    // The token the next sync starts from. A server may answer a token with
    // the difference between two states of the book (Xandikos does), so a
    // card this sync made and another client deletes before the next sync
    // would never be named from the token of this sync's listing. One more
    // sync-collection from that token must name exactly this sync's own
    // writes (the same hrefs, with the ETags the server gave them); then its
    // token covers them. Anything else there, or no answer: no token, and the
    // next sync lists the whole book.
    QString tokenEfterSkrivning() {
        if (m_nyToken.isEmpty() || (m_skrivna.empty() && m_raderade.empty()))
            return m_nyToken;
        förlopp(QStringLiteral("Frågar servern vad som har ändrats..."), 0, 0);
        const HttpSvar svar = m_klient.report(m_bok, 0, synkRapport(m_nyToken));
        if (svar.fel != Nätfel::Inget || svar.status != 207)
            return {};
        const Multistatus m = läsMultistatus(svar.kropp);
        if (!m.ok || m.synkToken.isEmpty())
            return {};
        for (const DavSvarsdel &d : m.delar) {
            const QString href = hrefSökväg(svar.url, d.href);
            if (ärBoken(href)) {
                if (d.status == 507)
                    return {}; // only part of the changes named
                continue;
            }
            if (!påSammaServer(svar.url, d.href) || !underBoken(href))
                continue;
            if (d.status == 404 || d.status == 410) {
                if (!m_raderade.count(href))
                    return {};
                continue;
            }
            const auto skrivet = m_skrivna.find(href);
            const auto etag = d.egenskaper.find(namn(DavNs, u"getetag"));
            if (skrivet == m_skrivna.end() || skrivet->second.isEmpty() || etag == d.egenskaper.end() ||
                etag->text.trimmed().toUtf8() != skrivet->second) {
                qCDebug(loggSynk) << "the book changed during the sync; the next sync lists all of it";
                return {};
            }
        }
        return m.synkToken;
    }

    // Without sync tokens: every card's ETag by PROPFIND, compared with the last sync's.
    void listaMedPropfind() {
        const QString vad = QStringLiteral("hämta kontaktlistan från servern");
        static const QByteArray kropp =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\" "
            "xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop><d:getetag/><d:resourcetype/><cs:getctag/>"
            "</d:prop></d:propfind>";
        const HttpSvar svar = m_klient.propfind(m_bok, 1, kropp);
        if (svar.fel != Nätfel::Inget || svar.status != 207)
            fel(svar, vad);
        const Multistatus m = läsMultistatus(svar.kropp);
        if (!m.ok)
            throw felOläsbart(vad);
        std::map<QString, QByteArray> sedda;
        std::set<QString> nämnda;
        for (const DavSvarsdel &d : m.delar) {
            const QString href = hrefSökväg(svar.url, d.href);
            if (ärBoken(href)) {
                m_nyCtag = d.egenskaper.value(namn(CalServerNs, u"getctag")).text.trimmed();
                continue;
            }
            if (!d.egenskaper.value(namn(DavNs, u"resourcetype")).barn.isEmpty())
                continue; // a sub-collection
            if (annanServer(svar.url, d.href) || främmande(href) || d.status == 404 || d.status == 410)
                continue;
            nämnda.insert(href); // there, whether or not its ETag was returned
            const auto etag = d.egenskaper.find(namn(DavNs, u"getetag"));
            if (etag != d.egenskaper.end())
                sedda[href] = etag->text.trimmed().toUtf8();
        }
        m_nyToken.clear();
        for (const auto &[href, k] : m_kort)
            if (!nämnda.count(href))
                m_borta.insert(href);
        m_serverAntal = int(nämnda.size());
        for (const auto &[href, etag] : sedda) {
            const auto k = m_kort.find(href);
            if (k == m_kort.end() || k->second.etag.isEmpty() || k->second.etag != etag)
                m_ändradePåServern[href] = etag;
        }
    }

    void lista() {
        förlopp(QStringLiteral("Frågar servern vad som har ändrats..."), 0, 0);
        const QString token = m_in.tillstånd.parad ? m_in.tillstånd.synkToken : QString();
        bool klart = false;
        if (!token.isEmpty())
            klart = listaMedToken(token, false);
        if (!klart)
            klart = listaMedToken(QString(), true);
        if (!klart)
            listaMedPropfind();
        if (m_serverAntal > m_in.maxPlatser)
            throw SynkFel{QStringLiteral("Adressboken på servern har %1 kontakter, men ett register rymmer högst %2. "
                                         "Ingenting ändrades. Dela upp adressboken på servern, eller välj en mindre.")
                              .arg(m_serverAntal)
                              .arg(m_in.maxPlatser),
                          0, Nätfel::Inget};
    }

    // --- Fetching the changed cards ---------------------------------------------------------

    QByteArray multiget(const std::vector<QString> &hrefs) const {
        QByteArray x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                       "<d:prop><d:getetag/><c:address-data/></d:prop>";
        for (const QString &h : hrefs)
            x += "<d:href>" + xmlText(h) + "</d:href>";
        return x + "</c:addressbook-multiget>";
    }

    void hämta() {
        std::vector<QString> alla;
        alla.reserve(m_ändradePåServern.size());
        for (const auto &[href, etag] : m_ändradePåServern)
            alla.push_back(href);
        m_hämtaTotalt = int(alla.size());
        const size_t per = size_t(std::max(1, m_in.kortPerHämtning));
        for (size_t i = 0; i < alla.size(); i += per)
            hämtaDel(std::vector<QString>(alla.begin() + qsizetype(i),
                                          alla.begin() + qsizetype(std::min(alla.size(), i + per))));
        förlopp(QStringLiteral("Hämtar kontakter..."), m_hämtaTotalt, m_hämtaTotalt);
    }

    // One addressbook-multiget. An answer too large to take is asked for again
    // in halves, down to the single card, which is then a card the register
    // cannot show.
    void hämtaDel(const std::vector<QString> &del) {
        const QString vad = QStringLiteral("hämta kontakterna från servern");
        förlopp(QStringLiteral("Hämtar kontakter..."), m_hämtadeHittills, m_hämtaTotalt);
        // A large multiget may take longer than one request's usual deadline.
        const int vanlig = m_klient.totalTid();
        m_klient.sättTotalTid(std::max(vanlig, int(std::min<size_t>(del.size(), 100000)) * 3000));
        const HttpSvar svar = m_klient.report(m_bok, 1, multiget(del));
        m_klient.sättTotalTid(vanlig);
        if (svar.fel == Nätfel::FörStort) {
            if (del.size() > 1) {
                const auto mitt = del.begin() + qsizetype(del.size() / 2);
                hämtaDel(std::vector<QString>(del.begin(), mitt));
                hämtaDel(std::vector<QString>(mitt, del.end()));
                return;
            }
            QString namn = QUrl::fromPercentEncoding(del.front().section(QLatin1Char('/'), -1).toLatin1());
            oläsligt(del.front(), m_ändradePåServern[del.front()], namn,
                     QStringLiteral("kortet är större än %1 MB").arg(std::max<qint64>(m_in.maxSvar >> 20, 1)));
            ++m_hämtadeHittills;
            return;
        }
        if (svar.fel != Nätfel::Inget || svar.status != 207)
            fel(svar, vad);
        const Multistatus m = läsMultistatus(svar.kropp);
        if (!m.ok)
            throw felOläsbart(vad);
        for (const DavSvarsdel &d : m.delar) {
            if (annanServer(svar.url, d.href))
                continue;
            const QString href = hrefSökväg(svar.url, d.href);
            if (!m_ändradePåServern.count(href))
                continue;
            if (d.status == 404 || d.status == 410) {
                if (m_kort.count(href))
                    m_borta.insert(href);
                continue;
            }
            const auto data = d.egenskaper.find(namn(CardDavNs, u"address-data"));
            if (data == d.egenskaper.end())
                continue;
            Hämtat h;
            h.kort = crlf(data->text.toUtf8());
            h.etag = d.egenskaper.value(namn(DavNs, u"getetag")).text.trimmed().toUtf8();
            if (h.etag.isEmpty())
                h.etag = m_ändradePåServern[href];
            if (Kort::ärGrupp(h.kort)) {
                grupp(href, h.etag);
                continue;
            }
            QString varför;
            h.post = Kort::tillPost(h.kort, &h.uid, &varför);
            if (h.post) {
                h.post->Aktiv = -1;
            } else {
                oläsligt(href, h.etag, Kort::namn(h.kort), varför);
                continue;
            }
            m_hämtat[href] = std::move(h);
        }
        m_hämtadeHittills += int(del.size());
    }

    // A contact group: never a record, never touched or deleted; kept in the
    // state as a card the register does not show, so it is counted once.
    void grupp(const QString &href, const QByteArray &etag) {
        qCDebug(loggSynk) << "en grupp, visas inte i registret:" << href;
        auto it = m_kort.find(href);
        if (it != m_kort.end() && it->second.post != 0) {
            // Paired with a record by an older version: the record stays as it
            // is, and nothing done to it reaches the group.
            it->second.oläslig = true;
            return;
        }
        if (it == m_kort.end())
            ++m_r.grupper;
        Kortpost k;
        k.href = href;
        k.etag = etag;
        k.oläslig = true;
        m_kort[href] = std::move(k);
        m_borta.erase(href);
    }

    // A server card the register cannot show: kept in the state as such, so
    // it is neither fetched again while it stays the same nor ever deleted,
    // and named once in the sync's message.
    void oläsligt(const QString &href, const QByteArray &etag, const QString &namn, const QString &varför) {
        qCWarning(loggSynk) << "ett kort på servern kunde inte läsas och lämnas orört:" << href << varför;
        m_r.oläsliga.append(QStringLiteral("%1 (%2)").arg(namn, varför));
        m_oläsligaNu.insert(href);
        auto it = m_kort.find(href);
        if (it != m_kort.end() && it->second.post != 0) {
            // The record it was paired with stays as it was; the card is
            // looked at again once it changes.
            return;
        }
        Kortpost k;
        k.href = href;
        k.etag = etag;
        k.oläslig = true;
        m_kort[href] = std::move(k);
        m_borta.erase(href);
    }

    // --- What a sync that stopped had written --------------------------------------------------

    // Cards a stopped sync was about to make and never made: the server does
    // not name them. Their records have no card, and get one at this sync.
    // One it did make is known by its fields (kännIgenEgna), also when its
    // record has been deleted here since: it is then deleted there.
    void glömOgjorda() {
        for (auto it = m_kort.begin(); it != m_kort.end();) {
            const Kortpost &k = it->second;
            const bool planerat = k.etag.isEmpty() && k.hash.isEmpty() && !k.väntar.isEmpty() && !k.oläslig;
            if (planerat && !m_ändradePåServern.count(it->first)) {
                m_borta.erase(it->first);
                m_ändradePåServern.erase(it->first);
                it = m_kort.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A fetched card with exactly the fields a stopped sync was sending is
    // that sync's own write: taken as sent, it is no change of the server's.
    // What the user did here since then is compared with it as usual.
    void kännIgenEgna() {
        for (auto &[href, k] : m_kort) {
            if (k.väntar.isEmpty())
                continue;
            const auto h = m_hämtat.find(href);
            if (h != m_hämtat.end() && h->second.post && hashUt(*h->second.post) == k.väntar) {
                qCDebug(loggSynk) << "the server holds the write of a sync that stopped:" << href;
                k.etag = h->second.etag;
                k.kort = h->second.kort;
                k.uid = h->second.uid;
                k.hash = k.väntar;
                m_hämtat.erase(h);
            }
            k.väntar.clear();
        }
    }

    // Before the first write: the cards about to be written, for the caller
    // to keep beside the saved register. Only records of the register as it
    // was saved count: a record this sync made is not in that file.
    void meddelaSändning() {
        std::set<PostId> sparade;
        for (size_t i = 0; i < m_in.ider.size() && i < m_in.platser.size(); ++i)
            if (m_in.platser[i].Aktiv != 0)
                sparade.insert(m_in.ider[i]);
        const auto iFilen = [&](PostId id) { return id != 0 && sparade.count(id) && platsFör(id) >= 0; };
        std::vector<Kortpost> kort;
        for (auto &[href, k] : m_kort) {
            if (k.oläslig || !iFilen(k.post) || m_återskapa.count(href))
                continue;
            if (m_lokalt[href] != Lokalt::Ändrad && !m_skickaIgen.count(href))
                continue;
            k.väntar = hashUt(postFör(k.post));
            kort.push_back(k);
        }
        // A new card, with the name it will have: kept so in the state, should
        // the sync stop before the card is made. One made again for a record
        // whose card the server lost takes that card's place and text.
        const auto planera = [&](PostId id, const QByteArray &grund) {
            Kortpost k;
            k.post = id;
            k.uid = Vcard::nyttUid();
            k.href = nyHref(k.uid);
            k.kort = grund;
            k.väntar = hashUt(postFör(id));
            m_planerat[id] = k.uid;
            m_kort[k.href] = k;
            kort.push_back(k);
            return k.href;
        };
        for (const PostId id : m_attSkapa)
            if (iFilen(id))
                planera(id, {});
        std::set<QString> återskapa;
        for (const QString &href : m_återskapa) {
            const auto k = m_kort.find(href);
            if (k == m_kort.end() || !iFilen(k->second.post)) {
                återskapa.insert(href);
                continue;
            }
            const Kortpost gammal = k->second;
            m_kort.erase(k);
            återskapa.insert(planera(gammal.post, gammal.kort));
        }
        m_återskapa = std::move(återskapa);
        if (!kort.empty() && m_in.föreSändning)
            m_in.föreSändning(kort);
    }

    QString nyHref(const QString &uid) const {
        return m_bokSökväg + (m_bokSökväg.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + uid +
               QStringLiteral(".vcf");
    }

    // --- The register's side ----------------------------------------------------------------

    // The record as it goes to the server: without its identity number unless
    // the user lets the number go there. Hashes and comparisons are of this
    // form, so a number kept here alone is never a change on either side.
    Post utåt(const Post &p) const {
        if (m_in.tillstånd.bindning.skickaPersonnummer)
            return p;
        Post q = p;
        q.Personnummer = Tomt();
        return q;
    }
    QByteArray hashUt(const Post &p) const { return Vcard::posthash(utåt(p)); }
    bool sammaUt(const Post &a, const Post &b) const { return Vcard::sammaFält(utåt(a), utåt(b)); }
    // The server's version of a record, keeping the number the server is not given.
    Post medEgetPersonnummer(Post server, const Post &här) const {
        if (!m_in.tillstånd.bindning.skickaPersonnummer)
            server.Personnummer = här.Personnummer;
        return server;
    }

    bool iBruk(int plats) const {
        return plats >= 0 && plats < int(m_r.platser.size()) && m_r.platser[size_t(plats)].Aktiv != 0;
    }

    // The slot of the record with this id; -1 when there is none: the record was
    // deleted, even when another record now fills its slot.
    int platsFör(PostId id) const {
        const auto it = m_platsFörId.find(id);
        return id == 0 || it == m_platsFörId.end() ? -1 : it->second;
    }

    const Post &postFör(PostId id) const { return m_r.platser[size_t(platsFör(id))]; }

    void bedömLokalt() {
        for (const auto &[href, k] : m_kort) {
            if (k.oläslig) {
                m_lokalt[href] = Lokalt::Oförändrad; // nothing of it is here to change
                continue;
            }
            Lokalt l = Lokalt::Borttagen;
            const int plats = platsFör(k.post);
            if (iBruk(plats))
                l = hashUt(m_r.platser[size_t(plats)]) == k.hash ? Lokalt::Oförändrad : Lokalt::Ändrad;
            m_lokalt[href] = l;
        }
    }

    // A listing that would empty the register, or take most of a large one,
    // is as likely a wiped account or one glitchy answer as the user's wish:
    // the user decides. No keeps the records and sends them to the server again.
    void frågaOmMångaBorttagna() {
        std::vector<QString> frias;
        for (const QString &href : m_borta) {
            const auto k = m_kort.find(href);
            if (k != m_kort.end() && !k->second.oläslig && m_lokalt[href] == Lokalt::Oförändrad)
                frias.push_back(href);
        }
        const int antal = int(frias.size());
        const int iBruk = int(m_platsFörId.size());
        if (!mångaBorttagna(antal, iBruk))
            return;
        const bool ja = m_in.bekräftaBorttagning && m_in.bekräftaBorttagning(antal, iBruk);
        qCDebug(loggSynk) << antal << "av" << iBruk << "kontakter borta från servern;"
                          << (ja ? "tas bort här" : "behålls och skickas igen");
        if (ja)
            return;
        for (const QString &href : frias) {
            m_borta.erase(href);
            m_skickaIgen.insert(href);
            // Until it is on the server again the record counts as changed
            // here, so a sync that stops before then keeps the user's word:
            // the next one puts it back instead of deleting it here.
            m_kort[href].hash.clear();
        }
    }

    // Deletions here that would take many of the cards on the server (a
    // register emptied by mistake, or by an undo) are the user's to confirm.
    // No deletes nothing there, and those cards come back into the register
    // at this sync, fetched as the server holds them now.
    void frågaOmBorttagningPåServern() {
        std::vector<QString> borttagna;
        int påServern = 0;
        for (const auto &[href, k] : m_kort) {
            if (k.oläslig || m_borta.count(href))
                continue;
            ++påServern;
            // A card changed there comes back anyway; a merged one goes only once what it held is kept.
            if (m_lokalt[href] == Lokalt::Borttagen && k.sammanslagenMed == 0 && !m_hämtat.count(href))
                borttagna.push_back(href);
        }
        const int antal = int(borttagna.size());
        if (!mångaBorttagna(antal, påServern))
            return;
        const bool ja = m_in.bekräftaBorttagningPåServern && m_in.bekräftaBorttagningPåServern(antal, påServern);
        qCDebug(loggSynk) << antal << "of" << påServern << "cards deleted here;"
                          << (ja ? "deleted on the server" : "kept there and fetched again");
        if (ja)
            return;
        for (const QString &href : borttagna)
            m_ändradePåServern[href] = m_kort[href].etag;
        m_hämtaTotalt += antal;
        const size_t per = size_t(std::max(1, m_in.kortPerHämtning));
        for (size_t i = 0; i < borttagna.size(); i += per)
            hämtaDel(std::vector<QString>(borttagna.begin() + qsizetype(i),
                                          borttagna.begin() + qsizetype(std::min(borttagna.size(), i + per))));
    }

    // The lowest free slot, or a new one at the end; the sync stops, before
    // anything on the server changes, when the register is full.
    int ledigPlats() {
        for (; m_förstaLediga < m_r.platser.size(); ++m_förstaLediga)
            if (m_r.platser[m_förstaLediga].Aktiv == 0)
                return int(m_förstaLediga);
        if (int(m_r.platser.size()) >= m_in.maxPlatser)
            throw SynkFel{QStringLiteral("Registret rymmer inte fler poster (högst %1). Ingenting ändrades. Ta bort "
                                         "poster eller dela upp adressboken på servern.")
                              .arg(m_in.maxPlatser),
                          0, Nätfel::Inget};
        m_r.platser.emplace_back();
        m_r.ider.push_back(0);
        return int(m_r.platser.size() - 1);
    }

    // A record changed in its slot: it keeps its id.
    void sätt(PostId id, Post p) {
        const int plats = platsFör(id);
        p.Aktiv = -1;
        m_r.platser[size_t(plats)] = std::move(p);
        m_ändrade.insert(plats);
    }

    void frigör(PostId id) {
        const int plats = platsFör(id);
        m_r.platser[size_t(plats)] = Post{};
        m_r.ider[size_t(plats)] = 0;
        m_platsFörId.erase(id);
        m_ändrade.insert(plats);
        if (size_t(plats) < m_förstaLediga)
            m_förstaLediga = size_t(plats);
    }

    // A new record, with a new id, in the lowest free slot.
    PostId läggTill(const Post &p) {
        const int q = ledigPlats();
        const PostId id = m_nästaId++;
        m_r.ider[size_t(q)] = id;
        m_platsFörId[id] = q;
        sätt(id, p);
        return id;
    }

    // The server's side of a conflict, as a new record beside the register's
    // own: a line in its notes tells the two apart, here and, once the card
    // is sent back, on the server. märkt is false when the notes were too
    // full for the line.
    PostId serversKopia(const Post &server, const Post &lokal, bool &märkt) {
        Post kopia = server;
        märkt = Noteringar::läggTill(kopia, m_r.krockrad);
        const QString namn = postnamn(lokal); // before the new slot, which may move the records
        m_r.konflikter.append(märkt ? namn
                                    : namn + QStringLiteral(" (anteckningarna var fulla, så serverns version fick "
                                                            "ingen sådan rad)"));
        return läggTill(kopia);
    }

    void uppdatera(Kortpost &k, const Hämtat &h) const {
        k.väntar.clear();
        k.etag = h.etag;
        k.kort = h.kort;
        k.uid = h.uid;
        k.hash = hashUt(*h.post);
    }

    void tillämpaServern() {
        förlopp(QStringLiteral("Uppdaterar registret..."), 0, 0);
        // Cards gone from the server.
        for (const QString &href : m_borta) {
            Kortpost &k = m_kort[href];
            if (k.oläslig) {
                m_kort.erase(href);
                continue;
            }
            switch (m_lokalt[href]) {
            case Lokalt::Oförändrad:
                qCDebug(loggSynk) << "borttaget på servern, tas bort här:" << href;
                frigör(k.post);
                ++m_r.borttagna;
                m_kort.erase(href);
                break;
            case Lokalt::Ändrad:
                // Changed here, deleted there: the change wins and goes back to the server.
                qCDebug(loggSynk) << "borttaget på servern men ändrat här, skickas igen:" << href;
                m_återskapa.insert(href);
                k.etag.clear();
                break;
            case Lokalt::Borttagen:
                m_kort.erase(href);
                break;
            }
        }
        // Changed and new cards.
        std::vector<QString> nya;
        for (auto &[href, h] : m_hämtat) {
            if (!h.post)
                continue; // not a card the register can read: left alone on the server
            auto it = m_kort.find(href);
            if (it != m_kort.end() && it->second.oläslig) {
                // Readable now: a new card for the register.
                m_kort.erase(it);
                it = m_kort.end();
            }
            if (it == m_kort.end()) {
                nya.push_back(href);
                continue;
            }
            Kortpost &k = it->second;
            switch (m_lokalt[href]) {
            case Lokalt::Oförändrad:
                if (!sammaUt(postFör(k.post), *h.post)) {
                    qCDebug(loggSynk) << "ändrat på servern, hämtat:" << href;
                    sätt(k.post, medEgetPersonnummer(*h.post, postFör(k.post)));
                    ++m_r.hämtade;
                }
                uppdatera(k, h);
                break;
            case Lokalt::Ändrad: {
                bool märkt = false;
                if (!sammaUt(postFör(k.post), *h.post)) {
                    // Both changed: the record keeps its version (sent as a new card), the server's comes beside it.
                    qCDebug(loggSynk) << "krock, ändrat på båda sidor, båda behålls:" << href;
                    k.post = serversKopia(*h.post, postFör(k.post), märkt);
                    ++m_r.hämtade;
                }
                uppdatera(k, h);
                // The server's copy goes back to its card with the line in its notes.
                m_lokalt[href] = märkt ? Lokalt::Ändrad : Lokalt::Oförändrad;
                break;
            }
            case Lokalt::Borttagen:
                // Deleted here, changed there: the change wins.
                qCDebug(loggSynk) << "borttaget här men ändrat på servern, hämtas igen:" << href;
                k.post = läggTill(*h.post);
                ++m_r.hämtade;
                uppdatera(k, h);
                m_lokalt[href] = Lokalt::Oförändrad;
                break;
            }
        }
        // Records with no card yet, by their fields, so that equal ones pair instead of doubling.
        std::set<int> parade;
        for (const auto &[href, k] : m_kort)
            if (platsFör(k.post) >= 0)
                parade.insert(platsFör(k.post));
        std::unordered_multimap<std::string, int> opararade;
        for (int p = 0; p < int(m_r.platser.size()); ++p)
            if (iBruk(p) && !parade.count(p))
                opararade.emplace(hashUt(m_r.platser[size_t(p)]).toStdString(), p);
        for (const QString &href : nya) {
            const Hämtat &h = m_hämtat[href];
            Kortpost k;
            k.href = href;
            const auto par = opararade.find(hashUt(*h.post).toStdString());
            if (par != opararade.end()) {
                qCDebug(loggSynk) << "nytt på servern, lika med en post här, paras:" << href;
                k.post = m_r.ider[size_t(par->second)];
                opararade.erase(par);
            } else {
                qCDebug(loggSynk) << "nytt på servern, hämtat:" << href;
                k.post = läggTill(*h.post);
                ++m_r.hämtade;
            }
            uppdatera(k, h);
            m_kort[href] = std::move(k);
            m_lokalt[href] = Lokalt::Oförändrad;
        }
        std::vector<int> attSkapa;
        for (const auto &[hash, p] : opararade)
            attSkapa.push_back(p);
        std::sort(attSkapa.begin(), attSkapa.end());
        for (const int p : attSkapa)
            m_attSkapa.push_back(m_r.ider[size_t(p)]);
    }

    // Cards whose records were merged into another record: each stays on the
    // server until the card of that record has gone with what the register
    // has no field for of it (found in fogaIn). The first of them becomes the
    // card of a record that has none. A card whose own record is back (the
    // merge was undone, or the server's change brought it back), or whose
    // merged record is gone too, is a card like any other again.
    void ordnaSammanslagningar() {
        std::map<PostId, std::vector<QString>> väntande;
        const Kvarvarande kvarvarande(m_in.tillstånd, [this](PostId id) { return platsFör(id) >= 0; });
        for (auto &[href, k] : m_kort) {
            if (k.sammanslagenMed == 0)
                continue;
            // Merged into a record that was itself merged on: the card goes with the one left.
            k.sammanslagenMed = kvarvarande(k.sammanslagenMed);
            if (k.sammanslagenMed == 0 || k.oläslig || k.kort.isEmpty() || platsFör(k.post) >= 0 ||
                platsFör(k.sammanslagenMed) < 0)
                k.sammanslagenMed = 0;
            else
                väntande[k.sammanslagenMed].push_back(href);
        }
        if (väntande.empty())
            return;
        std::unordered_map<PostId, QString> kortFör;
        std::set<PostId> oläsliga;
        for (const auto &[href, k] : m_kort) {
            if (k.post == 0 || k.sammanslagenMed != 0)
                continue;
            if (k.oläslig)
                oläsliga.insert(k.post);
            else
                kortFör[k.post] = href;
        }
        for (auto &[id, hrefs] : väntande) {
            if (oläsliga.count(id)) {
                // Its card is one the register leaves alone: nothing is written to it.
                for (const QString &href : hrefs)
                    m_kort[href].sammanslagenMed = 0;
                continue;
            }
            auto behållet = kortFör.find(id);
            if (behållet == kortFör.end()) {
                Kortpost &k = m_kort[hrefs.front()];
                qCDebug(loggSynk) << "sammanslagen post utan eget kort tar över kortet" << hrefs.front();
                k.post = id;
                k.sammanslagenMed = 0;
                m_lokalt[hrefs.front()] = Lokalt::Ändrad;
                std::erase(m_attSkapa, id); // it has a card now
                hrefs.erase(hrefs.begin());
                if (hrefs.empty())
                    continue;
            } else if (m_lokalt[behållet->second] == Lokalt::Oförändrad) {
                m_lokalt[behållet->second] = Lokalt::Ändrad; // the fields may be the same, the card is not
            }
            m_fogas[id] = hrefs;
        }
    }

    // The card text for the record id with what the cards merged into it hold
    // beyond its fields.
    QByteArray fogaIn(PostId id, QByteArray kort) const {
        const auto it = m_fogas.find(id);
        if (it == m_fogas.end())
            return kort;
        for (const QString &href : it->second)
            if (const auto k = m_kort.find(href); k != m_kort.end())
                kort = Vcard::tillfoga(kort, k->second.kort).value_or(kort);
        return kort;
    }

    // The record's card went up with the merged cards in it: they may go now.
    void infogat(PostId id) {
        const auto it = m_fogas.find(id);
        if (it == m_fogas.end())
            return;
        for (const QString &href : it->second)
            if (const auto k = m_kort.find(href); k != m_kort.end())
                k->second.sammanslagenMed = 0;
        m_fogas.erase(it);
    }

    // --- Sending the register's changes ---------------------------------------------------

    QUrl url(const QString &href) const {
        QUrl u = m_bok;
        u.setPath(href, QUrl::TolerantMode); // href is percent-encoded already
        return u;
    }

    HttpSvar put(const QString &href, const QByteArray &kort, const QByteArray &villkorNamn,
                 const QByteArray &villkor) {
        return m_klient.begär("PUT", url(href), crlf(kort),
                              {{"Content-Type", "text/vcard; charset=utf-8"}, {villkorNamn, villkor}});
    }

    // The card as it is on the server now (after a 412); nullopt when it is gone.
    // The card's text and ETag as the server holds it now; nullopt when it is gone.
    std::optional<Hämtat> hämtaText(const QString &href, const QString &vad) {
        const HttpSvar svar = m_klient.begär("GET", url(href));
        if (svar.fel == Nätfel::Inget && (svar.status == 404 || svar.status == 410))
            return std::nullopt;
        if (!svar.lyckades())
            fel(svar, vad);
        Hämtat h;
        h.kort = crlf(svar.kropp);
        h.etag = svar.etag;
        return h;
    }

    std::optional<Hämtat> hämtaEtt(const QString &href, const QString &vad) {
        std::optional<Hämtat> h = hämtaText(href, vad);
        if (!h)
            return h;
        h->post = Kort::tillPost(h->kort, &h->uid);
        if (!h->post)
            throw felOläsbart(vad);
        return h;
    }

    // The card at href when it is the one with this UID (sent before, its
    // reply lost); nullopt when the address holds another card or none.
    std::optional<Hämtat> vårtKort(const QString &href, const QString &uid, const QString &vad) {
        std::optional<Hämtat> h = hämtaText(href, vad);
        if (!h || uid.isEmpty() || Kort::uid(h->kort) != uid)
            return std::nullopt;
        return h;
    }

    // A card the server took: its new ETag and text, the record's hash, counted as sent.
    void skickat(Kortpost &k, const HttpSvar &svar, const QByteArray &kort, const Post &p) {
        k.väntar.clear();
        k.etag = svar.etag;
        k.kort = crlf(kort);
        k.hash = hashUt(p);
        ++m_r.skickade;
        m_skrivna[k.href] = k.etag;
    }

    void skapa(PostId id, const QByteArray &grund = {}) {
        const Post &p = postFör(id);
        const QString vad = QStringLiteral("skicka kontakten %1 till servern").arg(postnamn(p));
        for (int försök = 0; försök < 3; ++försök) {
            // The first name tried is the one announced before the writes.
            const auto planerad = m_planerat.find(id);
            const QString planeradHref = planerad != m_planerat.end() ? nyHref(planerad->second) : QString();
            const QString uid = försök == 0 && planerad != m_planerat.end() ? planerad->second : Vcard::nyttUid();
            const QString href = nyHref(uid);
            const QByteArray kort =
                fogaIn(id, grund.isEmpty() ? Kort::nytt(utåt(p), uid) : Kort::uppdatera(grund, utåt(p)));
            // A new card has the UID it was made with; a server's card keeps its own.
            const QString kortetsUid = grund.isEmpty() ? uid : Kort::uid(kort);
            HttpSvar svar = put(href, kort, "If-None-Match", "*");
            QByteArray lagrat = crlf(kort);
            if (svar.fel == Nätfel::Inget && svar.status == 412) {
                // Taken, or our own card: when the reply to a PUT is lost with its
                // connection, the request goes again and finds the card it made.
                const auto där = vårtKort(href, kortetsUid, vad);
                if (!där) {
                    qCDebug(loggSynk) << "namnet är upptaget, ett annat provas:" << href;
                    continue;
                }
                qCDebug(loggSynk) << "kortet fanns redan på servern, skickat förut:" << href;
                svar.etag = där->etag;
                lagrat = där->kort;
            } else if (!svar.lyckades()) {
                fel(svar, vad);
            }
            Kortpost k;
            k.post = id;
            k.href = href;
            k.etag = svar.etag;
            k.uid = kortetsUid;
            k.hash = hashUt(p);
            k.kort = lagrat;
            if (!planeradHref.isEmpty() && planeradHref != href)
                m_kort.erase(planeradHref);
            m_planerat.erase(id);
            m_kort[href] = std::move(k);
            ++m_r.skickade;
            m_skrivna[href] = svar.etag;
            infogat(id);
            qCDebug(loggSynk) << "skickat nytt kort" << href;
            return;
        }
        throw SynkFel{QStringLiteral("Kunde inte %1: servern tog inte emot kortet under något namn.").arg(vad), 412,
                      Nätfel::Inget};
    }

    void skickaLokalt() {
        std::vector<QString> ändrade, borttagna, återskapade;
        std::vector<QString> igen;
        for (const auto &[href, k] : m_kort) {
            if (k.oläslig)
                continue;
            if (m_skickaIgen.count(href))
                igen.push_back(href);
            else if (m_återskapa.count(href))
                återskapade.push_back(href);
            else if (m_lokalt[href] == Lokalt::Ändrad)
                ändrade.push_back(href);
            else if (m_lokalt[href] == Lokalt::Borttagen)
                borttagna.push_back(href);
        }
        const int totalt =
            int(ändrade.size() + borttagna.size() + återskapade.size() + igen.size() + m_attSkapa.size());
        int klart = 0;
        auto steg = [&] { förlopp(QStringLiteral("Skickar ändringar till servern..."), klart++, totalt); };

        for (const QString &href : ändrade) {
            steg();
            Kortpost &k = m_kort[href];
            const Post &p = postFör(k.post);
            const QString vad = QStringLiteral("skicka kontakten %1 till servern").arg(postnamn(p));
            const QByteArray kort = fogaIn(k.post, Kort::uppdatera(k.kort, utåt(p)));
            const HttpSvar svar = put(href, kort, "If-Match", k.etag);
            if (svar.fel == Nätfel::Inget && svar.status == 412) {
                krockVidÄndring(href, vad, kort);
                continue;
            }
            if (svar.fel == Nätfel::Inget && (svar.status == 404 || svar.status == 410)) {
                // Gone meanwhile: the change wins.
                const PostId id = k.post;
                m_kort.erase(href);
                skapa(id, kort);
                continue;
            }
            if (!svar.lyckades())
                fel(svar, vad);
            qCDebug(loggSynk) << "ändrat här, skickat:" << href;
            skickat(k, svar, kort, p);
            infogat(k.post);
        }
        for (const QString &href : igen) {
            steg();
            skickaIgen(href);
        }
        for (const QString &href : återskapade) {
            steg();
            Kortpost k = m_kort[href];
            // A card announced under this name stays until it is made there.
            const auto planerad = m_planerat.find(k.post);
            if (planerad == m_planerat.end() || nyHref(planerad->second) != href)
                m_kort.erase(href);
            skapa(k.post, k.kort);
        }
        for (const QString &href : borttagna) {
            steg();
            Kortpost &k = m_kort[href];
            if (k.sammanslagenMed != 0)
                continue; // merged into a record whose card did not go up: kept until it does
            const QString vad = QStringLiteral("ta bort en kontakt på servern");
            HttpSvar svar = m_klient.begär("DELETE", url(href), {}, {{"If-Match", k.etag}});
            if (svar.fel == Nätfel::Inget && svar.status == 412) {
                const auto h = hämtaEtt(href, vad);
                if (h && oförändrat(k, *h)) {
                    // The card is as the last sync left it: the 412 was not
                    // another client's change. Asked once more with the ETag
                    // the server gives now.
                    qCDebug(loggSynk) << "412 on an unchanged card, deleted again:" << href;
                    svar = m_klient.begär("DELETE", url(href), {}, {{"If-Match", h->etag}});
                    if (svar.fel == Nätfel::Inget && svar.status == 412)
                        throw vägrat(postnamnFör(*h), QStringLiteral("ta bort"));
                } else {
                    // Changed there meanwhile: the change wins and comes back into the register.
                    qCDebug(loggSynk) << "changed on the server meanwhile, not deleted:" << href;
                    if (h) {
                        k.post = läggTill(*h->post);
                        uppdatera(k, *h);
                        ++m_r.hämtade;
                    } else {
                        m_kort.erase(href);
                    }
                    continue;
                }
            }
            if (!(svar.fel == Nätfel::Inget && (svar.status == 404 || svar.status == 410)) && !svar.lyckades())
                fel(svar, vad);
            qCDebug(loggSynk) << "borttaget här, borttaget på servern:" << href;
            m_kort.erase(href);
            m_raderade.insert(href);
            ++m_r.borttagna;
        }
        for (const PostId id : m_attSkapa) {
            steg();
            skapa(id);
        }
        förlopp(QStringLiteral("Skickar ändringar till servern..."), totalt, totalt);
    }

    // A card the server no longer listed, kept here at the user's word: put
    // back at its own address with its own UID. When the address holds it
    // still (the listing was wrong), it is simply kept; when another card is
    // there, it goes up under a new name.
    void skickaIgen(const QString &href) {
        Kortpost &k = m_kort[href];
        const Post &p = postFör(k.post);
        const QString vad = QStringLiteral("skicka kontakten %1 till servern").arg(postnamn(p));
        const QByteArray kort = fogaIn(k.post, Kort::uppdatera(k.kort, utåt(p)));
        const HttpSvar svar = put(href, kort, "If-None-Match", "*");
        if (svar.fel == Nätfel::Inget && svar.status == 412) {
            if (const auto där = vårtKort(href, k.uid.isEmpty() ? Kort::uid(kort) : k.uid, vad)) {
                qCDebug(loggSynk) << "kortet fanns kvar på servern:" << href;
                k.etag = där->etag;
                k.kort = där->kort;
                // It holds the record as the last sync left it (or as just
                // sent, its reply lost): the two agree again.
                k.hash = hashUt(p);
                k.väntar.clear();
                m_skrivna[href] = där->etag;
                return;
            }
            const PostId id = k.post;
            m_kort.erase(href);
            skapa(id, kort);
            return;
        }
        if (!svar.lyckades())
            fel(svar, vad);
        qCDebug(loggSynk) << "skickat igen:" << href;
        skickat(k, svar, kort, p);
        infogat(k.post);
    }

    // Whether the card fetched after a 412 is the one the last sync left: the
    // same ETag, or the same text under another ETag (a proxy that rewrites them).
    static bool oförändrat(const Kortpost &k, const Hämtat &h) {
        return (!k.etag.isEmpty() && h.etag == k.etag) || (!k.kort.isEmpty() && crlf(h.kort) == crlf(k.kort));
    }

    static QString postnamnFör(const Hämtat &h) { return h.post ? postnamn(*h.post) : Kort::namn(h.kort); }

    // The server refused a change twice, with nothing changed there: the sync stops and says so.
    static SynkFel vägrat(const QString &namn, const QString &vad) {
        return SynkFel{QStringLiteral("Servern vägrade att %1 kontakten %2, fast ingen annan hade ändrat den "
                                      "(svaret var 412, förutsättningen uppfylls inte). Synkroniseringen avbröts; "
                                      "det som redan var gjort står kvar. Försök igen senare, och tala med den "
                                      "som sköter servern om felet står kvar.")
                           .arg(vad, namn),
                       412, Nätfel::Inget};
    }

    // A 412 on an update: someone changed the card meanwhile, or nobody did.
    // Never overwritten: fetched, and when it is our own card (the reply to a
    // PUT that went through was lost) kept as sent; when it is as the last
    // sync left it, sent once more with the ETag the server gives now; else
    // treated as changed on both sides.
    void krockVidÄndring(const QString &href, const QString &vad, const QByteArray &sänt) {
        Kortpost &k = m_kort[href];
        const PostId id = k.post;
        const Post lokal = postFör(id);
        const auto h = hämtaEtt(href, vad);
        if (!h) {
            const QByteArray grund = k.kort;
            m_kort.erase(href);
            skapa(id, grund);
            return;
        }
        if (crlf(h->kort) == crlf(sänt)) {
            // Our own card: the PUT went through and its reply was lost.
            qCDebug(loggSynk) << "the server holds the change already:" << href;
            uppdatera(k, *h);
            ++m_r.skickade;
            m_skrivna[href] = h->etag;
            infogat(id);
            return;
        }
        if (sammaUt(lokal, *h->post)) {
            // The server holds the record's fields already: our own write
            // whose reply was lost, stored in the server's own words, or the
            // same change from elsewhere. Counted as sent. The cards merged
            // into the record go only once their text is on its card, so
            // that text goes once more, onto the card as the server holds it
            // now (whatever else another client put there stays).
            uppdatera(k, *h);
            m_skrivna[href] = h->etag;
            if (!m_fogas.count(id)) {
                ++m_r.skickade;
                return;
            }
            const QByteArray ny = fogaIn(id, Kort::uppdatera(h->kort, utåt(lokal)));
            const HttpSvar svar = put(href, ny, "If-Match", h->etag);
            if (svar.fel == Nätfel::Inget && (svar.status == 412 || svar.status == 404 || svar.status == 410))
                return; // changed again there: the next sync sends it
            if (!svar.lyckades())
                fel(svar, vad);
            skickat(k, svar, ny, lokal);
            infogat(id);
            return;
        }
        if (oförändrat(k, *h)) {
            qCDebug(loggSynk) << "412 on an unchanged card, sent again:" << href;
            const HttpSvar svar = put(href, sänt, "If-Match", h->etag);
            if (svar.fel == Nätfel::Inget && svar.status == 412)
                throw vägrat(postnamn(lokal), QStringLiteral("ta emot ändringen av"));
            if (!svar.lyckades())
                fel(svar, vad);
            skickat(k, svar, sänt, lokal);
            infogat(id);
            return;
        }
        qCDebug(loggSynk) << "krock vid ändring, båda behålls:" << href;
        bool märkt = false;
        k.post = serversKopia(*h->post, lokal, märkt);
        uppdatera(k, *h);
        ++m_r.hämtade;
        if (märkt)
            skickaKopian(href, vad);
        skapa(id);
    }

    // The server's copy of a conflict, with its line in the notes, back over
    // the card it came from. A card changed or removed there once more
    // meanwhile is left alone: the next sync finds the record changed here
    // and treats it as any change of the register's.
    void skickaKopian(const QString &href, const QString &vad) {
        Kortpost &k = m_kort[href];
        const Post &p = postFör(k.post);
        const QByteArray kort = Kort::uppdatera(k.kort, utåt(p));
        const HttpSvar svar = put(href, kort, "If-Match", k.etag);
        if (svar.fel == Nätfel::Inget && (svar.status == 412 || svar.status == 404 || svar.status == 410))
            return;
        if (!svar.lyckades())
            fel(svar, vad);
        skickat(k, svar, kort, p);
    }

    Synkindata &m_in;
    Synkresultat m_r;
    DavKlient m_klient;
    QUrl m_bok;
    QString m_bokSökväg;
    std::map<QString, Kortpost> m_kort;               // by href
    std::map<QString, QByteArray> m_ändradePåServern; // href -> ETag
    std::set<QString> m_borta;
    std::map<QString, Hämtat> m_hämtat;
    std::map<QString, Lokalt> m_lokalt;
    std::set<QString> m_återskapa;
    std::set<QString> m_skickaIgen; // gone from the listing, kept at the user's word
    std::set<QString> m_oläsligaNu; // cards found unreadable in this sync
    // What this sync wrote on the server: each card put with the ETag it got,
    // and each card deleted. The next token must cover these and nothing else.
    std::map<QString, QByteArray> m_skrivna;
    std::map<PostId, QString> m_planerat; // the UID announced for each record's new card
    std::set<QString> m_raderade;
    int m_hämtaTotalt = 0;
    int m_hämtadeHittills = 0;
    std::vector<PostId> m_attSkapa;
    // Per record the hrefs of the cards merged into it whose text has not gone up with its card yet.
    std::map<PostId, std::vector<QString>> m_fogas;
    std::unordered_map<PostId, int> m_platsFörId; // the records in use
    PostId m_nästaId = 1;
    std::set<int> m_ändrade;
    size_t m_förstaLediga = 0;
    QString m_nyToken;
    QString m_nyCtag;
    int m_serverAntal = -1;
    bool m_listningKlar = false;
};

} // namespace

Synkresultat synkronisera(Synkindata indata) {
    Körning k(indata);
    return k.kör();
}

} // namespace Synk
