/*
 * Shows the help as three tabs of read-only text in a modal dialog. Each text is put together from
 * two parts picked by the same index: Grundtexten gives the first part and Tillägget the sections
 * after it, both built by rader with CR LF line ends. The constructor makes one text box per tab
 * and lays them over the strip's empty pages, and Tabstrip_Click shows the box of the chosen tab.
 * The tab order, the cases of the two text functions and the array Hjälptext share one numbering,
 * so a new tab needs a change in all of them.
 */
#include "help/hjalpform.h"

#include "platform/kontroller.h"
#include "platform/typsnitt.h"
#include "register/texter.h"
#include "register/twips.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The tab strip's captions with a narrower margin than the style's own, so
// that all three fit the strip's width whole, without scroll buttons.
class SmalaFlikar : public QProxyStyle {
public:
    // This metric is added to the width of each caption, so at 10 the three tabs take 30 pixels
    // beyond their texts as far as the metric goes.
    int pixelMetric(PixelMetric m, const QStyleOption *o = nullptr, const QWidget *w = nullptr) const override {
        if (m == PM_TabBarTabHSpace)
            return 10;
        // All other measures come from the application's style, since the proxy was given no style
        // of its own to wrap.
        return QProxyStyle::pixelMetric(m, o, w);
    }
};

// Ends every line with CR LF, the last one too, so two results can be joined without a separator.
// An empty string in the list becomes a blank line: "" and "A" give "\r\nA\r\n".
QString rader(const QStringList &r) {
    QString ut;
    for (const QString &rad : r)
        ut += rad + QStringLiteral("\r\n");
    return ut;
}

} // namespace

