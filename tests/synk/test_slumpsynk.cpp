// Random runs of the sync against two real servers, Radicale and Xandikos:
// random sequences of changes on both sides (here through the open register,
// its undo history and its file; there as another client over plain HTTP),
// with faults put in by a proxy between the sync and the server, and the
// invariants checked after every sync that says it finished. Each run prints
// its seed; a failing run is shrunk to its shortest failing sequence, which
// then stays a row of the fixed table below.
//
// The rule that makes the invariants exact: between two finished syncs a
// contact is changed on one side only. What the user did here holds for the
// contacts changed here, what the server holds for every other; both sides
// must then show exactly that, each contact once.
#include "proxy.h"
#include "radicale.h"
#include "xandikos.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"
#include "dubbletter/core/sammanslagning.h"
#include "kontakter/core/vcard.h"
#include "register/posttabell.h"
#include "synk/kort.h"
#include "synk/motor.h"
#include "synk/tillstand.h"
#include "synkfonster/synkning.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QUndoStack>
#include <map>
#include <set>

using namespace Synk;

namespace {

enum class Typ {
    HärNy,
    HärÄndra,
    HärTaBort,
    HärSlåIhop,
    Ångra,
    GörOm,
    Spara,
    SparaÖppna,
    Döda,
    Synka,
    DärNy,
    DärÄndra,
    DärTaBort,
    DärTöm,
};

struct Namngiven {
    Typ typ;
    const char *namn;
};
const Namngiven Typnamn[] = {
    {Typ::HärNy, "här+"},     {Typ::HärÄndra, "här~"}, {Typ::HärTaBort, "här-"}, {Typ::HärSlåIhop, "ihop"},
    {Typ::Ångra, "ångra"},    {Typ::GörOm, "göröm"},   {Typ::Spara, "spara"},    {Typ::SparaÖppna, "öppna"},
    {Typ::Döda, "döda"},      {Typ::Synka, "synka"},   {Typ::DärNy, "där+"},     {Typ::DärÄndra, "där~"},
    {Typ::DärTaBort, "där-"}, {Typ::DärTöm, "töm"},
};

// The fault of one sync, at its n-th request of the kind.
enum class Fel {
    Inget,
    Tappat,        // a write's answer lost after the server acted
    Falsk412,      // an If-Match request answered 412 without reaching the server
    Otillgänglig,  // a request answered 503
    ServernDör,    // the server stopped at a request, started again after the sync
    ProgrammetDör, // the program killed during the sync: its result never applied or saved
};
const char *const Felnamn[] = {"", "tappat", "412", "503", "serverdör", "programdör"};

// One step: a and b pick among what is there when the step runs, so a
// sequence with steps left out still runs.
struct Steg {
    Typ typ;
    int a = 0;
    int b = 0;
    Fel fel = Fel::Inget;
};

QString text(const std::vector<Steg> &steg) {
    QStringList delar;
    for (const Steg &s : steg) {
        QString t;
        for (const Namngiven &n : Typnamn)
            if (n.typ == s.typ)
                t = QString::fromUtf8(n.namn);
        t += QStringLiteral(":%1:%2").arg(s.a).arg(s.b);
        if (s.fel != Fel::Inget)
            t += QLatin1Char(':') + QString::fromUtf8(Felnamn[int(s.fel)]);
        delar << t;
    }
    return delar.join(QLatin1Char(' '));
}

std::vector<Steg> läsSteg(const QString &t) {
    std::vector<Steg> ut;
    for (const QString &del : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = del.split(QLatin1Char(':'));
        Steg s{Typ::Spara};
        bool känd = false;
        for (const Namngiven &n : Typnamn)
            if (f.value(0) == QString::fromUtf8(n.namn)) {
                s.typ = n.typ;
                känd = true;
            }
        if (!känd)
            qFatal("okänt steg %s", qPrintable(del));
        s.a = f.value(1).toInt();
        s.b = f.value(2).toInt();
        for (int i = 1; i < 6; ++i)
            if (f.value(3) == QString::fromUtf8(Felnamn[i]))
                s.fel = Fel(i);
        ut.push_back(s);
    }
    return ut;
}

std::vector<Steg> slumpa(quint32 frö, int antal) {
    QRandomGenerator slump(frö);
    std::vector<Steg> ut;
    // A book and a register to start from.
    for (int i = int(slump.bounded(6)); i > 0; --i)
        ut.push_back({Typ::DärNy});
    for (int i = int(slump.bounded(3)); i > 0; --i)
        ut.push_back({Typ::HärNy});
    struct Vikt {
        Typ typ;
        int vikt;
    };
    const Vikt vikter[] = {{Typ::HärNy, 8},     {Typ::HärÄndra, 8}, {Typ::HärTaBort, 6}, {Typ::HärSlåIhop, 2},
                           {Typ::Ångra, 6},     {Typ::GörOm, 3},    {Typ::Spara, 3},     {Typ::SparaÖppna, 3},
                           {Typ::Döda, 2},      {Typ::Synka, 18},   {Typ::DärNy, 8},     {Typ::DärÄndra, 7},
                           {Typ::DärTaBort, 6}, {Typ::DärTöm, 1}};
    int summa = 0;
    for (const Vikt &v : vikter)
        summa += v.vikt;
    for (int i = 0; i < antal; ++i) {
        int r = int(slump.bounded(summa));
        Steg s{Typ::Synka};
        for (const Vikt &v : vikter) {
            if (r < v.vikt) {
                s.typ = v.typ;
                break;
            }
            r -= v.vikt;
        }
        s.a = int(slump.bounded(1000));
        s.b = int(slump.bounded(1000));
        if (s.typ == Typ::Synka && slump.bounded(100) < 40)
            s.fel = Fel(1 + slump.bounded(5));
        ut.push_back(s);
    }
    ut.push_back({Typ::Synka});
    return ut;
}

// A server for the run: either of the two, behind the same few calls.
struct Server {
    QString namn;
    std::function<QUrl(const QString &)> bok;
    std::function<bool(const QString &)> skapaAdressbok;
    std::function<bool()> starta;
    std::function<void()> stoppa;
    QString användare;
    QString lösenord;
};

// A card as the other client sees it.
struct Serverkort {
    QString href;
    QByteArray etag;
    QByteArray text;
    std::optional<Post> post;
};

// Which side's word holds for a contact until the next finished sync.
enum class Sida { Ingen, Här, Där };

QByteArray http(const QByteArray &status, const QByteArray &huvud = {}) {
    return "HTTP/1.1 " + status + "\r\n" + huvud + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

// One run of a sequence against one server, in a book of its own.
class Körning {
public:
    Körning(Server &server, const QString &boknamn) : m_server(server), m_boknamn(boknamn) {}

    // Empty when every invariant held, else what broke, with the step.
    QString kör(const std::vector<Steg> &steg) {
        if (!m_server.skapaAdressbok(m_boknamn))
            return QStringLiteral("adressboken kunde inte skapas");
        m_proxy = std::make_unique<Tappande>(m_server.bok(m_boknamn));
        m_tabell.återställ();
        Angring::glöm(m_tabell);
        Synktillstånd t;
        t.bindning.server = m_server.bok(m_boknamn).toString();
        t.bindning.adressbok = m_proxy->genom(m_server.bok(m_boknamn));
        t.bindning.namn = QStringLiteral("Kontakter");
        t.bindning.användare = m_server.användare;
        Synkning::läge().tillstånd = t;
        spara();
        for (size_t i = 0; i < steg.size(); ++i) {
            m_fel.clear();
            utför(steg[i]);
            if (!m_fel.isEmpty())
                return QStringLiteral("steg %1 (%2): %3").arg(i).arg(text({steg[i]}), m_fel);
        }
        // At the end: one sync without faults finishes, and one more finds nothing left to do.
        for (int i = 0; i < 2; ++i) {
            m_fel.clear();
            const int gjort = synka({Typ::Synka, 0, 0, Fel::Inget}, true);
            if (!m_fel.isEmpty())
                return QStringLiteral("sista synkroniseringen %1: %2").arg(i + 1).arg(m_fel);
            if (i == 1 && gjort != 0)
                return QStringLiteral("synkroniseringen efter den sista gjorde %1 ändringar").arg(gjort);
        }
        return {};
    }

    int antalSynkar = 0;

private:
    // --- the register's side ---------------------------------------------------------------

    QString nyckel(int plats) const { return m_tabell.fält(plats, &Post::Efternamn); }
    std::map<QString, std::vector<int>> platser() const {
        std::map<QString, std::vector<int>> ut;
        for (int p = 0; p < m_tabell.antalPlatser(); ++p)
            if (m_tabell.iBruk(p))
                ut[nyckel(p)].push_back(p);
        return ut;
    }
    // The contacts here that the other side has not changed since the last finished sync.
    std::vector<int> härValbara() const {
        std::vector<int> ut;
        for (int p = 0; p < m_tabell.antalPlatser(); ++p)
            if (m_tabell.iBruk(p) && sida(nyckel(p)) != Sida::Där)
                ut.push_back(p);
        return ut;
    }
    Sida sida(const QString &n) const {
        const auto it = m_sida.find(n);
        return it == m_sida.end() ? Sida::Ingen : it->second;
    }

    Post nyPost(const QString &n) {
        Post p;
        for (const Fält f : FilOrdning)
            p.*f = Tomt();
        p.Efternamn = n;
        p.Förnamn = QStringLiteral("Test");
        p.Mobil = QStringLiteral("070-%1").arg(++m_värde);
        p.Aktiv = -1;
        return p;
    }

    void spara() {
        m_tabell.markeraSparad();
        Angring::sparad(m_tabell);
        m_sidaVidSpara = m_sida;
        m_stegVidSpara = m_stegNummer;
        m_sparat.clear();
        for (int p = 0; p < m_tabell.antalPlatser(); ++p)
            if (m_tabell.iBruk(p))
                m_sparat.push_back(m_tabell.post(p));
        const RecordTable &tabell = m_tabell;
        m_sparadJson = Synkfil::tillJson(*Synkning::läge().tillstånd, QStringLiteral("register.rgr"), "hash",
                                         [&tabell](PostId id) { return tabell.positionFörId(id); });
    }

    // The file and its state read again: new ids, no history.
    void öppna() {
        m_tabell.läsIn(m_sparat);
        Angring::glöm(m_tabell);
        m_sidaFöreSynk.clear();
        m_synkVidÅngring.clear();
        m_synkSteg.clear();
        m_sidaFöreÅngring.clear();
        const RecordTable &tabell = m_tabell;
        auto t = Synkfil::frånJson(m_sparadJson, QStringLiteral("register.rgr"), "hash",
                                   [&tabell](int position) { return tabell.idFörPosition(position); });
        if (!t)
            m_fel = QStringLiteral("synkfilen kunde inte läsas igen");
        else
            Synkning::läge().tillstånd = *t;
    }

    // What an undo or redo changed: a contact that came back is the user's
    // again; one that a sync had brought in and the undo took away, or whose
    // server change it undid, is the server's still (undo is of this register:
    // that change waits on the server to be fetched again, so the user's own
    // change of it would now be a change on both sides), unless it was the
    // user's before that sync (a deletion here the sync had undone at the
    // user's word). Doing a sync again leaves the marks as they are.
    void efterHistorik(const std::map<QString, std::vector<int>> &före, bool synk, bool ångra,
                       const std::map<QString, Sida> *förraSidor, int stegetsNummer) {
        const auto efter = platser();
        for (const QString &n : ändrade(före)) {
            const bool var = före.count(n), är = efter.count(n);
            if (!synk)
                m_sida[n] = Sida::Här;
            else if (ångra &&
                     !(m_senastDär.count(n) && m_senastDär.at(n) > stegetsNummer)) // a change there since holds
                m_sida[n] = (är && !var) || (förraSidor && förraSidor->count(n) && förraSidor->at(n) == Sida::Här)
                                ? Sida::Här
                                : Sida::Där;
        }
    }
    // The contacts that differ from före (and m_förraPoster) now.
    std::set<QString> ändrade(const std::map<QString, std::vector<int>> &före) const {
        const auto efter = platser();
        std::set<QString> alla, ut;
        for (const auto &[n, p] : före)
            alla.insert(n);
        for (const auto &[n, p] : efter)
            alla.insert(n);
        for (const QString &n : alla) {
            const bool var = före.count(n), är = efter.count(n);
            if (var != är || (var && är && !Vcard::sammaFält(m_förraPoster.at(n), m_tabell.post(efter.at(n).front()))))
                ut.insert(n);
        }
        return ut;
    }

    std::map<QString, Post> posterNu() const {
        std::map<QString, Post> ut;
        for (const auto &[n, p] : platser())
            ut[n] = m_tabell.post(p.front());
        return ut;
    }

    // --- the server's side, as another client -------------------------------------------------

    DavKlient klient() const { return DavKlient({m_server.användare, m_server.lösenord, false}); }

    std::vector<Serverkort> serverkort() {
        std::vector<Serverkort> ut;
        auto k = klient();
        const QUrl bok = m_server.bok(m_boknamn);
        const HttpSvar lista =
            k.propfind(bok, 1,
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/>"
                       "</d:prop></d:propfind>");
        if (lista.status != 207) {
            m_fel = QStringLiteral("den andra klienten kunde inte lista boken (%1)").arg(lista.status);
            return ut;
        }
        for (const DavSvarsdel &d : läsMultistatus(lista.kropp).delar) {
            if (!d.href.endsWith(QLatin1String(".vcf")))
                continue;
            Serverkort s;
            s.href = d.href;
            const HttpSvar svar = k.begär("GET", bok.resolved(QUrl(d.href)));
            if (svar.status != 200)
                continue;
            s.etag = svar.etag;
            s.text = svar.kropp;
            s.post = Kort::tillPost(svar.kropp);
            ut.push_back(std::move(s));
        }
        return ut;
    }
    std::map<QString, std::vector<Serverkort>> serverNu() {
        std::map<QString, std::vector<Serverkort>> ut;
        for (Serverkort &s : serverkort())
            ut[s.post ? s.post->Efternamn : QStringLiteral("(oläslig)")].push_back(std::move(s));
        return ut;
    }
    std::vector<Serverkort> därValbara() {
        std::vector<Serverkort> ut;
        for (auto &[n, kort] : serverNu())
            if (sida(n) != Sida::Här)
                ut.push_back(kort.front());
        return ut;
    }

    int put(const QString &href, const QByteArray &text) {
        auto k = klient();
        return k
            .begär("PUT", m_server.bok(m_boknamn).resolved(QUrl(href)), text,
                   {{"Content-Type", "text/vcard; charset=utf-8"}})
            .status;
    }
    int taBort(const QString &href) {
        auto k = klient();
        return k.begär("DELETE", m_server.bok(m_boknamn).resolved(QUrl(href))).status;
    }

    // --- the steps ----------------------------------------------------------------------------

    void utför(const Steg &s) {
        ++m_stegNummer;
        switch (s.typ) {
        case Typ::HärNy: {
            const QString n = QStringLiteral("K%1").arg(++m_nästa);
            const int plats = m_tabell.LedigPlats();
            if (plats < 0)
                return;
            m_tabell.sättPost(plats, nyPost(n));
            Angring::ändra(m_tabell, Angringstexter::NyPost, Angring::fria({plats}));
            m_sida[n] = Sida::Här;
            return;
        }
        case Typ::HärÄndra:
        case Typ::HärTaBort: {
            const auto val = härValbara();
            if (val.empty())
                return;
            const int plats = val[size_t(s.a) % val.size()];
            const QString n = nyckel(plats);
            Angring::Läge före = Angring::läge(m_tabell, {plats});
            if (s.typ == Typ::HärÄndra) {
                Post p = m_tabell.post(plats);
                p.Mobil = QStringLiteral("070-%1").arg(++m_värde);
                m_tabell.sättPost(plats, p);
                Angring::ändra(m_tabell, Angringstexter::Ändring, std::move(före));
            } else {
                m_tabell.taBort(plats);
                Angring::ändra(m_tabell, Angringstexter::Borttagning, std::move(före));
            }
            m_sida[n] = Sida::Här;
            return;
        }
        case Typ::HärSlåIhop: {
            const auto val = härValbara();
            if (val.size() < 2)
                return;
            const int behållen = val[size_t(s.a) % val.size()];
            int annan = val[size_t(s.b) % val.size()];
            if (annan == behållen)
                annan = val[(size_t(s.b) + 1) % val.size()];
            const std::vector<Post> poster{m_tabell.post(behållen), m_tabell.post(annan)};
            const auto r = Sammanslagning::slåIhop(poster, Sammanslagning::förvalFör(poster));
            if (!r.fickInte.isEmpty())
                return;
            m_sida[nyckel(behållen)] = Sida::Här;
            m_sida[nyckel(annan)] = Sida::Här;
            Angring::Läge före = Angring::läge(m_tabell, {behållen, annan});
            const PostId behållenId = före.ider.front();
            const std::vector<PostId> sammanslagna{före.ider.back()};
            m_tabell.sättPost(behållen, r.post);
            m_tabell.taBort(annan);
            if (auto &t = Synkning::läge().tillstånd)
                Synk::slåIhop(*t, behållenId, sammanslagna, true);
            Angring::ändra(m_tabell, Angringstexter::Sammanslagning, std::move(före),
                           [behållenId, sammanslagna](bool ångrad) {
                               if (auto &t = Synkning::läge().tillstånd)
                                   Synk::slåIhop(*t, behållenId, sammanslagna, !ångrad);
                           });
            return;
        }
        case Typ::Ångra:
        case Typ::GörOm: {
            QUndoStack &h = Angring::historik(m_tabell);
            if (s.typ == Typ::Ångra ? !h.canUndo() : !h.canRedo())
                return;
            const QString vad = s.typ == Typ::Ångra ? h.undoText() : h.redoText();
            const QUndoCommand *steget = h.command(s.typ == Typ::Ångra ? h.index() - 1 : h.index());
            const auto förraSidor = m_sidaFöreSynk.find(steget);
            const auto före = platser();
            m_förraPoster = posterNu();
            // A sync done again after another sync has run since its undo
            // puts its records back as changes of the user's.
            const bool synkIgen =
                s.typ == Typ::GörOm && m_synkVidÅngring.count(steget) && m_synkVidÅngring.at(steget) != antalSynkar;
            const bool synk = vad.endsWith(Angringstexter::Synkronisering) && !synkIgen;
            if (s.typ == Typ::Ångra) {
                m_synkVidÅngring[steget] = antalSynkar;
                m_sidaFöreÅngring[steget] = m_sida;
                m_stegVidÅngring[steget] = m_stegNummer;
            }
            s.typ == Typ::Ångra ? h.undo() : h.redo();
            // A step of the user's that would change a contact the other side
            // changed since the last finished sync is not taken: one side only.
            if (!synk)
                for (const QString &n : ändrade(före))
                    if (sida(n) == Sida::Där) {
                        s.typ == Typ::Ångra ? h.redo() : h.undo();
                        return;
                    }
            // A sync done again as it was: whose word holds is as before its undo.
            if (synk && s.typ == Typ::GörOm && m_sidaFöreÅngring.count(steget)) {
                const auto &förut = m_sidaFöreÅngring.at(steget);
                for (const QString &n : ändrade(före)) {
                    if (m_senastDär.count(n) && m_senastDär.at(n) > m_stegVidÅngring[steget])
                        continue; // changed there since the undo: that holds
                    if (förut.count(n))
                        m_sida[n] = förut.at(n);
                    else
                        m_sida.erase(n);
                }
                return;
            }
            efterHistorik(före, synk, s.typ == Typ::Ångra,
                          förraSidor == m_sidaFöreSynk.end() ? nullptr : &förraSidor->second,
                          m_synkSteg.count(steget) ? m_synkSteg.at(steget) : 0);
            return;
        }
        case Typ::Spara:
            spara();
            return;
        case Typ::SparaÖppna:
            spara();
            öppna();
            return;
        case Typ::Döda: {
            öppna(); // what was not saved is gone, and whose word held for it then holds again
            std::map<QString, Sida> sidor = m_sidaVidSpara;
            for (const auto &[n, steg] : m_senastDär)
                if (steg > m_stegVidSpara)
                    sidor[n] = Sida::Där; // what the other side did since stays done
            m_sida = std::move(sidor);
            return;
        }
        case Typ::Synka:
            synka(s, false);
            return;
        case Typ::DärNy: {
            const QString n = QStringLiteral("K%1").arg(++m_nästa);
            const QString uid = QStringLiteral("annan-%1").arg(m_nästa);
            const int status = put(uid + QStringLiteral(".vcf"), Kort::nytt(nyPost(n), uid));
            if (status != 201 && status != 204)
                m_fel = QStringLiteral("den andra klienten kunde inte lägga till ett kort (%1)").arg(status);
            m_sida[n] = Sida::Där;
            m_senastDär[n] = m_stegNummer;
            return;
        }
        case Typ::DärÄndra:
        case Typ::DärTaBort: {
            const auto val = därValbara();
            if (val.empty() || !m_fel.isEmpty())
                return;
            const Serverkort &k = val[size_t(s.a) % val.size()];
            if (!k.post)
                return;
            int status = 0;
            if (s.typ == Typ::DärÄndra) {
                Post p = *k.post;
                p.Mobil = QStringLiteral("070-%1").arg(++m_värde);
                status = put(k.href, Kort::uppdatera(k.text, p));
            } else {
                status = taBort(k.href);
            }
            if (status < 200 || status >= 300)
                m_fel = QStringLiteral("den andra klienten kunde inte ändra ett kort (%1)").arg(status);
            m_sida[k.post->Efternamn] = Sida::Där;
            m_senastDär[k.post->Efternamn] = m_stegNummer;
            return;
        }
        case Typ::DärTöm: {
            // Only when nothing here waits for the server, so the book's emptying is the last word.
            for (const auto &[n, sd] : m_sida)
                if (sd == Sida::Här)
                    return;
            for (const Serverkort &k : serverkort()) {
                taBort(k.href);
                if (k.post)
                    m_sida[k.post->Efternamn] = Sida::Där;
                m_senastDär[k.post->Efternamn] = m_stegNummer;
            }
            return;
        }
        }
    }

    // One sync as the program runs it: saved before, the result put into the
    // register as one step, saved after. The number of changes it made, -1
    // when it did not finish.
    int synka(const Steg &s, bool sist) {
        ++antalSynkar;
        if (m_tabell.ändrad())
            spara();
        const auto serverFöre = serverNu();
        const auto härFöre = posterNu();
        if (!m_fel.isEmpty())
            return -1;
        // What each side must show after a finished sync.
        std::map<QString, std::optional<Post>> väntat;
        std::set<QString> alla;
        for (const auto &[n, p] : härFöre)
            alla.insert(n);
        for (const auto &[n, k] : serverFöre)
            alla.insert(n);
        for (const QString &n : alla) {
            if (sida(n) == Sida::Här) {
                väntat[n] = härFöre.count(n) ? std::optional<Post>(härFöre.at(n)) : std::nullopt;
            } else {
                väntat[n] = serverFöre.count(n) ? serverFöre.at(n).front().post : std::nullopt;
            }
        }

        Synkindata in;
        in.tillstånd = *Synkning::läge().tillstånd;
        for (int i = 0; i < m_tabell.antalPlatser(); ++i) {
            in.platser.push_back(m_tabell.post(i));
            in.ider.push_back(m_tabell.id(i));
        }
        in.nästaId = m_tabell.nästaId();
        in.lösenord = m_server.lösenord;
        in.tidsgräns = 5000;
        in.kortPerHämtning = 4;
        std::atomic<bool> avbrott{false};
        in.avbrott = &avbrott;
        bool nejHär = false;
        in.bekräftaBorttagning = [&](int, int) {
            nejHär = s.b % 2 == 1;
            return !nejHär;
        };
        // The cards about to be written are kept beside the saved file, as the program does.
        const Synktillstånd sparatTillstånd = *Synkning::läge().tillstånd;
        in.föreSändning = [&](const std::vector<Kortpost> &kort) {
            Synktillstånd t = sparatTillstånd;
            läggTillVäntande(t, kort);
            const RecordTable &tabell = m_tabell;
            m_sparadJson = Synkfil::tillJson(t, QStringLiteral("register.rgr"), "hash",
                                             [&tabell](PostId id) { return tabell.positionFörId(id); });
        };
        bool nejDär = false;
        in.bekräftaBorttagningPåServern = [&](int, int) {
            nejDär = s.b / 2 % 2 == 1;
            return !nejDär;
        };

        // The fault, at the n-th request that can take it.
        int räknare = 0;
        const int vid = s.a % 5;
        bool serverStoppad = false;
        bool dödad = false;
        m_proxy->tappa = [&](const QByteArray &metod, const QByteArray &) {
            return s.fel == Fel::Tappat && (metod == "PUT" || metod == "DELETE") && räknare++ == vid;
        };
        m_proxy->svara = [&](const QByteArray &metod, const QByteArray &begäran) -> std::optional<QByteArray> {
            switch (s.fel) {
            case Fel::Falsk412:
                if (begäran.contains("\r\nIf-Match:") && räknare++ == vid % 2)
                    return http("412 Precondition Failed");
                break;
            case Fel::Otillgänglig:
                if (räknare++ == vid)
                    return http("503 Service Unavailable");
                break;
            case Fel::ServernDör:
                if (räknare++ == vid && !serverStoppad) {
                    m_server.stoppa();
                    serverStoppad = true;
                }
                break;
            case Fel::ProgrammetDör:
                if (räknare++ == vid) {
                    avbrott = true;
                    dödad = true;
                }
                break;
            default:
                break;
            }
            Q_UNUSED(metod);
            return std::nullopt;
        };
        const Synkresultat res = synkronisera(in);
        m_proxy->tappa = {};
        m_proxy->svara = {};
        if (serverStoppad && !m_server.starta()) {
            m_fel = QStringLiteral("servern startade inte igen");
            return -1;
        }
        if (dödad) {
            öppna(); // the file as saved before the sync, and its state
            return -1;
        }
        const std::map<QString, Sida> sidorFöre = m_sida;
        QUndoStack &historik = Angring::historik(m_tabell);
        const int stegFöre = historik.index();
        Synkning::läge().tillstånd = Synkning::tillämpa(m_tabell, res);
        if (historik.index() > stegFöre) {
            m_sidaFöreSynk[historik.command(historik.index() - 1)] = sidorFöre;
            m_synkSteg[historik.command(historik.index() - 1)] = m_stegNummer;
        }
        spara();
        const auto serverEfter = serverNu();
        const auto härEfter = platser();
        if (!m_fel.isEmpty())
            return -1;
        // The user kept what the server had deleted: the register's word holds for those now.
        if (nejHär)
            for (const auto &[n, p] : härEfter)
                if (!serverFöre.count(n) && härFöre.count(n))
                    m_sida[n] = Sida::Här;
        // The user kept on the server what was deleted here: they came back, the server's word holds.
        if (nejDär)
            for (const auto &[n, p] : härEfter)
                if (serverFöre.count(n) && !härFöre.count(n) && sida(n) == Sida::Här)
                    m_sida[n] = Sida::Där;
        if (res.fel) {
            if (sist)
                m_fel = QStringLiteral("synkroniseringen utan fel avbröts: ") + res.fel->text;
            return -1;
        }
        // Every contact once on each side, and the same on both, as the side whose word holds left it.
        for (const auto &[n, p] : härEfter)
            if (p.size() > 1)
                return fel(QStringLiteral("%1 finns %2 gånger i registret").arg(n).arg(p.size()));
        for (const auto &[n, k] : serverEfter)
            if (k.size() > 1)
                return fel(QStringLiteral("%1 finns %2 gånger på servern").arg(n).arg(k.size()));
        for (const auto &[n, v] : väntat) {
            if (nejHär && !v && härEfter.count(n) && härFöre.count(n))
                continue; // kept at the user's word
            if (nejDär && !v && härEfter.count(n) && serverFöre.count(n) && !härFöre.count(n))
                continue; // kept on the server at the user's word, and back here
            const bool här = härEfter.count(n), där = serverEfter.count(n);
            if (här != bool(v) || där != bool(v))
                return fel(QStringLiteral("%1 skulle %2 men finns %3 i registret och %4 på servern")
                               .arg(n, v ? QStringLiteral("finnas") : QStringLiteral("vara borta"),
                                    här ? QString() : QStringLiteral("inte"),
                                    där ? QString() : QStringLiteral("inte")));
            if (!v)
                continue;
            const Post härPost = m_tabell.post(härEfter.at(n).front());
            const std::optional<Post> &därPost = serverEfter.at(n).front().post;
            if (!Vcard::sammaFält(härPost, *v) || !därPost || !Vcard::sammaFält(*därPost, *v))
                return fel(QStringLiteral("%1: väntat mobil %2, registret har %3, servern %4")
                               .arg(n, v->Mobil, härPost.Mobil, därPost ? därPost->Mobil : QString()));
        }
        for (const auto &[n, p] : härEfter)
            if (!väntat.count(n))
                return fel(QStringLiteral("%1 finns i registret utan att någon lagt till den").arg(n));
        // A finished sync settles every contact: from here both sides agree.
        m_sida.clear();
        return res.hämtade + res.skickade + res.borttagna;
    }

    int fel(const QString &t) {
        m_fel = t;
        return -1;
    }

    Server &m_server;
    QString m_boknamn;
    std::unique_ptr<Tappande> m_proxy;
    RecordTable m_tabell;
    std::vector<Post> m_sparat;
    QByteArray m_sparadJson;
    std::map<QString, Sida> m_sida;
    std::map<QString, Post> m_förraPoster;
    std::map<const QUndoCommand *, int> m_synkVidÅngring; // the syncs run when each step was undone
    std::map<const QUndoCommand *, std::map<QString, Sida>> m_sidaFöreÅngring; // whose word held at each undo
    std::map<const QUndoCommand *, int> m_synkSteg;       // the step of the run each sync step was made at
    std::map<const QUndoCommand *, int> m_stegVidÅngring; // the step of the run each undo was made at
    std::map<QString, int> m_senastDär;                   // the last step at which the other side changed a contact
    int m_stegNummer = 0;
    std::map<QString, Sida> m_sidaVidSpara; // whose word held at the last save
    int m_stegVidSpara = 0;
    std::map<const QUndoCommand *, std::map<QString, Sida>> m_sidaFöreSynk; // whose word held before each sync step
    int m_nästa = 0;
    int m_värde = 0;
    QString m_fel;
};

} // namespace

class TestSlumpsynk : public QObject {
    Q_OBJECT

