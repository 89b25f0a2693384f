/*
 * Turns a record into positioned lines of text in two steps: Rader builds the strings and Placera
 * gives each its coordinates, with Sida chaining the two. Nothing is drawn or measured here, so
 * the caller supplies the line height in page units.
 */
#include "editing/core/utskrift.h"

#include <array>

namespace Utskrift {

namespace {

struct Rad {
    const char16_t *etikett;
    // A pointer to a member of Post, which Rader applies to the record it is given.
    Fält fält;
};

// Printing has its own labels and order, not those of the detail pane.
constexpr std::array<Rad, 14> Etikettrader = {{
    {u"Tel hem: ", &Post::Telhem},
    {u"Tel arb: ", &Post::Telarbete},
    {u"Mobil: ", &Post::Mobil},
    {u"Fax: ", &Post::Fax},
    {u"E-mail: ", &Post::Email},
    {u"Hemsida: ", &Post::Hemsida},
    {u"Personnr: ", &Post::Personnummer},
    {u"Postadress: ", &Post::PostAdress},
    {u"Postnummer: ", &Post::Postnummer},
    {u"Ort: ", &Post::Ort},
    {u"Land: ", &Post::Land},
    {u"Box: ", &Post::Box},
    {u"Not1: ", &Post::Notering1},
    {u"Not2: ", &Post::Notering2},
}};

} // namespace

QStringList Rader(const Post &post) {
    const QChar blank = QLatin1Char(' ');
    QStringList ut;
    ut.reserve(AntalRader);
    if (ärTomt(post.Smeknamn))
        ut << post.Förnamn + blank + post.Efternamn;
    else
        ut << post.Förnamn + blank + post.Smeknamn + blank + post.Efternamn;
    for (const Rad &r : Etikettrader)
        ut << QString::fromUtf16(r.etikett) + post.*r.fält;
    return ut;
}

// With radhöjd 5, three lines get y 25, 30 and 35; an empty list gives an empty page.
std::vector<Sidrad> Placera(const QStringList &rader, double radhöjd) {
    std::vector<Sidrad> ut;
    ut.reserve(size_t(rader.size()));
    double y = Toppmarginal;
    for (const QString &r : rader) {
        ut.push_back({r, Vänstermarginal, y});
        y += radhöjd;
    }
    return ut;
}

std::vector<Sidrad> Sida(const Post &post, double radhöjd) { return Placera(Rader(post), radhöjd); }

} // namespace Utskrift