// What the program does beyond the three texts above, each added after the
// text of its tab under a heading of its own: the sync, undo, the filter, the
// recent registers, the prints of many records, duplicates, birthdays and
// calling after the program's page, the vCard and CSV import after the
// import, the export after the HTML page. The menu items are named as the
// menus name them.
QString Tillägget(int index) {
    switch (index) {
    case 0:
        // The empty string first makes the blank line that parts this from the text before it, and
        // the later ones part the sections. Each QStringLiteral is one paragraph, however many
        // quoted pieces it is written in, and the box wraps it. The menu names, the shortcuts and
        // numbers such as the eight recent registers and the 30 days are plain text here: nothing
        // updates them when the program changes.
        return rader({
            QString(),
            QStringLiteral("Synkronisering"),
            QStringLiteral("Med \"Synkronisera\" (Ctrl+Y) i menyn Arkiv håller Vikanto7 registret och en adressbok på "
                           "en CardDAV-server (till exempel Nextcloud, Radicale eller Fastmail) lika. Första gången "
                           "frågar programmet efter serverns adress, ditt användarnamn och lösenord och vilken "
                           "adressbok registret ska kopplas till. Kopplingen ändrar eller tar du bort under "
                           "\"Arkiv > Synkroniseringsinställningar...\"."),
            QStringLiteral("Kopplingen hör till registrets fil, så ett namnlöst register sparas först. Varje "
                           "synkronisering hämtar det som ändrats på servern och skickar det som ändrats i registret, "
                           "och registret sparas efteråt. Har en kontakt ändrats både här och på servern finns båda "
                           "versionerna kvar, så att du själv kan ta bort den du inte vill ha. Har servern tagit bort "
                           "många kontakter frågar programmet först om de ska tas bort här också."),
            QStringLiteral(
                "Lösenordet sparas i skrivbordets lösenordsförvaring (till exempel GNOME-nyckelring eller "
                "KWallet). Går det inte frågar programmet efter lösenordet vid varje synkronisering. "
                "\"Avbryt\" avbryter en synkronisering som pågår; det som hann bli klart är sparat och nästa "
                "synkronisering fortsätter därifrån."),
            QString(),
            QStringLiteral("Ångra och gör om"),
            QStringLiteral("Varje ändring av registret kan ångras med \"Ångra\" (Ctrl+Z) i menyn Register och göras "
                           "om med \"Gör om\" (Ctrl+Shift+Z): en ny post, en ändring, en borttagning, en import och en "
                           "synkronisering. Menyn säger vilket steg som ångras. Stegen finns kvar tills du stänger "
                           "registret (med ett nytt register, ett annat register eller när programmet avslutas), "
                           "också efter att du har sparat."),
            QString(),
            QStringLiteral("Filtrera listan"),
            QStringLiteral("Rutan ovanför listan (Ctrl+L) visar bara de poster som innehåller alla ord du skriver, i "
                           "namn, telefonnummer, adresser, e-mail och hemsida. Ett telefonnummer hittas hur det än är "
                           "skrivet, med eller utan mellanslag, bindestreck och +46. Esc tömmer rutan. Statusraden "
                           "visar hur många poster som syns av alla. Spara, export och synkronisering tar alltid med "
                           "alla poster."),
            QString(),
            QStringLiteral("Senaste registren"),
            QStringLiteral("\"Arkiv > Senaste registren\" visar de åtta register du senast öppnade eller sparade, det "
                           "senaste först. Välj ett för att öppna det; ett register som inte längre finns är grått. "
                           "\"Töm listan\" tömmer listan."),
            QString(),
            QStringLiteral("Skriva ut många poster"),
            QStringLiteral(
                "\"Skriv ut lista...\", \"Skriv ut etiketter...\" och \"Skriv ut kuvert...\" i menyn "
                "Arkiv och \"Brev till flera...\" i menyn Register skriver ut alla poster, de som syns "
                "eller de markerade. Varje fönster kan förhandsgranska, skriva ut på en skrivare eller spara "
                "som PDF; statusraden säger var PDF-filen sparades."),
            QStringLiteral("Listan har de kolumner du kryssar i, var och en så bred som innehållet behöver: "
                           "telefonnummer och e-mailadresser delas aldrig, långa namn och adresser bryts mellan orden. "
                           "Etiketterna finns för fyra vanliga A4-ark eller med egna mått, och kan börja på ett "
                           "påbörjat ark. På kuvert C4, C5, C6, C5/6 och DL står mottagaren där PostNord vill ha "
                           "adressen, under frimärket och ovanför zonen för sorteringskoden, och avsändaren uppe till "
                           "vänster."),
            QStringLiteral("\"Brev till flera...\" skriver samma brev till varje post med en adress, på en sida var: "
                           "brevmallen ifylld för mottagaren, med din text efter hälsningsfrasen. Poster utan "
                           "postadress tas inte med, och programmet säger vilka det var. Avsändaren sparas till nästa "
                           "gång."),
            QString(),
            QStringLiteral("Hitta dubbletter"),
            QStringLiteral(
                "\"Hitta dubbletter...\" i menyn Register visar grupper av poster som kan vara samma person: "
                "under \"Säkra\" de som har samma namn och mer gemensamt, under \"Möjliga\" de som bara "
                "liknar varandra. \"Slå ihop...\" visar posterna sida vid sida, och du väljer vad som ska "
                "behållas; det du inte väljer sparas som rader i anteckningarna. Inget slås ihop utan att du "
                "ber om det, och en sammanslagning kan ångras."),
            QString(),
            QStringLiteral("Födelsedagar"),
            QStringLiteral("\"Födelsedagar...\" i menyn Register visar vilka som fyller år de närmaste 30 dagarna, "
                           "från personnumret eller en rad \"Födelsedag: ...\" i anteckningarna. \"Antal dagar\" "
                           "ändrar hur långt fram listan ser. \"Exportera till kalender...\" skriver alla "
                           "födelsedagar till en kalenderfil (.ics) som kalenderprogram kan läsa."),
            QString(),
            QStringLiteral("Ring upp"),
            QStringLiteral("\"Ring upp\" i menyn Register lämnar postens telefonnummer till skrivbordet, så att ett "
                           "telefoniprogram eller en ansluten telefon kan ringa det. Har posten flera nummer får du "
                           "välja vilket."),
        });
    case 1:
        // Shown after the older import text of the same tab, which describes registers only; this
        // part adds vCard and CSV. The pieces "till " and "exempel" belong to one literal, so no
        // line break comes between them.
        return rader({
            QString(),
            QStringLiteral("Kontakter från andra program"),
            QStringLiteral("\"Importera kontakter...\" i menyn Arkiv öppnar samma fönster, men där visar \"Öppna...\" "
                           "alla kontaktfiler på en gång. Förutom register från Vikanto7 kan du öppna vCard-filer "
                           "(.vcf, .vcard) som telefoner, e-mailprogram och webbadressböcker skriver dem, och "
                           "kommaseparerade filer (.csv) med en rubrikrad, till exempel från Outlook, Gmail eller "
                           "Thunderbird."),
            QStringLiteral("Varje kontakt visas i listan och importeras precis som en post ur ett register. Det som "
                           "inte har något eget fält, till exempel en andra e-mailadress, fler telefonnummer, "
                           "organisation eller födelsedag, skrivs som korta rader i Anteckning 2 och sedan i "
                           "Anteckning 1, till "
                           "exempel \"E-mail 2: ...\". Får något ändå inte plats säger programmet det och nämner "
                           "posterna. Bokstäver som registret inte kan lagra blir närmaste bokstav som det kan lagra, "
                           "eller \"?\"."),
            QStringLiteral("Spara registret efteråt för att behålla det du importerat."),
        });
    case 2:
        // The count of 17 fields in the last paragraph is written out by hand, so it has to be
        // kept in step with the fields of a record.
        return rader({
            QString(),
            QStringLiteral("Exportera kontakter"),
            QStringLiteral(
                "\"Exportera...\" (Ctrl+E) i menyn Arkiv skriver alla poster i registret, i listans ordning, "
                "till en vCard-fil (.vcf) eller en kommaseparerad fil (.csv). En vCard-fil läser telefoner, "
                "e-mailprogram och andra adressböcker; den kommaseparerade filen har fältens namn som "
                "rubrikrad och öppnas direkt i ett kalkylprogram. Välj format i filvalets lista över "
                "filtyper, eller skriv ett namn som slutar på .vcf eller .csv."),
            QStringLiteral("Importeras filen igen får du tillbaka varje post med samma 17 fält."),
        });
    default:
        // An index outside 0 to 2 gives an empty text, as in Grundtexten, so Hjälptexten(3) is
        // empty and not an error.
        return {};
    }
}

