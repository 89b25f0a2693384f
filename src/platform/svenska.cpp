/*
 * Puts Swedish into the dialogs that Qt builds itself. A fixed table answers first for the texts
 * it holds, and Qt's own Swedish catalogue answers for the rest; a text neither knows stays in
 * English. Style names in the font dialog come from the font files and pass no translator, so they
 * are translated word by word where they are shown. InstalleraSvenska must run once the
 * application object exists, while SvenskaTypsnittsstilar is called for each font dialog after it
 * has been built.
 */
#include "platform/svenska.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontDialog>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <QStyledItemDelegate>

namespace {

using Nyckel = QPair<QByteArray, QByteArray>; // context, source text

// The key needs the context as well as the text, since the same English text occurs in several
// classes: "Open" has a row under both QFileDialog and QPlatformTheme, and each could be worded on
// its own. Both parts are compared byte for byte, so ampersands, line breaks, capitals and
// trailing blanks must be exactly those of Qt's source, or the row is never found.
const QHash<Nyckel, QString> &Texter() {
    // Built at the first lookup and kept until the program ends. Initialising a local static is
    // thread-safe, and the table is only read afterwards.
    static const QHash<Nyckel, QString> t = [] {
        QHash<Nyckel, QString> h;
        // Adds all rows of one context. The Swedish literals are UTF-16 and become QString here,
        // once, so a lookup only has to hand out a shared copy. A key given twice keeps the text
        // of its last row, because insert replaces the value.
        auto lägg = [&h](const char *kontext, std::initializer_list<std::pair<const char *, const char16_t *>> rader) {
            for (const auto &[källa, svenska] : rader)
                h.insert({QByteArray(kontext), QByteArray(källa)}, QString::fromUtf16(svenska));
        };
        // The ampersand marks the access key and may sit at another letter in Swedish, as in
        // "Cu&t" and "Klipp &ut" further down. Markers such as %1 must survive in the translation,
        // because Qt puts the file name in after the lookup.
        lägg("QFileDialog",
             {
                 {"Look in:", u"Leta i:"},
                 {"Back", u"Bakåt"},
                 {"Forward", u"Framåt"},
                 {"Parent Directory", u"Överordnad mapp"},
                 {"Create New Folder", u"Skapa ny mapp"},
                 {"List View", u"Listvy"},
                 {"Detail View", u"Detaljvy"},
                 {"Sidebar", u"Sidopanel"},
                 {"Files of type:", u"Filer av typen:"},
                 {"File &name:", u"Fil&namn:"},
                 {"File name:", u"Filnamn:"},
                 {"Directory:", u"Mapp:"},
                 {"&Open", u"&Öppna"},
                 {"&Save", u"&Spara"},
                 {"&Choose", u"&Välj"},
                 {"Open", u"Öppna"},
                 {"Save As", u"Spara som"},
                 {"Find Directory", u"Välj mapp"},
                 {"New Folder", u"Ny mapp"},
                 {"&New Folder", u"&Ny mapp"},
                 {"&Delete", u"&Ta bort"},
                 {"&Rename", u"&Byt namn"},
                 {"Show &hidden files", u"Visa &dolda filer"},
                 {"Directories", u"Mappar"},
                 {"All Files (*)", u"Alla filer (*)"},
                 {"Recent Places", u"Senaste platser"},
                 {"Delete", u"Ta bort"},
                 {"Are you sure you want to delete '%1'?", u"Vill du verkligen ta bort '%1'?"},
                 {"%1 already exists.\nDo you want to replace it?", u"%1 finns redan.\nVill du ersätta den?"},
                 {"%1\nFile not found.\nPlease verify the correct file name was given.",
                  u"%1\nFilen hittades inte.\nKontrollera att filnamnet är rätt."},
                 {"%1\nDirectory not found.\nPlease verify the correct directory name was given.",
                  u"%1\nMappen hittades inte.\nKontrollera att mappens namn är rätt."},
                 // The column menu of the detail view: "Visa " and the column's name.
                 {"Show ", u"Visa "},
                 {"Files", u"Filer"},
                 {"Go back", u"Gå bakåt"},
                 {"Go forward", u"Gå framåt"},
                 {"Go to the parent directory", u"Gå till den överordnade mappen"},
                 {"Create a New Folder", u"Skapa en ny mapp"},
                 {"Change to list view mode", u"Visa som lista"},
                 {"Change to detail view mode", u"Visa med detaljer"},
             });
        // The same rows go in under two contexts, as a lookup never tries a second context when
        // the first has no row.
        for (const char *kontext : {"QFileDialog", "QSidebar"})
            lägg(kontext, {
                              {"List of places and bookmarks", u"Platser och bokmärken"},
                              {"Remove", u"Ta bort"},
                          });
        // Texts of the standard buttons. Two English texts may share one Swedish text, as "Cancel"
        // and "Abort" do with "Avbryt"; lookups go only from English to Swedish, so nothing is
        // mixed up.
        lägg("QPlatformTheme", {
                                   {"OK", u"OK"},
                                   {"Cancel", u"Avbryt"},
                                   {"&Yes", u"&Ja"},
                                   {"&No", u"&Nej"},
                                   {"Yes to &All", u"Ja till &alla"},
                                   {"N&o to All", u"N&ej till alla"},
                                   {"Save", u"Spara"},
                                   {"Save All", u"Spara alla"},
                                   {"Open", u"Öppna"},
                                   {"Close", u"Stäng"},
                                   {"Apply", u"Verkställ"},
                                   {"Reset", u"Återställ"},
                                   {"Restore Defaults", u"Återställ standardvärden"},
                                   {"Help", u"Hjälp"},
                                   {"Discard", u"Släng"},
                                   {"Don't Save", u"Spara inte"},
                                   {"Abort", u"Avbryt"},
                                   {"Retry", u"Försök igen"},
                                   {"Ignore", u"Ignorera"},
                               });
        // The column names of the file list. The dialog's column menu puts "Show " in front of
        // them, which is why that key ends in a blank: "Show " and "Size" become "Visa Storlek".
        lägg("QFileSystemModel", {
                                     {"Computer", u"Dator"},
                                     {"My Computer", u"Den här datorn"},
                                     {"Name", u"Namn"},
                                     {"Size", u"Storlek"},
                                     {"Type", u"Typ"},
                                     {"Kind", u"Sort"},
                                     {"Date Modified", u"Ändringsdatum"},
                                 });
        // Feeds the type column of the file list. The hyphen belongs to the translation: with txt
        // put in for %1, "%1 File" gives "txt-fil".
        lägg("QAbstractFileIconProvider", {
                                              {"Folder", u"Mapp"},
                                              {"File", u"Fil"},
                                              {"Drive", u"Enhet"},
                                              {"%1 File", u"%1-fil"},
                                              {"File Folder", u"Filmapp"},
                                              {"Shortcut", u"Genväg"},
                                          });
        lägg("QColorDialog",
             {
                 {"Select Color", u"Välj färg"},
                 {"&Basic colors", u"&Grundfärger"},
                 {"&Custom colors", u"&Egna färger"},
                 {"&Add to Custom Colors", u"&Lägg till bland egna färger"},
                 {"&Pick Screen Color", u"&Hämta färg från skärmen"},
                 {"Hu&e:", u"N&yans:"},
                 {"&Sat:", u"&Mättnad:"},
                 {"&Val:", u"&Ljushet:"},
                 {"&Red:", u"&Röd:"},
                 {"&Green:", u"&Grön:"},
                 {"Bl&ue:", u"Bl&å:"},
                 {"A&lpha channel:", u"A&lfakanal:"},
                 {"&HTML:", u"&HTML:"},
                 {"Cursor at %1, %2\nPress ESC to cancel", u"Markören vid %1, %2\nTryck Esc för att avbryta"},
             });
        // SvenskaTypsnittsstilar finds the style list through the translation of "Font st&yle". It
        // asks for the text in the same way as the dialog does, so the Swedish wording can be
        // changed here without breaking that search.
        lägg("QFontDialog", {
                                {"Select Font", u"Välj typsnitt"},
                                {"&Font", u"&Typsnitt"},
                                {"Font st&yle", u"Typsnitts&stil"},
                                {"&Size", u"&Storlek"},
                                {"Effects", u"Effekter"},
                                {"Stri&keout", u"&Genomstruken"},
                                {"&Underline", u"&Understruken"},
                                {"Sample", u"Exempel"},
                                {"Wr&iting System", u"Skr&ivsystem"},
                            });
        // Style names that Qt makes up itself arrive in Swedish from here and may then pass
        // through SvenskStil as well. That does no harm: "Fet" is no key there and comes back as
        // it is, and "Normal" becomes "normal" and gets its capital again.
        lägg("QFontDatabase", {
                                  {"Any", u"Alla"},
                                  {"Latin", u"Latinskt"},
                                  {"Normal", u"Normal"},
                                  {"Bold", u"Fet"},
                                  {"Italic", u"Kursiv"},
                                  {"Oblique", u"Lutande"},
                              });
        // Both contexts get the whole list; a row that one of them never asks for is simply not
        // looked up.
        for (const char *kontext : {"QLineEdit", "QWidgetTextControl"})
            lägg(kontext, {
                              {"&Undo", u"&Ångra"},
                              {"&Redo", u"&Gör om"},
                              {"Cu&t", u"Klipp &ut"},
                              {"&Copy", u"&Kopiera"},
                              {"&Paste", u"Klistra &in"},
                              {"Delete", u"Ta bort"},
                              {"Select All", u"Markera allt"},
                              {"Copy &Link Location", u"Kopiera &länkadress"},
                          });
        // The print dialog, the page setup and the print preview: what the
        // Swedish catalogue leaves in English.
        lägg("QPrintDialog", {
                                 {"&Options >>", u"&Alternativ >>"},
                                 {"&Options <<", u"&Alternativ <<"},
                                 {"&Print", u"&Skriv ut"},
                                 {"Print", u"Skriv ut"},
                                 {"Print to File (PDF)", u"Skriv till fil (PDF)"},
                                 {"All Pages", u"Alla sidor"},
                                 {"Odd Pages", u"Udda sidor"},
                                 {"Even Pages", u"Jämna sidor"},
                                 {"Left to Right, Top to Bottom", u"Vänster till höger, uppifrån och ned"},
                                 {"Left to Right, Bottom to Top", u"Vänster till höger, nedifrån och upp"},
                                 {"Right to Left, Bottom to Top", u"Höger till vänster, nedifrån och upp"},
                                 {"Right to Left, Top to Bottom", u"Höger till vänster, uppifrån och ned"},
                                 {"Bottom to Top, Left to Right", u"Nedifrån och upp, vänster till höger"},
                                 {"Bottom to Top, Right to Left", u"Nedifrån och upp, höger till vänster"},
                                 {"Top to Bottom, Left to Right", u"Uppifrån och ned, vänster till höger"},
                                 {"Top to Bottom, Right to Left", u"Uppifrån och ned, höger till vänster"},
                             });
        lägg("QPrintWidget", {
                                 {"&Name:", u"&Namn:"},
                                 {"P&roperties", u"&Egenskaper"},
                                 {"Location:", u"Plats:"},
                                 {"Preview", u"Förhandsgranska"},
                                 {"Type:", u"Typ:"},
                                 {"Output &file:", u"Utdata&fil:"},
                             });
        // The long explanation is split over two literals that the compiler joins, so the blank
        // before each break is part of the text. Losing it on the English side would change the
        // key and leave the sentence untranslated by this table.
        lägg("QPrintSettingsOutput",
             {
                 {"Copies:", u"Kopior:"},
                 {"Current Page", u"Aktuell sida"},
                 {"Pages", u"Sidor"},
                 {"Reverse", u"Omvänd ordning"},
                 {"Options", u"Alternativ"},
                 {"Output Settings", u"Utskriftsinställningar"},
                 {"Color Mode", u"Färgläge"},
                 {"Color", u"Färg"},
                 {"Grayscale", u"Gråskala"},
                 {"Double Sided Printing", u"Dubbelsidig utskrift"},
                 {"Off", u"Av"},
                 {"Long side binding", u"Bindning på långsidan"},
                 {"Short side binding", u"Bindning på kortsidan"},
                 {"Page Set:", u"Sidor att skriva ut:"},
                 {"Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by "
                  "a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
                  u"Ange sidor eller intervall åtskilda med kommatecken. Ett intervall är två tal med bindestreck "
                  u"mellan. Till exempel skriver 3,5-7,9 ut sidorna 3, 5, 6, 7 och 9."},
             });
        // Not every text of the page setup has a row: plain "Portrait" and "Landscape", for
        // instance, are left to the catalogue.
        lägg("QPageSetupWidget", {
                                     {"Paper", u"Papper"},
                                     {"Custom", u"Anpassad"},
                                     {"Width:", u"Bredd:"},
                                     {"Height:", u"Höjd:"},
                                     {"Orientation", u"Orientering"},
                                     {"Reverse landscape", u"Omvänt liggande"},
                                     {"Reverse portrait", u"Omvänt stående"},
                                     {"Margins", u"Marginaler"},
                                     {"top margin", u"övre marginal"},
                                     {"left margin", u"vänstermarginal"},
                                     {"right margin", u"högermarginal"},
                                     {"bottom margin", u"nedre marginal"},
                                     {"Page Layout", u"Sidlayout"},
                                     {"Page order:", u"Sidordning:"},
                                     {"Pages per sheet:", u"Sidor per ark:"},
                                     {"Millimeters (mm)", u"Millimeter (mm)"},
                                     {"Inches (in)", u"Tum (in)"},
                                     {"Points (pt)", u"Punkter (pt)"},
                                 });
        // "Page setup" and "Page Setup" are two keys, since capitals count in the comparison.
        lägg("QPrintPreviewDialog", {
                                        {"Print Preview", u"Förhandsgranska"},
                                        {"Next page", u"Nästa sida"},
                                        {"Previous page", u"Föregående sida"},
                                        {"First page", u"Första sidan"},
                                        {"Last page", u"Sista sidan"},
                                        {"Fit width", u"Anpassa till bredden"},
                                        {"Fit page", u"Anpassa till sidan"},
                                        {"Zoom in", u"Zooma in"},
                                        {"Zoom out", u"Zooma ut"},
                                        {"Show single page", u"Visa en sida"},
                                        {"Show facing pages", u"Visa uppslag"},
                                        {"Show overview of all pages", u"Visa alla sidor"},
                                        {"Print", u"Skriv ut"},
                                        {"Page setup", u"Utskriftsformat"},
                                        {"Page Setup", u"Utskriftsformat"},
                                    });
        return h;
    }();
    return t;
}

} // namespace