    Radicale m_radicale;
    Xandikos m_xandikos;
    Server m_servrar[2];
    int m_bok = 0;

    QString körEn(Server &s, const std::vector<Steg> &steg, int *synkar = nullptr) {
        Körning k(s, QStringLiteral("slump%1").arg(++m_bok));
        const QString fel = k.kör(steg);
        if (synkar)
            *synkar += k.antalSynkar;
        return fel;
    }

    // The kind of a failure: its words without the step, the contact and the numbers.
    static QString slag(QString fel) {
        fel = fel.section(QStringLiteral("): "), 1).isEmpty() ? fel : fel.section(QStringLiteral("): "), 1);
        static const QRegularExpression siffror(QStringLiteral("[0-9]+"));
        return fel.remove(siffror);
    }

    // The shortest sequence that still fails the same way, by leaving out one step at a time.
    std::vector<Steg> krymp(Server &s, std::vector<Steg> steg, const QString &fel) {
        for (bool mindre = true; mindre;) {
            mindre = false;
            for (size_t i = 0; i < steg.size(); ++i) {
                std::vector<Steg> utan = steg;
                utan.erase(utan.begin() + qsizetype(i));
                if (const QString nu = körEn(s, utan); !nu.isEmpty() && slag(nu) == slag(fel)) {
                    steg = std::move(utan);
                    mindre = true;
                    break;
                }
            }
        }
        return steg;
    }