// No separator is needed: the first part ends with CR LF and the second starts with an empty line,
// which together leave one blank line between them.
QString Hjälptexten(int index) { return Grundtexten(index) + Tillägget(index); }

QString Grundtexten(int index) {
    switch (index) {
    case 0:
        // The maker's line and address are the constants the About box shows too, so both places
        // follow a change in Texter.
        return rader({
            QStringLiteral("Vikanto7"),
            Texter::Upphovsrad,
            QStringLiteral("Box 1"),
            QStringLiteral("100 00 Exempelstad"),
            QStringLiteral("E-mail: ") + Texter::Upphovsadress,
            QStringLiteral("Har du frågor, problem, hittat nån bugg eller ett förslag på hur programmet skulle kunna "
                           "förbättras, Hör gärna av dig!"),
        });
    case 1:
        // Here the lines are broken by hand: each string is a line of its own and a sentence runs
        // over several of them. The box does not join them again, so a changed word may call for
        // moving the breaks by hand.
        return rader({
            QStringLiteral("Genom att välja \"Importera post...\" kan du "),
            QStringLiteral("importera poster från andra register skapade med "),
            QStringLiteral("Vikanto7. Bara öppna det register du vill "),
            QStringLiteral("importera från så dyker alla tillgängliga poster upp "),
            QStringLiteral("i listan. Sedan kan du välja vilka poster som du vill "),
            QStringLiteral("lägga till i ditt register genom att antingen "),
            QStringLiteral("dubbelklicka på önskad post, eller markera en post "),
            QStringLiteral("och sen trycka på \"Importera\" knappen bredvid "),
            QStringLiteral("listan. Möjligheten finns också att importera hela "),
            QStringLiteral("registret, bara tryck på knappen \"Importera alla\"."),
        });
    case 2:
        // The first five strings are lines broken by hand, the last is a whole paragraph that the
        // box wraps.
        return rader({
            QStringLiteral("Genom att välja alternativet \"Skapa "),
            QStringLiteral("HTMLdokument...\" kan Vikanto7 skapa en registerfil "),
            QStringLiteral("i HTMLformat som du kan öppna och titta på när som "),
            QStringLiteral("helst, utan att behöva ha Vikanto7 installerat på "),
            QStringLiteral("datorn du använder."),
            QStringLiteral(
                "Du behöver bara välja var filen ska sparas, titel på dokumentet, textstorlek och färger, sen "
                "sköter Vikanto7 resten. Är du duktig på HTMLkodning kan du själv redigera dokumentet senare."),
        });
    default:
        return {};
    }
}