namespace {

// The style names that font files give themselves, word by word.
const QHash<QString, QString> &Stilord() {
    // Keys must be lower case and a single word, because SvenskStil splits at blanks and lowers
    // each word before looking it up. No Swedish value may be a key that leads on to another word:
    // the style box translates its own output again, and a chain such as fet to bold and back to
    // fet would never settle. "normal" is a key but leads to itself.
    static const QHash<QString, QString> h = {
        {QStringLiteral("regular"), QStringLiteral("normal")},
        {QStringLiteral("normal"), QStringLiteral("normal")},
        {QStringLiteral("roman"), QStringLiteral("normal")},
        {QStringLiteral("book"), QStringLiteral("normal")},
        {QStringLiteral("bold"), QStringLiteral("fet")},
        {QStringLiteral("italic"), QStringLiteral("kursiv")},
        {QStringLiteral("oblique"), QStringLiteral("lutande")},
        {QStringLiteral("light"), QStringLiteral("tunn")},
        {QStringLiteral("thin"), QStringLiteral("hårfin")},
        {QStringLiteral("medium"), QStringLiteral("medelfet")},
        {QStringLiteral("semibold"), QStringLiteral("halvfet")},
        {QStringLiteral("demibold"), QStringLiteral("halvfet")},
        {QStringLiteral("black"), QStringLiteral("svart")},
        {QStringLiteral("heavy"), QStringLiteral("extrafet")},
        {QStringLiteral("extrabold"), QStringLiteral("extrafet")},
        {QStringLiteral("condensed"), QStringLiteral("smal")},
        {QStringLiteral("extralight"), QStringLiteral("extratunn")},
        {QStringLiteral("expanded"), QStringLiteral("bred")},
    };
    return h;
}

// Shows the list's lines through Svensk stil, leaving the lines themselves,
// which the dialog looks the face up by, as they are.
class Stildelegat : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The delegate uses this text both for painting a row and for measuring it, so the row's width
    // suits the Swedish name.
    QString displayText(const QVariant &v, const QLocale &) const override { return SvenskStil(v.toString()); }
};

} // namespace

