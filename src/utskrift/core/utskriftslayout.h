#pragma once

#include "register/post.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

// The layout of what is printed from many records at once: the choice of
// records, address blocks, the contact list's columns and pages, label sheets
// and envelopes, all in millimetres. Pure: the window layer measures the text
// and paints.
namespace Utskriftslayout {

// Which records a print job takes.
enum class Urvalstyp { Alla, Visade, Markerade };
struct Urvalsalternativ {
    Urvalstyp typ;
    QString text;
};
// "Alla poster" always; "Visade poster (12)" while a filter hides records;
// "Markerade poster (3)" while more than one record is selected. The most
// narrow choice comes first, since that is what the user just pointed at.
std::vector<Urvalsalternativ> urvalsalternativ(bool filtrerad, int visade, int markerade);

// A field that holds something: neither the empty marker nor only blanks.
bool harVärde(const QString &värde);
// Whether the country is Sweden's (an empty country counts as Sweden).
bool ärSverige(const QString &land);
// A Swedish postcode of five digits as the post wants it, "123 45"; any other
// text, and every postcode of another country, as it stands.
QString postnummer(const QString &värde, bool svensk);
// First name and surname, whichever the record holds.
QString namn(const Post &post);
// The list's name: "Svensson, Anna".
QString listnamn(const Post &post);
// The address block of a label or an envelope: the name, the postal address,
// the box, postcode and town, and the country in capitals when it is not
// Sweden. Empty fields leave no line.
QStringList adressrader(const Post &post);
// The address on one line, for the list.
QString adressrad(const Post &post);
// Whether the post can deliver to the record: a street address or a box, and
// a postcode or a town.
bool harPostadress(const Post &post);
// "3 poster saknar adress och togs inte med: A, B, C" (one: "1 post saknar ...").
QString saknarAdress(const QStringList &namn);

// The contact list.
enum class Kolumn { Namn, Telhem, Telarb, Mobil, Email, Adress };
struct Kolumninfo {
    Kolumn kolumn;
    QString rubrik;
    // Whether the column's text may wrap at its word breaks (names, addresses);
    // a telephone number or an e-mail address is never broken.
    bool bryts;
    bool förvald;
};
const std::vector<Kolumninfo> &kolumner();
QString cell(const Post &post, Kolumn kolumn);
// What a column's content needs, in millimetres: the narrowest it can be
// without breaking what must stay whole (a whole cell of a column that is not
// broken, the longest word of one that is), and its widest cell on one line.
struct Kolumnbehov {
    double minst = 0, störst = 0;
};
// The widths of the columns across the given width, from what their content
// needs. Each gets its widest cell when all fit, the room left over shared in
// proportion; otherwise each gets at least its narrowest, and the columns that
// wrap rise together to one level, none beyond its widest, so that the longest
// text wraps first. When even the narrowest do not fit, the widest are held to
// one width so that the others keep theirs (only the widest are then broken).
std::vector<double> kolumnbredder(const std::vector<Kolumnbehov> &behov, double bredd);

// The rows of one page: the first row's index and the number of rows.
struct Sida {
    int första = 0;
    int antal = 0;
};
// Rows of these heights on pages of this height, each row whole on one page.
// A row taller than a page gets a page of its own. No rows: one empty page.
// A row left alone on a page gets the previous page's last row for company
// when that page keeps two or more and both fit.
std::vector<Sida> delaISidor(const std::vector<double> &radhöjder, double sidhöjd);
// "Sida 1 av 3".
QString sidfot(int sida, int antal);

// A sheet of labels, in millimetres: the page, the first label's top-left
// corner, the label's size and the gaps between labels.
struct Etikettark {
    QString namn;
    int kolumner = 3, rader = 7;
    double bredd = 70, höjd = 42.3;
    double vänster = 0, topp = 0;
    double mellanrumX = 0, mellanrumY = 0;
    double sidbredd = 210, sidhöjd = 297;
    int perArk() const { return kolumner * rader; }
};
// The common A4 sheets, each named by its layout and size, centred on the page.
const std::vector<Etikettark> &standardark();
// Why the sheet cannot be printed (no labels, a label outside the page), or
// the empty text.
QString felIArk(const Etikettark &ark);
struct Etikettplats {
    int sida = 0;
    QRectF ruta; // mm from the page's top-left corner
};
// Where labels land, one per record, beginning at label number start (1 is
// the top-left; labels run along the rows) of the first sheet.
std::vector<Etikettplats> placeraEtiketter(const Etikettark &ark, int start, int antal);

// The font size at which text fits: its lines' widths and its line height,
// measured at storlek, scale with the size. At most storlek; smaller only as
// far as the widest line and all lines fit the box.
double anpassadStorlek(double storlek, const std::vector<double> &bredder, double radhöjd, double maxBredd,
                       double maxHöjd);

// An envelope lying with its long side horizontal, in millimetres.
struct Kuvertformat {
    QString namn;
    double bredd, höjd;
};
const std::vector<Kuvertformat> &kuvertformat();
// The zones PostNord keeps for itself on a letter, from the paper's top-left
// corner: the franking zone in the upper right corner (74 × 40 mm) and the
// zone along the lower right where its machines print the sorting code
// (150 × 30 mm).
QRectF frankeringszon(const Kuvertformat &kuvert);
QRectF kodzon(const Kuvertformat &kuvert);
// Where the recipient may go: the right part of the envelope below the
// franking zone and above the code zone, 15 mm from the right edge, at most
// 100 mm wide.
QRectF adressfält(const Kuvertformat &kuvert);
// Where a recipient's block of this size stands: at the field's left edge and
// in the middle of its height, so that it keeps clear of the stamp and of the
// code on every size.
QPointF adressplats(const Kuvertformat &kuvert, double blockhöjd);
// The sender's block, in the upper left corner.
QRectF avsändarfält(const Kuvertformat &kuvert);

} // namespace Utskriftslayout