// The frame has a close button and a system menu, so the user can leave by these as well as by Esc
// and the button. Nothing is entered here, so it does not matter which one is used.
Hjälpform::Hjälpform(const QIcon &ikon, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Hjälpform"));
    setWindowTitle(QStringLiteral("Hjälp"));
    setWindowIcon(ikon);
    // A fixed size goes with the fixed positions below: no layout would move the children if the
    // window grew.
    setFixedSize(tw(4335), tw(3600));
    setModal(true);
    setFont(Dialogtypsnitt());

    Tabstrip = new QTabWidget(this);
    Tabstrip->setObjectName(QStringLiteral("Tabstrip"));
    placera(Tabstrip, 120, 120, 4095, 2895);
    // Without scroll buttons, and with no dots for cut captions, the texts have to fit the strip
    // as they are. A longer caption or a fourth tab must be checked against its width.
    Tabstrip->setUsesScrollButtons(false);
    Tabstrip->setElideMode(Qt::ElideNone);
    auto *stil = new SmalaFlikar;
    stil->setParent(this); // made after the strip, so deleted after it
    // Set on the tab bar alone, so the rest of the dialog keeps its style. setStyle does not take
    // ownership, which is why the dialog was made the style's parent.
    Tabstrip->tabBar()->setStyle(stil);
    // The pages stay empty: the text boxes lie over the page area, one shown at a time.
    for (const QString &rubrik :
         {QStringLiteral("Vikanto7"), QStringLiteral("Importera poster"), QStringLiteral("Skapa HTMLdokument")})
        Tabstrip->addTab(new QWidget, rubrik);

    // The count must agree with the tabs added above, whose captions are read in the loop, and
    // with the size of Hjälptext.
    for (int i = 0; i < 3; ++i) {
        // A child of the dialog, not of a tab page, and made after the strip, so it is stacked on
        // top of it. That is also why the tab widget cannot hide it and Tabstrip_Click has to.
        auto *t = new QPlainTextEdit(this);
        t->setObjectName(QStringLiteral("Hjälptext(%1)").arg(i));
        // Each text is named by its tab.
        t->setAccessibleName(Tabstrip->tabText(i));
        t->setAccessibleDescription(QStringLiteral("Hjälptext"));
        // Inside the strip, which spans 120 to 4215 across and 120 to 3015 down: this box spans
        // 240 to 4095 and 480 to 2895. That leaves 120 at the sides and below, and 360 above for
        // the captions.
        placera(t, 240, 480, 3855, 2415);
        t->setReadOnly(true);
        // Shown even for a short text, so the wrapping width is the same on all three tabs.
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lines wrap at the width of the box, so nothing is lost by having no horizontal scroll
        // bar.
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The box shows its CR LF line ends as its own line breaks.
        t->setPlainText(Hjälptexten(i).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The first tab added becomes the current one, so its box is the one to start with.
        // Tabstrip_Click has not run yet and cannot set this.
        t->setVisible(i == 0);
        Hjälptext[size_t(i)] = t;
    }

    Stäng = knapp(this, QStringLiteral("Stäng"), QStringLiteral("&Stäng"), 3000, 3120, 1095);
    // Esc rejects the dialog, as this button does.
    connect(Stäng, &QPushButton::clicked, this, &QDialog::reject);
    // Connected last: adding the first tab already sends currentChanged, and the slot would then
    // walk through Hjälptext before the boxes exist.
    connect(Tabstrip, &QTabWidget::currentChanged, this, [this] { Tabstrip_Click(); });
}

// Hides all boxes and then shows one, without remembering which was shown before, so it can be run
// again at no harm.
void Hjälpform::Tabstrip_Click() {
    for (QPlainTextEdit *t : Hjälptext)
        t->hide();
    const int vald = Tabstrip->currentIndex();
    // currentIndex is -1 when no tab is current, and the sign is tested before the cast, which
    // would turn -1 into a huge index. In that case no box is shown.
    if (vald >= 0 && vald < int(Hjälptext.size()))
        Hjälptext[size_t(vald)]->show();
}

void Hjälpform::showEvent(QShowEvent *e) {
    // Comes before the base class, which places a dialog by its owner unless it has been moved
    // already.
    centrera(this, this);
    QDialog::showEvent(e);
}

void VisaHjälp(const QIcon &ikon, QWidget *ägare) {
    // Made anew for each call, so the help opens on the first tab every time.
    Hjälpform hjälp(ikon, ägare);
    // Blocks until the dialog is closed. The result is not used, since closing the help decides
    // nothing.
    hjälp.exec();
}