// Translates the words it knows and keeps the others in place: "Condensed Bold Italic" becomes
// "Smal fet kursiv", and a name with an unknown first word keeps that word in front.
QString SvenskStil(const QString &stil) {
    QStringList ord = stil.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool översatt = false;
    // The reference lets each known word be replaced inside the list, so the order of the words is
    // unchanged.
    for (QString &o : ord) {
        const auto it = Stilord().constFind(o.toLower());
        if (it != Stilord().constEnd()) {
            o = *it;
            översatt = true;
        }
    }
    // With no known word the name goes back untouched, with its own blanks and capitals. This also
    // catches an empty name, or one of blanks only; past this point there is at least one word, so
    // reading the first character below is within range.
    if (!översatt)
        return stil;
    // Several English words share one Swedish word: "Book Regular" gives "normal normal", which is
    // cut to one "normal".
    ord.removeDuplicates();
    QString ut = ord.join(QLatin1Char(' '));
    // The table's words are lower case, so only the start of the whole name is raised: "fet
    // kursiv" becomes "Fet kursiv".
    ut[0] = ut.at(0).toUpper();
    return ut;
}

// Reaches into the widgets of a finished font dialog, since the dialog has no call for its style
// list. If the label or its list is not found, the dialog is left as it is. Call it once for each
// dialog; another call would connect the box a second time.
void SvenskaTypsnittsstilar(QFontDialog &dialog) {
    // The style list is the buddy of the label "Font style"; the read-only
    // box above it shows the chosen line.
    const QString etikett = QCoreApplication::translate("QFontDialog", "Font st&yle");
    // Stays null both when no label matches and when the label's buddy is not an item view.
    QAbstractItemView *lista = nullptr;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        if (l->text() == etikett)
            lista = qobject_cast<QAbstractItemView *>(l->buddy());
    if (!lista)
        return;
    // The view does not take ownership of a delegate, so the list is also made its parent and
    // deletes it.
    lista->setItemDelegate(new Stildelegat(lista));
    // The style box is known by passing its focus on to the style list; other line edits in the
    // dialog are not touched.
    for (QLineEdit *ruta : dialog.findChildren<QLineEdit *>())
        if (ruta->focusProxy() == lista) {
            auto visa = [ruta] {
                const QString svensk = SvenskStil(ruta->text());
                // setText sends textChanged, which runs this function again inside itself. The
                // second time the text is already Swedish and equal to its translation, so the
                // comparison ends the round: "Bold" is set to "Fet", and "Fet" is left alone.
                if (svensk != ruta->text())
                    ruta->setText(svensk);
            };
            // The box is also the context object, so the connection goes away with it and the
            // captured pointer is not used after its deletion.
            QObject::connect(ruta, &QLineEdit::textChanged, ruta, visa);
            // The dialog may have filled the box before the connection was made, and no signal
            // will come for that text.
            visa();
        }
}