    Server *server(const QString &namn) {
        for (Server &s : m_servrar)
            if (s.namn == namn)
                return &s;
        return nullptr;
    }

private slots:
    void initTestCase() {
        if (!Radicale::finns() || !Xandikos::finns())
            QSKIP("radicale or xandikos is not installed");
        QVERIFY2(m_radicale.starta(), qPrintable(m_radicale.logg()));
        QVERIFY2(m_xandikos.starta(), qPrintable(m_xandikos.logg()));
        QVERIFY(m_radicale.skapaAdressbok(QStringLiteral("förbered")));
        m_servrar[0] = {QStringLiteral("radicale"),
                        [this](const QString &n) { return m_radicale.bok(n); },
                        [this](const QString &n) { return m_radicale.skapaAdressbok(n); },
                        [this] { return m_radicale.starta(); },
                        [this] { m_radicale.stoppa(); },
                        m_radicale.användare,
                        m_radicale.lösenord};
        m_servrar[1] = {QStringLiteral("xandikos"),
                        [this](const QString &n) { return m_xandikos.bok(n); },
                        [this](const QString &n) { return m_xandikos.skapaAdressbok(n); },
                        [this] { return m_xandikos.starta(); },
                        [this] { m_xandikos.stoppa(); },
                        m_xandikos.användare,
                        m_xandikos.lösenord};
    }

