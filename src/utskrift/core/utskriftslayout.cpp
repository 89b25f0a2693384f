#include "utskrift/core/utskriftslayout.h"

#include <algorithm>
#include <cmath>

namespace Utskriftslayout {

// One marked record gives no choice of its own. With a filter showing 12 and one marked, the
// result is "Visade poster (12)" and "Alla poster"; the last is added unconditionally, so the list
// is never empty.
std::vector<Urvalsalternativ> urvalsalternativ(bool filtrerad, int visade, int markerade) {
    std::vector<Urvalsalternativ> ut;
    if (markerade > 1)
        ut.push_back({Urvalstyp::Markerade, QStringLiteral("Markerade poster (%1)").arg(markerade)});
    if (filtrerad)
        ut.push_back({Urvalstyp::Visade, QStringLiteral("Visade poster (%1)").arg(visade)});
    ut.push_back({Urvalstyp::Alla, QStringLiteral("Alla poster")});
    return ut;
}

bool harVärde(const QString &värde) { return !ärTomt(värde) && !värde.trimmed().isEmpty(); }

// A missing country counts as Sweden, so such a record gets no country line and its postcode is
// grouped the Swedish way.
bool ärSverige(const QString &land) {
    if (!harVärde(land))
        return true;
    const QString t = land.trimmed();
    return t.compare(QStringLiteral("Sverige"), Qt::CaseInsensitive) == 0 ||
           t.compare(QStringLiteral("Sweden"), Qt::CaseInsensitive) == 0;
}

// "12345" becomes "123 45". A value already written "123 45" has six characters and is returned as
// it is, like foreign codes, with just the outer blanks removed.
QString postnummer(const QString &värde, bool svensk) {
    const QString t = värde.trimmed();
    if (svensk && t.size() == 5 && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return t.left(3) + QLatin1Char(' ') + t.mid(3);
    return t;
}

namespace {

// Joins the parts that hold a value, so a record with a surname alone is listed without a comma.
QString förena(const QStringList &delar, const QString &mellan) {
    QStringList med;
    for (const QString &d : delar)
        if (harVärde(d))
            med << d.trimmed();
    return med.join(mellan);
}

// "12" becomes "Box 12", while "box 12" keeps the word already typed.
QString boxrad(const QString &box) {
    const QString t = box.trimmed();
    return t.startsWith(QStringLiteral("box"), Qt::CaseInsensitive) ? t : QStringLiteral("Box ") + t;
}

QString ortrad(const Post &post) {
    // An empty postcode is replaced by a null string before it is formatted, so that förena drops
    // it even if trimming would change how the field marks emptiness.
    return förena({postnummer(harVärde(post.Postnummer) ? post.Postnummer : QString(), ärSverige(post.Land)), post.Ort},
                  QStringLiteral(" "));
}

} // namespace

QString namn(const Post &post) { return förena({post.Förnamn, post.Efternamn}, QStringLiteral(" ")); }

QString listnamn(const Post &post) { return förena({post.Efternamn, post.Förnamn}, QStringLiteral(", ")); }

QStringList adressrader(const Post &post) {
    QStringList ut;
    if (const QString n = namn(post); !n.isEmpty())
        ut << n;
    if (harVärde(post.PostAdress))
        ut << post.PostAdress.trimmed();
    if (harVärde(post.Box))
        ut << boxrad(post.Box);
    if (const QString o = ortrad(post); !o.isEmpty())
        ut << o;
    // ärSverige is true for an empty country, so a value is certain to exist here.
    if (!ärSverige(post.Land))
        ut << post.Land.trimmed().toUpper();
    return ut;
}

QString adressrad(const Post &post) {
    QStringList delar = adressrader(post);
    // The first line is the name just when the record has one. Without a name it is the street or
    // box, which differs from the empty namn(post) and is kept.
    if (!delar.isEmpty() && delar.constFirst() == namn(post))
        delar.removeFirst();
    return delar.join(QStringLiteral(", "));
}

// Needs one part from each pair: a box and a town are enough, a street without postcode or town is
// not.
bool harPostadress(const Post &post) {
    return (harVärde(post.PostAdress) || harVärde(post.Box)) && (harVärde(post.Postnummer) || harVärde(post.Ort));
}

QString saknarAdress(const QStringList &namn) {
    const QString antal = namn.size() == 1 ? QStringLiteral("1 post") : QStringLiteral("%1 poster").arg(namn.size());
    return antal + QStringLiteral(" saknar adress och togs inte med: ") + namn.join(QStringLiteral(", "));
}

const std::vector<Kolumninfo> &kolumner() {
    // clang-format off
    static const std::vector<Kolumninfo> tabell = {
        {Kolumn::Namn,   QStringLiteral("Namn"),    true,  true},
        {Kolumn::Telhem, QStringLiteral("Tel hem"), false, true},
        {Kolumn::Telarb, QStringLiteral("Tel arb"), false, false},
        {Kolumn::Mobil,  QStringLiteral("Mobil"),   false, true},
        {Kolumn::Email,  QStringLiteral("E-mail"),  false, false},
        {Kolumn::Adress, QStringLiteral("Adress"),  true,  false},
    };
    // clang-format on
    return tabell;
}

QString cell(const Post &post, Kolumn kolumn) {
    auto värde = [](const QString &v) { return harVärde(v) ? v.trimmed() : QString(); };
    switch (kolumn) {
    case Kolumn::Namn:
        return listnamn(post);
    case Kolumn::Telhem:
        return värde(post.Telhem);
    case Kolumn::Telarb:
        return värde(post.Telarbete);
    case Kolumn::Mobil:
        return värde(post.Mobil);
    case Kolumn::Email:
        return värde(post.Email);
    case Kolumn::Adress:
        return adressrad(post);
    }
    return {};
}

namespace {

// The level at which the widths that a level gives add up to the whole: the
// sum grows piecewise linearly between the break points, so the level is found
// on the segment where it reaches the whole.
template <typename F> double nivåFör(F summaVid, std::vector<double> brytpunkter, double bredd) {
    std::sort(brytpunkter.begin(), brytpunkter.end());
    for (size_t i = 1; i < brytpunkter.size(); ++i) {
        const double låg = brytpunkter[i - 1], hög = brytpunkter[i];
        const double vidHög = summaVid(hög);
        if (vidHög < bredd || hög <= låg)
            continue;
        const double vidLåg = summaVid(låg);
        return vidHög > vidLåg ? låg + (bredd - vidLåg) * (hög - låg) / (vidHög - vidLåg) : låg;
    }
    return brytpunkter.empty() ? 0 : brytpunkter.back();
}

} // namespace

std::vector<double> kolumnbredder(const std::vector<Kolumnbehov> &behov, double bredd) {
    std::vector<double> ut;
    if (behov.empty())
        return ut;
    const auto minstAv = [](const Kolumnbehov &b) { return std::max(b.minst, 0.0); };
    const auto störstAv = [](const Kolumnbehov &b) { return std::max({b.störst, b.minst, 0.0}); };
    double minst = 0, störst = 0;
    for (const Kolumnbehov &b : behov) {
        minst += minstAv(b);
        störst += störstAv(b);
    }
    if (störst <= bredd) {
        // Everything on one line; the room left over widens each in proportion.
        for (const Kolumnbehov &b : behov)
            ut.push_back(störst > 0 ? störstAv(b) * bredd / störst : bredd / double(behov.size()));
    } else if (minst <= bredd) {
        // Nothing that must stay whole is broken. The columns that wrap rise
        // together towards their widest, each stopping there: a column of
        // short text stays whole, and the longest text wraps first.
        std::vector<double> brytpunkter;
        for (const Kolumnbehov &b : behov)
            brytpunkter.insert(brytpunkter.end(), {minstAv(b), störstAv(b)});
        const double nivå = nivåFör(
            [&](double n) {
                double summa = 0;
                for (const Kolumnbehov &b : behov)
                    summa += std::clamp(n, minstAv(b), störstAv(b));
                return summa;
            },
            brytpunkter, bredd);
        for (const Kolumnbehov &b : behov)
            ut.push_back(std::clamp(nivå, minstAv(b), störstAv(b)));
    } else {
        // Not even the narrowest fit: the widest are held to one width, and
        // only they are broken; the others keep what they need.
        std::vector<double> brytpunkter{0};
        for (const Kolumnbehov &b : behov)
            brytpunkter.push_back(minstAv(b));
        const double tak = nivåFör(
            [&](double n) {
                double summa = 0;
                for (const Kolumnbehov &b : behov)
                    summa += std::min(n, minstAv(b));
                return summa;
            },
            brytpunkter, bredd);
        for (const Kolumnbehov &b : behov)
            ut.push_back(std::min(tak, minstAv(b)));
    }
    return ut;
}

std::vector<Sida> delaISidor(const std::vector<double> &radhöjder, double sidhöjd) {
    std::vector<Sida> sidor{Sida{}};
    std::vector<double> fyllt{0};
    for (int i = 0; i < int(radhöjder.size()); ++i) {
        const double h = radhöjder[size_t(i)];
        if (sidor.back().antal > 0 && fyllt.back() + h > sidhöjd) {
            sidor.push_back({i, 0});
            fyllt.push_back(0);
        }
        ++sidor.back().antal;
        fyllt.back() += h;
    }
    // A lone row takes the previous page's last one with it, when that page
    // keeps at least two rows and both rows fit the page. Moving a row only
    // lowers the page before; the pages after are not changed.
    for (size_t n = 1; n < sidor.size(); ++n) {
        Sida &förra = sidor[n - 1], &denna = sidor[n];
        if (denna.antal != 1 || förra.antal < 3)
            continue;
        const double flyttad = radhöjder[size_t(denna.första - 1)];
        if (fyllt[n] + flyttad > sidhöjd)
            continue;
        --förra.antal;
        fyllt[n - 1] -= flyttad;
        --denna.första;
        ++denna.antal;
        fyllt[n] += flyttad;
    }
    return sidor;
}

QString sidfot(int sida, int antal) { return QStringLiteral("Sida %1 av %2").arg(sida).arg(antal); }

namespace {

// Four significant digits and a decimal comma: 42.3 gives "42,3" and 70 gives "70".
QString mm(double v) { return QString::number(v, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(',')); }

// A sheet of A4 with its labels in the middle of the page.
Etikettark centrerat(int kolumner, int rader, double bredd, double höjd, double mellanrumX, double mellanrumY) {
    Etikettark a;
    a.kolumner = kolumner;
    a.rader = rader;
    a.bredd = bredd;
    a.höjd = höjd;
    a.mellanrumX = mellanrumX;
    a.mellanrumY = mellanrumY;
    // What the labels and gaps leave of the page is split equally on both sides. Two columns of
    // 99.1 mm with a gap of 2.5 take 200.7 of A4's 210 mm, which leaves a margin of 4.65.
    a.vänster = (a.sidbredd - kolumner * bredd - (kolumner - 1) * mellanrumX) / 2;
    a.topp = (a.sidhöjd - rader * höjd - (rader - 1) * mellanrumY) / 2;
    a.namn = QStringLiteral("%1 × %2 (%3 × %4 mm)").arg(kolumner).arg(rader).arg(mm(bredd), mm(höjd));
    return a;
}

} // namespace

const std::vector<Etikettark> &standardark() {
    // Six rows of 50.8 mm would not fit on A4 (304.8 mm): that label comes five
    // to a column, as the sheets sold with it do.
    static const std::vector<Etikettark> ark = {
        centrerat(3, 7, 70, 42.3, 0, 0),
        centrerat(3, 8, 70, 37, 0, 0),
        centrerat(2, 7, 99.1, 38.1, 2.5, 0),
        centrerat(3, 5, 70, 50.8, 0, 0),
    };
    return ark;
}

// An empty string means that the sheet can be used. Counts and sizes are tested first, since the
// edges computed below mean nothing without them.
QString felIArk(const Etikettark &ark) {
    if (ark.kolumner < 1 || ark.rader < 1 || ark.bredd <= 0 || ark.höjd <= 0)
        return QStringLiteral("Arket måste ha minst en etikett med bredd och höjd.");
    if (ark.vänster < 0 || ark.topp < 0 || ark.mellanrumX < 0 || ark.mellanrumY < 0)
        return QStringLiteral("Marginaler och mellanrum kan inte vara negativa.");
    // A hundredth of a millimetre is left for the rounding of the measures.
    const double högerkant = ark.vänster + ark.kolumner * ark.bredd + (ark.kolumner - 1) * ark.mellanrumX;
    const double nederkant = ark.topp + ark.rader * ark.höjd + (ark.rader - 1) * ark.mellanrumY;
    if (högerkant > ark.sidbredd + 0.01 || nederkant > ark.sidhöjd + 0.01)
        return QStringLiteral("Etiketterna ryms inte på sidan (%1 × %2 mm behövs, sidan är %3 × %4 mm).")
            .arg(mm(högerkant), mm(nederkant), mm(ark.sidbredd), mm(ark.sidhöjd));
    return {};
}

// Labels fill a sheet row by row from position start, counted from 1. On a sheet of 3 × 8 with
// start 23, three labels take the last two places of sheet 0 and the first place of sheet 1.
std::vector<Etikettplats> placeraEtiketter(const Etikettark &ark, int start, int antal) {
    std::vector<Etikettplats> ut;
    const int per = ark.perArk();
    // Without this a sheet with no labels would give std::clamp an upper bound below its lower one
    // and the loop a division by zero.
    if (per <= 0)
        return ut;
    // A start outside the sheet is moved to the nearest place on it, so 0 begins at the first
    // label.
    const int först = std::clamp(start, 1, per) - 1;
    // A negative count would turn into a huge size_t; it gives no labels instead.
    ut.reserve(size_t(std::max(antal, 0)));
    for (int i = 0; i < antal; ++i) {
        const int n = först + i;
        const int påArket = n % per;
        const int kolumn = påArket % ark.kolumner, rad = påArket / ark.kolumner;
        ut.push_back({n / per, QRectF(ark.vänster + kolumn * (ark.bredd + ark.mellanrumX),
                                      ark.topp + rad * (ark.höjd + ark.mellanrumY), ark.bredd, ark.höjd)});
    }
    return ut;
}

// Takes the smaller of the width and height ratios, so that both limits hold, and never enlarges.
// Size 11 with two lines, the widest 120 where 90 is allowed, gives a scale of 0.75 and 8.25,
// rounded down to 8.2. It relies on text growing in proportion to its size.
double anpassadStorlek(double storlek, const std::vector<double> &bredder, double radhöjd, double maxBredd,
                       double maxHöjd) {
    double skala = 1;
    const double bredast = bredder.empty() ? 0 : *std::max_element(bredder.begin(), bredder.end());
    if (bredast > maxBredd && bredast > 0)
        skala = std::min(skala, maxBredd / bredast);
    const double höjd = radhöjd * double(bredder.size());
    if (höjd > maxHöjd && höjd > 0)
        skala = std::min(skala, maxHöjd / höjd);
    // A tenth of a point down, so that rounding in the font never pushes a line over.
    return skala < 1 ? std::floor(storlek * skala * 10) / 10 : storlek;
}

const std::vector<Kuvertformat> &kuvertformat() {
    static const std::vector<Kuvertformat> format = {
        {QStringLiteral("C4 (324 × 229 mm)"), 324, 229}, {QStringLiteral("C5 (229 × 162 mm)"), 229, 162},
        {QStringLiteral("C6 (162 × 114 mm)"), 162, 114}, {QStringLiteral("C5/6 (229 × 114 mm)"), 229, 114},
        {QStringLiteral("DL (220 × 110 mm)"), 220, 110},
    };
    return format;
}

namespace {

// PostNord's measures for letters, in millimetres: the franking zone in the
// upper right corner, the zone along the lower right edge kept free for the
// sorting code its machines print, and the margin to the envelope's edges.
constexpr double FrankeringBredd = 74, FrankeringHöjd = 40;
constexpr double KodBredd = 150, KodHöjd = 30;
constexpr double Kant = 15, StörstaBredd = 100;

} // namespace

QRectF frankeringszon(const Kuvertformat &k) {
    return QRectF(k.bredd - FrankeringBredd, 0, FrankeringBredd, FrankeringHöjd);
}

QRectF kodzon(const Kuvertformat &k) {
    const double bredd = std::min(KodBredd, k.bredd);
    return QRectF(k.bredd - bredd, k.höjd - KodHöjd, bredd, KodHöjd);
}

QRectF adressfält(const Kuvertformat &k) {
    const double vänster = std::max(k.bredd - Kant - StörstaBredd, k.bredd / 2 - 10);
    const double topp = frankeringszon(k).bottom(), botten = kodzon(k).top();
    return QRectF(vänster, topp, k.bredd - Kant - vänster, std::max(0.0, botten - topp));
}

QPointF adressplats(const Kuvertformat &k, double blockhöjd) {
    const QRectF f = adressfält(k);
    return QPointF(f.left(), f.top() + std::max(0.0, (f.height() - blockhöjd) / 2));
}

QRectF avsändarfält(const Kuvertformat &k) {
    return QRectF(Kant, Kant, k.bredd / 2 - 2 * Kant, adressfält(k).top() - 2 * Kant + 15);
}

} // namespace Utskriftslayout