// The disambiguation and the plural number are ignored: one context and source text has one
// Swedish text, whatever the count.
QString SvenskaQtTexter::translate(const char *context, const char *sourceText, const char *, int) const {
    if (!context || !sourceText)
        return {};
    // A missing key gives a null string, which Qt takes as no answer, and it goes on to the next
    // translator. Returning the English text instead would hide the catalogue. Texts from the
    // program's own contexts pass by in the same way.
    return Texter().value({QByteArray(context), QByteArray(sourceText)});
}

// Needs the application object, which owns both translators and keeps them for as long as it
// lives. Run it before the first dialog is built, so that the texts are fetched in Swedish from
// the start.
void InstalleraSvenska() {
    // Debian ships the Swedish catalogue as "qt_sv"; newer Qt names it "qtbase_sv".
    auto *qtSvenska = new QTranslator(QCoreApplication::instance());
    const QString katalog = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The language is fixed, so the desktop's own language setting does not affect which catalogue
    // is chosen.
    const QLocale svenska(QLocale::Swedish, QLocale::Sweden);
    // The first catalogue that loads ends the search, so "qt" is tried only when "qtbase" fails.
    // Without either, this translator is not installed, but the table below still is.
    if (qtSvenska->load(svenska, QStringLiteral("qtbase"), QStringLiteral("_"), katalog) ||
        qtSvenska->load(svenska, QStringLiteral("qt"), QStringLiteral("_"), katalog))
        QCoreApplication::installTranslator(qtSvenska);
    // Qt asks the translator installed last first. The table must therefore come after the
    // catalogue, so that its wording wins where both have a text.
    QCoreApplication::installTranslator(new SvenskaQtTexter(QCoreApplication::instance()));
}
