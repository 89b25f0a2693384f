/*
 * Paints contact lists, label sheets, envelopes and letters on a paged device through a painter
 * the caller has already started on it. Positions are worked out in millimetres by the layout
 * functions, and Skala turns them into device units just before painting. The four painting
 * functions share the text helpers: stycke wraps text for lists and letters, while anpassa shrinks
 * address blocks until they fit. They call newPage between pages, not before the first, and they
 * return early when the progress callback says stop, leaving what is already painted.
 */
#include "utskrift/ritning.h"

#include "register/visning.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <memory>

namespace Ritning {

using namespace Utskriftslayout;

// Margins are zero because the painting functions count millimetres from the paper's corner; a
// margin here would move the painter's origin and shift everything by it.
QPageLayout helsida(const QPageSize &storlek, QPageLayout::Orientation riktning) {
    QPageLayout layout(storlek, riktning, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    return layout;
}

namespace {

// Millimetres on the device and back.
struct Skala {
    // Device units per millimetre, kept apart for the two directions since the resolutions may
    // differ: 300 dpi gives 300 / 25.4, about 11.8.
    double x, y;
    explicit Skala(const QPaintDevice &enhet) : x(enhet.logicalDpiX() / 25.4), y(enhet.logicalDpiY() / 25.4) {}
    QPointF punkt(double mmX, double mmY) const { return {mmX * x, mmY * y}; }
    QRectF ruta(const QRectF &mm) const { return {mm.x() * x, mm.y() * y, mm.width() * x, mm.height() * y}; }
};

// The page in millimetres. The size in points is a QSize, and multiplying that rounds to whole
// numbers, so A4's 595 × 842 points come out as 210 × 297.
QSizeF sidmått(const QPagedPaintDevice &enhet) { return enhet.pageLayout().fullRectPoints().size() * (25.4 / 72); }

QFont iStorlek(QFont f, double punkter) {
    f.setPointSizeF(punkter);
    return f;
}

// A text broken into lines across a width, at word boundaries where it can and
// anywhere where a word is wider than the whole width, so nothing is cut.
struct Stycke {
    // QTextLayout cannot be copied; holding it by pointer lets a Stycke be returned by value with
    // its lines ready to draw.
    std::unique_ptr<QTextLayout> layout;
    double höjd = 0; // device units
};
// The width is in device units here, not millimetres, so callers multiply by s.x first and divide
// the height by s.y when they want millimetres.
Stycke stycke(const QString &text, const QFont &typsnitt, QPaintDevice *enhet, double bredd) {
    Stycke s;
    s.layout = std::make_unique<QTextLayout>(text, typsnitt, enhet);
    QTextOption val;
    val.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    s.layout->setTextOption(val);
    s.layout->beginLayout();
    // createLine gives an invalid line once the text is used up. The width must be set before the
    // height is read, because that is what fills the line with text.
    for (QTextLine rad = s.layout->createLine(); rad.isValid(); rad = s.layout->createLine()) {
        rad.setLineWidth(bredd);
        rad.setPosition(QPointF(0, s.höjd));
        s.höjd += rad.height();
    }
    s.layout->endLayout();
    // An empty text gets the height of one line, so a blank row in a letter still moves the next
    // one down.
    if (text.isEmpty())
        s.höjd = QFontMetricsF(typsnitt, enhet).height();
    return s;
}

// The widest line and the line height of a block in the font, in millimetres.
struct Blockmått {
    // One width per line of the block: anpassadStorlek takes the largest and also uses their
    // number as the line count.
    std::vector<double> bredder;
    double radhöjd;
};
Blockmått mät(const QStringList &rader, const QFont &typsnitt, QPaintDevice *enhet, const Skala &s) {
    const QFontMetricsF fm(typsnitt, enhet);
    Blockmått m{{}, fm.lineSpacing() / s.y};
    for (const QString &rad : rader)
        m.bredder.push_back(fm.horizontalAdvance(rad) / s.x);
    return m;
}

// The largest size up to storlek at which the block fits the box: the widths
// scale with the size, and a font whose hinting rounds up is stepped down.
QFont anpassa(const QStringList &rader, const QFont &bas, double storlek, const QSizeF &box, QPaintDevice *enhet,
              const Skala &s) {
    // Each pass measures at the current size, and a result no smaller than that size means the
    // block fits. An 80 mm line at 11 points in a 62 mm box gives 11 × 62 / 80 = 8.525, floored to
    // 8.5, which is then measured in turn. Going down at least 0.1 each time keeps the loop from
    // standing still.
    double punkter = storlek;
    for (int försök = 0; försök < 20 && punkter > 0.5; ++försök) {
        const QFont f = iStorlek(bas, punkter);
        const Blockmått m = mät(rader, f, enhet, s);
        const double ny = anpassadStorlek(punkter, m.bredder, m.radhöjd, box.width(), box.height());
        if (ny >= punkter)
            return f;
        punkter = std::min(ny, punkter - 0.1);
    }
    // Reached when the passes run out or the size has sunk to half a point or less; the floor
    // keeps the size positive, as setPointSizeF requires.
    return iStorlek(bas, std::max(punkter, 0.5));
}

void ritaBlock(QPainter &m, const QStringList &rader, const QFont &f, QPointF vänsterTopp) {
    m.setFont(f);
    const QFontMetricsF fm(f, m.device());
    // drawText places the baseline, so the ascent is added to make the block's top land on the
    // given point.
    double y = vänsterTopp.y() + fm.ascent();
    for (const QString &rad : rader) {
        m.drawText(QPointF(vänsterTopp.x(), y), rad);
        y += fm.lineSpacing();
    }
}

// Asks on every 64th record whether to go on.
bool vidare(const Framsteg &framsteg, size_t gjort, size_t totalt) {
    // An empty callback means go on. Zero is a multiple of 64 too, so a job can be stopped before
    // its first record.
    return !framsteg || gjort % 64 != 0 || framsteg(int(gjort), int(totalt));
}

} // namespace

// Works in three passes over the records: collect the cell texts, measure the row heights, paint.
// Column widths must be settled between the first two, and the page division needs all heights,
// since the footer states the total number of pages.
void ritaLista(QPagedPaintDevice &enhet, QPainter &målare, const Lista &jobb, const std::vector<Post> &poster,
               const Framsteg &framsteg) {
    const Skala s(enhet);
    const QSizeF sida = sidmått(enhet);
    constexpr double kant = 15, fot = 12, luft = 1.5;
    // A little more than the text's own width, so that the layout's rounding
    // never breaks a line that was measured to fit.
    constexpr double slack = 0.3;
    const double bredd = sida.width() - 2 * kant;
    const size_t antalKolumner = jobb.kolumner.size();
    // Progress counts a record once per pass: with 200 records, texts are 0–199, heights 200–399
    // and painting 400–599.
    const size_t totalt = 3 * poster.size();

    QFont titel = jobb.typsnitt;
    titel.setBold(true);
    const double rubrikhöjd = QFontMetricsF(titel, &enhet).lineSpacing() / s.y;

    std::vector<QString> rubriker;
    std::vector<bool> bryts;
    for (Kolumn k : jobb.kolumner)
        for (const Kolumninfo &i : kolumner())
            if (i.kolumn == k) {
                rubriker.push_back(i.rubrik);
                bryts.push_back(i.bryts);
            }
    // One flat array, row after row: column i of record r is at r * antalKolumner + i.
    std::vector<QString> texter;
    texter.reserve(poster.size() * antalKolumner);
    for (size_t r = 0; r < poster.size(); ++r) {
        if (!vidare(framsteg, r, totalt))
            return;
        for (size_t i = 0; i < antalKolumner; ++i)
            texter.push_back(Visning::kopia(cell(poster[r], jobb.kolumner[i]), 1000));
    }

    // What each column's content needs in a font: its header (bold) and every cell.
    auto mätAlla = [&](const QFont &f) {
        QFont fet = f;
        fet.setBold(true);
        const QFontMetricsF fm(f, &enhet), fmFet(fet, &enhet);
        std::vector<Kolumnbehov> behov(antalKolumner);
        auto mätCell = [&](size_t i, const QString &text, const QFontMetricsF &m) {
            const double hel = m.horizontalAdvance(text) / s.x;
            double minst = hel;
            if (bryts[i]) {
                minst = 0;
                for (const QString &ord : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    minst = std::max(minst, m.horizontalAdvance(ord) / s.x);
            }
            // A 20 mm word asks for 23.3 mm; when the padding of 3 mm is taken off again, the text
            // has 20.3 mm to stand in.
            behov[i].minst = std::max(behov[i].minst, minst + 2 * luft + slack);
            behov[i].störst = std::max(behov[i].störst, hel + 2 * luft + slack);
        };
        for (size_t i = 0; i < antalKolumner; ++i)
            mätCell(i, rubriker[i], fmFet);
        for (size_t n = 0; n < texter.size(); ++n)
            mätCell(n % antalKolumner, texter[n], fm);
        return behov;
    };
    // When what must stay whole is wider than the page, the table's font is
    // made smaller, down to 7 points, rather than a number broken; the
    // widths scale with the size, and a font whose hinting rounds up is
    // stepped down.
    constexpr double minstaStorlek = 7;
    QFont radtypsnitt = jobb.typsnitt;
    std::vector<Kolumnbehov> behov = mätAlla(radtypsnitt);
    // The part of the widths that does not shrink with the font. It is taken from both sides of
    // the ratio below, so that only the text is scaled.
    const double luftSumma = double(antalKolumner) * (2 * luft + slack);
    for (int försök = 0; försök < 10; ++försök) {
        double minst = 0;
        for (const Kolumnbehov &b : behov)
            minst += b.minst;
        const double punkter = radtypsnitt.pointSizeF();
        // The last test also keeps the division below positive: past it, minst > bredd >
        // luftSumma. A font set in pixels reports -1 points and is left as it is.
        if (minst <= bredd || punkter <= minstaStorlek || bredd <= luftSumma)
            break;
        // Four columns have 13.2 mm of padding; needing 200 mm where 180 are available at 10
        // points gives 10 × 166.8 / 186.8, floored to 8.9.
        const double ny = std::floor(punkter * (bredd - luftSumma) / (minst - luftSumma) * 10) / 10;
        radtypsnitt.setPointSizeF(std::max(minstaStorlek, std::min(ny, punkter - 0.1)));
        behov = mätAlla(radtypsnitt);
    }
    QFont fet = radtypsnitt;
    fet.setBold(true);
    const std::vector<double> bredder = kolumnbredder(behov, bredd);

    // The tallest cell decides the row's height. The wrapping width must be the same as in
    // ritaRad, or the painted lines would not match the heights the pages were divided by.
    auto radhöjd = [&](const QString *celler, const QFont &f) {
        double h = 0;
        for (size_t i = 0; i < antalKolumner; ++i)
            h = std::max(h, stycke(celler[i], f, &enhet, (bredder[i] - 2 * luft) * s.x).höjd / s.y);
        return h + luft;
    };
    const double kolumnrubrik = radhöjd(rubriker.data(), fet);
    const double radernasTopp = kant + rubrikhöjd + 2 + kolumnrubrik + 1;
    const double radernasBotten = sida.height() - kant - fot;

    std::vector<double> höjder;
    höjder.reserve(poster.size());
    for (size_t r = 0; r < poster.size(); ++r) {
        if (!vidare(framsteg, poster.size() + r, totalt))
            return;
        höjder.push_back(radhöjd(texter.data() + r * antalKolumner, radtypsnitt));
    }
    // Without records this still gives one page, so the heading and footer are painted.
    const std::vector<Sida> sidor = delaISidor(höjder, radernasBotten - radernasTopp);

    auto ritaRad = [&](const QString *celler, const QFont &f, double y) {
        double x = kant;
        for (size_t i = 0; i < antalKolumner; ++i) {
            const Stycke st = stycke(celler[i], f, &enhet, (bredder[i] - 2 * luft) * s.x);
            st.layout->draw(&målare, s.punkt(x + luft, y));
            x += bredder[i];
        }
    };

    const QPen tunn(QColor(160, 160, 160), 0.2 * s.y);
    for (size_t n = 0; n < sidor.size(); ++n) {
        if (n > 0)
            enhet.newPage();
        målare.setFont(titel);
        målare.setPen(Qt::black);
        const QRectF rubrikrad = s.ruta(QRectF(kant, kant, bredd, rubrikhöjd));
        målare.drawText(rubrikrad, Qt::AlignLeft | Qt::AlignTop, jobb.rubrik);
        målare.setFont(jobb.typsnitt);
        målare.drawText(rubrikrad, Qt::AlignRight | Qt::AlignTop, jobb.datum);

        const double kolumnTopp = kant + rubrikhöjd + 2;
        ritaRad(rubriker.data(), fet, kolumnTopp);
        målare.setPen(QPen(Qt::black, 0.3 * s.y));
        målare.drawLine(s.punkt(kant, radernasTopp - 0.5), s.punkt(kant + bredd, radernasTopp - 0.5));

        double y = radernasTopp;
        for (int r = sidor[n].första; r < sidor[n].första + sidor[n].antal; ++r) {
            if (!vidare(framsteg, 2 * poster.size() + size_t(r), totalt))
                return;
            // The rule under the previous row left the pen grey.
            målare.setPen(Qt::black);
            ritaRad(texter.data() + size_t(r) * antalKolumner, radtypsnitt, y + luft / 2);
            y += höjder[size_t(r)];
            målare.setPen(tunn);
            målare.drawLine(s.punkt(kant, y), s.punkt(kant + bredd, y));
        }

        målare.setPen(Qt::black);
        målare.setFont(jobb.typsnitt);
        // On A4 the footer's box runs from 274 to 282 mm, clear of the rows, which end at 270 mm
        // at the latest.
        målare.drawText(s.ruta(QRectF(kant, sida.height() - kant - fot + 4, bredd, fot - 4)),
                        Qt::AlignHCenter | Qt::AlignBottom, sidfot(int(n) + 1, int(sidor.size())));
    }
}

void ritaEtiketter(QPagedPaintDevice &enhet, QPainter &målare, const Etiketter &jobb, const std::vector<Post> &poster,
                   const Framsteg &framsteg) {
    const Skala s(enhet);
    constexpr double insidaX = 4, insidaY = 2.5, storlek = 11;
    const std::vector<Etikettplats> platser = placeraEtiketter(jobb.ark, jobb.start, int(poster.size()));
    int sida = 0;
    målare.setPen(Qt::black);
    for (size_t i = 0; i < platser.size(); ++i) {
        if (!vidare(framsteg, i, platser.size()))
            return;
        // Page numbers in platser never fall, so stepping forward is enough. On a 3 × 7 sheet,
        // starting at label 20, the first two records finish the sheet and the third calls
        // newPage.
        for (; sida < platser[i].sida; ++sida)
            enhet.newPage();
        const QStringList rader = adressrader(poster[i]);
        // The inset keeps text off the label's edges: a 70 × 42.3 mm label leaves 62 × 37.3 mm.
        const QRectF ruta = platser[i].ruta.adjusted(insidaX, insidaY, -insidaX, -insidaY);
        const QFont f = anpassa(rader, jobb.typsnitt, storlek, ruta.size(), &enhet, s);
        // The block stands in the middle of the label's height.
        const double höjd = QFontMetricsF(f, &enhet).lineSpacing() / s.y * double(rader.size());
        ritaBlock(målare, rader, f, s.punkt(ruta.left(), ruta.top() + std::max(0.0, (ruta.height() - höjd) / 2)));
    }
}

void ritaKuvert(QPagedPaintDevice &enhet, QPainter &målare, const Kuvert &jobb, const std::vector<Post> &poster,
                const Framsteg &framsteg) {
    const Skala s(enhet);
    // Both fields come from the chosen format, not from the device, so the device's page must have
    // that same size.
    const QRectF adress = adressfält(jobb.format), avsändare = avsändarfält(jobb.format);
    målare.setPen(Qt::black);
    for (size_t i = 0; i < poster.size(); ++i) {
        if (!vidare(framsteg, i, poster.size()))
            return;
        if (i > 0)
            enhet.newPage();
        if (!jobb.avsändare.isEmpty())
            ritaBlock(målare, jobb.avsändare, anpassa(jobb.avsändare, jobb.typsnitt, 9, avsändare.size(), &enhet, s),
                      s.punkt(avsändare.left(), avsändare.top()));
        const QStringList rader = adressrader(poster[i]);
        const QFont f = anpassa(rader, jobb.typsnitt, 12, adress.size(), &enhet, s);
        // Measured after fitting, because the centring needs the height at the final size. On C5
        // the field is 92 mm high from 40 mm down, so a 15 mm block starts at 40 + 38.5 = 78.5 mm.
        const double höjd = QFontMetricsF(f, &enhet).lineSpacing() / s.y * double(rader.size());
        const QPointF plats = adressplats(jobb.format, höjd);
        ritaBlock(målare, rader, f, s.punkt(plats.x(), plats.y()));
    }
}

void ritaBrev(QPagedPaintDevice &enhet, QPainter &målare, const Brev &jobb, const std::vector<Post> &poster,
              const Framsteg &framsteg) {
    const Skala s(enhet);
    const QSizeF sida = sidmått(enhet);
    constexpr double vänster = 25, topp = 25, höger = 20, botten = 25;
    // In device units, as stycke expects, and so is y below; the margins are in millimetres.
    const double bredd = (sida.width() - vänster - höger) * s.x;
    målare.setPen(Qt::black);
    målare.setFont(jobb.typsnitt);
    for (size_t i = 0; i < poster.size(); ++i) {
        if (!vidare(framsteg, i, poster.size()))
            return;
        if (i > 0)
            enhet.newPage();
        const QStringList rader = Brevrader(Mottagarfält(poster[i], jobb.avsändare), jobb.datum, jobb.brödtext);
        double y = topp * s.y;
        for (const QString &rad : rader) {
            // A row from Brevrader may wrap to several lines, and it moves to the next page as a
            // whole. The test against the top margin prevents a blank page when a single row is
            // taller than the page.
            const Stycke st = stycke(rad, jobb.typsnitt, &enhet, bredd);
            // A letter longer than a page goes on over the next; a line is never split.
            if (y + st.höjd > (sida.height() - botten) * s.y && y > topp * s.y) {
                enhet.newPage();
                y = topp * s.y;
            }
            st.layout->draw(&målare, QPointF(vänster * s.x, y));
            y += st.höjd;
        }
    }
}

} // namespace Ritning
