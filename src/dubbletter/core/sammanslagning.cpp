/*
 * Turns several records into one and then puts the result in the register, as two separate steps.
 * slåIhop only computes: it gathers each field's distinct values, takes the chosen one and writes
 * the rest as lines in the merged record's own notes, reporting those that found no room. SlåIhop
 * changes the table, so a caller can look at the result before anything is touched. A choice is a
 * position in the list värden returns, and so holds only for the same records in the same order.
 */
#include "dubbletter/core/sammanslagning.h"

#include "editing/core/infotabell.h"
#include "kontakter/core/noteringar.h"
#include "register/variabler.h"

namespace Sammanslagning {

namespace {

bool harVärde(const QString &v) { return !v.isEmpty() && !ärTomt(v); }

} // namespace

QString fältnamn(Fält f) {
    if (f == &Post::Notering1)
        return QStringLiteral("Not1");
    if (f == &Post::Notering2)
        return QStringLiteral("Not2");
    for (const Infotabell::Ruta &r : Infotabell::Rutor)
        if (r.fält == f && r.etikett)
            return QString::fromUtf16(r.etikett).remove(u'&');
    return {};
}

std::vector<QString> värden(const std::vector<Post> &poster, Fält f) {
    std::vector<QString> ut;
    for (const Post &p : poster) {
        const QString &v = p.*f;
        if (harVärde(v) && std::find(ut.begin(), ut.end(), v) == ut.end())
            ut.push_back(v);
    }
    return ut;
}

int förval(const std::vector<QString> &v) {
    if (v.empty())
        return -1;
    int bäst = 0;
    // Only a strictly longer value takes over, so the earliest wins a tie: "Bo", "Anna", "Karl"
    // gives 1.
    for (int i = 1; i < int(v.size()); ++i)
        if (v[size_t(i)].size() > v[size_t(bäst)].size())
            bäst = i;
    return bäst;
}

Val förvalFör(const std::vector<Post> &poster) {
    Val val{};
    for (int i = 0; i < AntalFält; ++i)
        val[size_t(i)] = förval(värden(poster, FilOrdning[size_t(i)]));
    return val;
}

Resultat slåIhop(const std::vector<Post> &poster, const Val &val) {
    Resultat r;
    r.post.Aktiv = -1;
    std::array<std::vector<QString>, AntalFält> alla;
    std::array<int, AntalFält> valt{};
    for (int i = 0; i < AntalFält; ++i) {
        const Fält f = FilOrdning[size_t(i)];
        alla[size_t(i)] = värden(poster, f);
        const auto &v = alla[size_t(i)];
        int k = val[size_t(i)];
        // A field without values ends here even with choice 0, gets -1 and becomes Tomt().
        if (k < 0 || k >= int(v.size()))
            k = förval(v);
        valt[size_t(i)] = k;
        r.post.*f = k < 0 ? Tomt() : v[size_t(k)];
    }
    // Must wait until every field is set: the lines go into r.post's notes, which a later
    // assignment would overwrite.
    for (int i = 0; i < AntalFält; ++i) {
        const auto &v = alla[size_t(i)];
        int nummer = 2;
        for (int k = 0; k < int(v.size()); ++k) {
            if (k == valt[size_t(i)])
                continue;
            // The number counts lines, not positions: of A, B, C with B chosen, A gets 2 and C
            // gets 3.
            const QString rad = fältnamn(FilOrdning[size_t(i)]) + u' ' + QString::number(nummer++) +
                                QStringLiteral(": ") + Noteringar::enRad(v[size_t(k)]);
            if (Noteringar::läggTill(r.post, rad))
                r.rader << rad;
            else
                r.fickInte << rad;
        }
    }
    return r;
}

void SlåIhop(Variabler &v, int behållenPlats, const Post &sammanslagen, const std::vector<int> &borttagnaPlatser) {
    RecordTable &tabell = v.PostLista;
    const auto iBruk = [&tabell](int plats) {
        return plats >= 0 && plats < tabell.antalPlatser() && tabell.iBruk(plats);
    };
    if (!iBruk(behållenPlats))
        return;
    tabell.sättPost(behållenPlats, sammanslagen);
    for (int plats : borttagnaPlatser)
        if (plats != behållenPlats && iBruk(plats))
            tabell.taBort(plats);
}

} // namespace Sammanslagning