    // Sequences the random runs once found failing, shrunk; each stays.
    void fasta_foljder_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("steg");
        // Undo of the first sync, then a sync: the cards it had fetched must stay on the server.
        QTest::newRow("ångrad synk tar inte bort serverns kort")
            << QStringLiteral("radicale") << QStringLiteral("där+:0:0 där+:0:0 där+:0:0 synka:0:0 ångra:0:0 synka:0:0");
        // A card made here and deleted elsewhere before the next sync goes here too.
        QTest::newRow("eget kort borttaget där, xandikos")
            << QStringLiteral("xandikos") << QStringLiteral("här+:0:0 synka:0:0 där-:0:0 synka:0:0");
        // A 412 that no other client caused makes no conflict copy.
        QTest::newRow("falsk 412 vid ändring")
            << QStringLiteral("radicale") << QStringLiteral("här+:0:0 synka:0:0 här~:0:0 synka:0:0:412");
        // The user keeps what the server lost, and the sync stops before all of it went back.
        QTest::newRow("behållna kort, servern dör")
            << QStringLiteral("radicale")
            << QStringLiteral("där+:0:0 där+:0:0 synka:0:0 töm:0:0 synka:2:1:serverdör synka:0:0");
        // An undone sync brings back a record the server had deleted; the sync
        // that makes its card again is killed: the card is known next time.
        QTest::newRow("återskapat kort, programmet dör")
            << QStringLiteral("radicale")
            << QStringLiteral("där+:0:0 synka:0:0 där-:0:0 synka:0:0 ångra:0:0 synka:2:1:programdör synka:0:0");
        // Two records merged; the reply to the kept card's PUT is lost: the
        // merged card must still go in the same sync.
        QTest::newRow("sammanslagning, tappat svar")
            << QStringLiteral("radicale")
            << QStringLiteral("här+:0:0 här+:0:0 synka:0:0 ihop:739:265 synka:890:153:tappat");
        // A sync that fails while a record is deleted here, then the deletion
        // undone: the record is paired with its card still.
        QTest::newRow("ångrad borttagning efter misslyckad synk")
            << QStringLiteral("radicale")
            << QStringLiteral("där+:0:0 där+:0:0 där+:0:0 här+:0:0 där+:389:320 där+:693:603 synka:119:779:programdör "
                              "här-:54:63 synka:115:829:serverdör ångra:687:103 synka:465:995");
        // A sync undone, another sync that changes nothing here, the first
        // done again: its records are changes of the user's, sent once.
        QTest::newRow("synk gjord om efter en annan synk")
            << QStringLiteral("radicale")
            << QStringLiteral("här+:58:395 synka:484:796 där~:270:640 synka:617:21 där-:267:65 ångra:471:279 "
                              "synka:953:871 göröm:132:553 här~:597:314 synka:0:0");
        // The reply to a card put back at the user's word is lost: the card
        // found there is ours, and both sides agree again.
        QTest::newRow("behållet kort, tappat svar")
            << QStringLiteral("radicale")
            << QStringLiteral("här+:172:159 här+:980:999 synka:160:835 här-:944:32 där-:955:479 synka:175:5:tappat "
                              "töm:215:577 synka:0:0");
        // Two syncs undone, the later one first: the record the later one had
        // deleted comes back and must stay counted as changed here.
        QTest::newRow("två synkar ångrade")
            << QStringLiteral("radicale")
            << QStringLiteral("här+:885:684 här+:493:570 synka:866:459:412 där~:191:112 synka:532:725 där-:251:257 "
                              "synka:407:429 ångra:91:609 ångra:180:839 synka:0:0");
        // Found by the random runs as seeds, and (modell) sequences that
        // failed on the test's own model of whose word holds before it was
        // mended: they keep both right.
        QTest::newRow("frö 20: dödad efter en PUT, sedan en borttagning")
            << QStringLiteral("radicale")
            << QStringLiteral("där+:326:573 synka:501:623 här~:626:5 synka:346:389:programdör här-:903:356");
        QTest::newRow("frö 53: dödad första uppladdning, sedan en borttagning")
            << QStringLiteral("radicale")
            << QStringLiteral("här+:161:75 här+:138:807 synka:393:688:programdör här-:301:118 synka:0:0");
        QTest::newRow("frö 57: en dödad synks egen skrivning är ingen krock")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "där+:759:587 synka:173:26 här~:237:162 där+:833:405 synka:728:413:programdör här~:766:444 synka:0:0");
        QTest::newRow("frö 120: ångrat efter Nej behåller kortets par")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "där+:0:0 där+:0:0 där+:0:0 där+:0:0 där+:0:0 här+:0:0 här+:0:0 här-:928:157 synka:314:401:programdör här-:769:695 synka:881:779 ångra:549:782 ångra:721:808 här~:250:999 synka:0:0");
        QTest::newRow("modell: ångrad hämtad ändring, sedan en ändring här")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "där+:326:573 synka:602:932 där~:779:368 synka:501:623 ångra:483:599 här~:626:5 synka:0:0");
        QTest::newRow("modell: ångra som skulle ändra något ändrat där")
            << QStringLiteral("radicale")
            << QStringLiteral("här+:172:213 här~:534:971 synka:421:853 där~:985:706 ångra:305:958 synka:0:0");
        QTest::newRow("modell: ångrad synk efter en ändring där")
            << QStringLiteral("radicale")
            << QStringLiteral("här+:0:0 synka:726:407 här-:596:705 synka:97:58 där~:742:672 ångra:608:786 synka:0:0");
        QTest::newRow("modell: ångrad synk tar tillbaka det den tog bort")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "där+:993:832 där+:600:142 där+:457:441 synka:874:381 ihop:38:249 där-:645:533 synka:307:603:serverdör ångra:67:970 synka:0:0");
        QTest::newRow("modell: ångrad synk efter 503 tar tillbaka det den tog bort")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "där+:549:547 där+:769:823 där+:391:772 synka:911:530 ihop:257:808 där+:548:10 där-:954:170 synka:443:182:503 ångra:426:920 synka:0:0");
        QTest::newRow("modell: synk gjord om som den var")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "där+:0:0 synka:344:973 här~:994:74 synka:483:202 ångra:360:480 ångra:330:529 göröm:446:811 synka:0:0");
        QTest::newRow("modell: synk gjord om efter en annan synk")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "här+:0:0 synka:769:446 där-:954:638 synka:343:314 ångra:725:130 synka:211:746 göröm:829:529 synka:0:0");
        QTest::newRow("modell: ändring där mellan ångra och gör om")
            << QStringLiteral("radicale")
            << QStringLiteral("där+:0:0 synka:705:513 ångra:248:483 där~:16:862 göröm:370:503 här-:254:563 synka:0:0");
        QTest::newRow("modell: dödad efter ångra")
            << QStringLiteral("radicale")
            << QStringLiteral(
                   "där+:0:0 synka:376:874 här~:287:661 synka:115:854:503 ångra:137:697 ångra:226:785 döda:158:137 där~:653:189 synka:0:0");
        QTest::newRow("falsk 412 vid borttagning")
            << QStringLiteral("xandikos") << QStringLiteral("här+:0:0 här+:0:0 synka:0:0 här-:0:0 synka:0:0:412");
    }
    // One sequence given by hand (VIKANTO_FOLJD, on VIKANTO_SERVER), as a
    // failing run printed it: for looking at it with the sync's log on.
    void en_foljd() {
        if (qEnvironmentVariableIsEmpty("VIKANTO_FOLJD"))
            QSKIP("VIKANTO_FOLJD is not set");
        Server *s = server(qEnvironmentVariable("VIKANTO_SERVER", QStringLiteral("radicale")));
        QVERIFY(s);
        const QString fel = körEn(*s, läsSteg(qEnvironmentVariable("VIKANTO_FOLJD")));
        QVERIFY2(fel.isEmpty(), qPrintable(fel));
    }
    void fasta_foljder() {
        QFETCH(QString, server);
        QFETCH(QString, steg);
        Server *s = this->server(server);
        QVERIFY(s);
        const QString fel = körEn(*s, läsSteg(steg));
        QVERIFY2(fel.isEmpty(), qPrintable(fel));
    }

    // A bounded set of seeds on each server; VIKANTO_SOAK_SECONDS runs new
    // seeds for that long instead (make soak).
    void slumpade_foljder() {
        const int soak = qEnvironmentVariableIntValue("VIKANTO_SOAK_SECONDS");
        const quint32 start = soak > 0 ? QRandomGenerator::global()->generate() : 1;
        const int antal = soak > 0 ? std::numeric_limits<int>::max()
                                   : std::max(1, qEnvironmentVariableIntValue("VIKANTO_SLUMP_ANTAL"));
        const int längd = 30;
        QElapsedTimer klocka;
        klocka.start();
        int körningar = 0, steg = 0, synkar = 0;
        for (int i = 0; i < (soak > 0 ? antal : (antal > 1 ? antal : 30)); ++i) {
            if (soak > 0 && klocka.elapsed() > qint64(soak) * 1000)
                break;
            const quint32 frö = start + quint32(i);
            for (Server &s : m_servrar) {
                const auto följd = slumpa(frö, längd);
                ++körningar;
                steg += int(följd.size());
                const QString fel = körEn(s, följd, &synkar);
                if (!fel.isEmpty()) {
                    const auto kort = krymp(s, följd, fel);
                    QFAIL(qPrintable(QStringLiteral("frö %1 på %2: %3\nkortaste följd (%4): %5")
                                         .arg(frö)
                                         .arg(s.namn, fel)
                                         .arg(kort.size())
                                         .arg(text(kort))));
                }
            }
        }
        qInfo("%d körningar, %d steg, %d synkroniseringar på %.1f s (frön från %u)", körningar, steg, synkar,
              double(klocka.elapsed()) / 1000, start);
    }
};

QTEST_MAIN(TestSlumpsynk)
#include "test_slumpsynk.moc"
