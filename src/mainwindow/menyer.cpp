/*
 * Builds the main window's menus, their shortcuts and pictures, and the toolbar from one static
 * table, and keeps the menu of recently opened registers. byggMenyer walks the table in order,
 * makes an action or a separator of each row, and notes in m_knappåtgärder which action belongs to
 * which toolbar key. byggVerktygsfält reads the same table for the rows with a toolbar place, and
 * a button click goes by its key to the menu action, so both ways end in the row's command. The
 * recent list is read from the settings on first need, and its menu is rebuilt from it. Menus must
 * be built before a toolbar key is run or a register is remembered, since both use what byggMenyer
 * creates.
 */
#include "mainwindow/interface.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"
#include "dela/massutskick.h"
#include "dela/qrkod.h"
#include "dela/urklipp.h"
#include "dubbletter/dubbletter.h"
#include "editing/redigering.h"
#include "fodelsedagar/fodelsedagar.h"
#include "help/about.h"
#include "help/hjalpform.h"
#include "html/skapahtml.h"
#include "import/importera.h"
#include "kontakter/exportera.h"
#include "letters/brevmall.h"
#include "mainwindow/ikoner.h"
#include "register/twips.h"
#include "search/sok.h"
#include "settings/installningar.h"
#include "settings/senaste.h"
#include "synkfonster/synkfonster.h"
#include "utskrift/utskriftsdialog.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QUndoStack>

// One row of the table that builds the menus, their shortcuts and pictures,
// and the toolbar.
struct Interface::Menypunkt {
    // The values index both rubriker and menyer in byggMenyer, so the order here and the order
    // there must agree: Uppgift is 4 and picks rubriker[4], "MnuUppgift". A new menu needs an
    // entry in both, at the same position.
    enum Meny { Arkiv, Register, Visa, Hjälp, Uppgift, Lista };
    // The program's own picture decides whether there is an icon at all: bild() gives none when
    // eget is null, even with a theme name set. The reverse is allowed, as in the MnuImportera
    // row, which has no theme name.
    struct Bild {
        const char16_t *tema = nullptr; // the desktop theme's icon, if it has one
        const char16_t *eget = nullptr; // the program's own picture
    };
    // A button needs both a place and a key. The place puts it on the toolbar, and the key lets
    // the click find the menu action; with the place alone the button would show but run nothing.
    struct Knapp {
        // The button's place on the toolbar, 0 for none; where the places
        // jump, a separator stands between the buttons.
        int plats = 0;
        // Must be unique in the table, since a later row with the same key would replace the
        // earlier one in m_knappåtgärder.
        const char16_t *nyckel = nullptr;
        // Serves as both the button's text and its tooltip.
        const char16_t *tips = nullptr;
        // Separate from the menu item's picture: MnuÄndra has a button picture but none in the
        // menu.
        Bild bild;
    };

    // Which menu the row goes into; within that menu the rows keep the table's order.
    Meny meny;
    // The item's object name. A row without a command is a separator of that name.
    const char16_t *namn;
    // Null in separator rows, where it is not read.
    const char16_t *text = nullptr;
    // Qt::Key_unknown stands for no shortcut, and byggMenyer then sets none.
    QKeyCombination kort = QKeyCombination(Qt::Key_unknown);
    Bild bild;
    Knapp knapp;
    // A plain function pointer, so the lambdas in the table can't capture anything and reach all
    // they need through the Interface they are given. Null is what marks a separator.
    void (*kommando)(Interface &) = nullptr;
    // A second shortcut beside the first, which is the one the menu shows.
    QKeyCombination extra = QKeyCombination(Qt::Key_unknown);
};

// Every command of the main window, in the order of the menus. A new command
// is one row here; its window's function gets only what that window needs.
const std::vector<Interface::Menypunkt> &Interface::menytabell() {
    using M = Menypunkt;
    // Leaves everything but menu and name empty; the null command makes byggMenyer add a
    // separator. The name still matters, as "MnuArkivStreck" is looked up later to place the
    // recent menu.
    const auto streck = [](M::Meny meny, const char16_t *namn) {
        return M{meny, namn, nullptr, QKeyCombination(Qt::Key_unknown), {}, {}, nullptr};
    };
    // clang-format off
    static const std::vector<M> tabell = {
        {M::Arkiv, u"MnuNytt", u"&Nytt register", Qt::CTRL | Qt::Key_N, {u"document-new", u"IkonNytt"},
         {1, u"NYTT", u"Nytt register", {u"document-new", u"NYTT"}}, [](Interface &h) { h.MnuNytt_Click(); }},
        {M::Arkiv, u"MnuÖppna", u"&Öppna...", Qt::CTRL | Qt::Key_O, {u"document-open", u"IkonOppna"},
         {2, u"ÖPPNA", u"Öppna register", {u"document-open", u"OPPNA"}}, [](Interface &h) { h.MnuÖppna_Click(); }},
        {M::Arkiv, u"MnuSpara", u"&Spara", Qt::CTRL | Qt::Key_S, {u"document-save", u"IkonSpara"},
         {3, u"SPARA", u"Spara", {u"document-save", u"SPARA"}}, [](Interface &h) { h.MnuSpara_Click(); }},
        {M::Arkiv, u"MnuSparasom", u"S&para som...", Qt::CTRL | Qt::Key_F1, {}, {},
         [](Interface &h) { h.MnuSparasom_Click(); }},
        {M::Arkiv, u"MnuImporteraKontakter", u"&Importera kontakter...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { ImporteraKontakter(h.p, h.v, &h); }},
        {M::Arkiv, u"MnuExportera", u"E&xportera...", Qt::CTRL | Qt::Key_E, {}, {},
         [](Interface &h) {
             // Every record, hidden by the filter or not, unless only the selected ones are wanted.
             const auto platser = Export::platserAttExportera(h.p, &h, h);
             // No value means there is nothing to go on with, so the command ends before any cards
             // are made.
             if (!platser)
                 return;
             // A record paired with a card of the sync keeps that card's UID, one
             // imported from a card the card's own.
             const QHash<PostId, QString> kända = h.v.kändaUid();
             // A record without a known UID gets an empty string here, because QHash::value
             // returns a default-made QString for a missing id.
             const Export::Kontakter k = Export::kontakterFör(h.v.PostLista, *platser,
                                                              [&kända](PostId id) { return kända.value(id); });
             // The text goes to the status bar for 8 seconds. Without a value, whatever the status
             // bar shows is left alone.
             if (const auto text = Export::exporteraPoster(h.p, &h, k.poster, k.uid))
                 h.StatusBar->showMessage(*text, 8000);
         }},
        {M::Arkiv, u"MnuSynkronisera", u"S&ynkronisera", Qt::CTRL | Qt::Key_Y, {}, {},
         [](Interface &h) { Synkronisera(h.p, h.v, h.synkvärd(), &h); }},
        {M::Arkiv, u"MnuSynkInstallning", u"Synkroniseringsins&tällningar...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { SynkInställningar(h.p, h.v, h.synkvärd(), &h); }},
        streck(M::Arkiv, u"MnuUtskriftStreck"),
        {M::Arkiv, u"MnuSkrivUtLista", u"Skriv ut &lista...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { SkrivUtLista(h.p, h.v, h, &h); }},
        {M::Arkiv, u"MnuSkrivUtEtiketter", u"Skriv ut &etiketter...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { SkrivUtEtiketter(h.p, h.v, h, &h); }},
        {M::Arkiv, u"MnuSkrivUtKuvert", u"Skriv ut &kuvert...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { SkrivUtKuvert(h.p, h.v, h, &h); }},
        streck(M::Arkiv, u"MnuArkivStreck"),
        {M::Arkiv, u"MnuAvsluta", u"&Avsluta", Qt::CTRL | Qt::Key_Q, {u"application-exit", u"IkonAvsluta"}, {},
         [](Interface &h) { h.MnuAvsluta_Click(); }},

        {M::Register, u"MnuÅngra", u"&Ångra", Qt::CTRL | Qt::Key_Z, {}, {},
         [](Interface &h) { h.ångraSteg(true); }},
        {M::Register, u"MnuGörOm", u"&Gör om", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, {}, {},
         [](Interface &h) { h.ångraSteg(false); }},
        streck(M::Register, u"MnuÅngraStreck"),
        {M::Register, u"MnuAdd", u"&Ny post...", Qt::CTRL | Qt::Key_A, {u"contact-new", u"IkonNypost"},
         {5, u"NYPOST", u"Ny post", {u"contact-new", u"NYPOST"}}, [](Interface &h) { LäggTillPost(h.p, h.v, &h); }},
        {M::Register, u"MnuÄndra", u"&Redigera post...", Qt::CTRL | Qt::Key_R, {},
         {6, u"REDIGERA", u"Redigera", {u"document-properties", u"REDIGERA"}},
         [](Interface &h) { ÄndraValdPost(h.p, h.v, h, &h); }},
        {M::Register, u"MnuTabort", u"&Ta bort post", Qt::CTRL | Qt::Key_T, {u"edit-delete", u"IkonTabort"},
         {7, u"TABORT", u"Ta bort", {u"edit-delete", u"TABORT"}},
         [](Interface &h) { TaBortValdPost(h.p, h.v, h, &h); }},
        {M::Register, u"MnuSök", u"&Sök...", Qt::CTRL | Qt::Key_F, {}, {8, u"SÖK", u"Sök", {u"edit-find", u"SOK"}},
         [](Interface &h) { SökPoster(h.p, h.v, &h); }},
        {M::Register, u"MnuFödelsedagar", u"&Födelsedagar...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { VisaFödelsedagar(h.p, h.v, h, &h); }},
        {M::Register, u"MnuSkrivut", u"S&kriv ut post", Qt::CTRL | Qt::Key_F2, {},
         {9, u"SKRIVUT", u"Skriv ut vald post", {u"document-print", u"SKRIVUT"}},
         [](Interface &h) { SkrivUtValdPost(h.p, h.v, h, &h); }, Qt::CTRL | Qt::Key_P},
        streck(M::Register, u"MnuRegisterStreck"),
        {M::Register, u"MnuVisaHemsida", u"&Visa hemsida...", Qt::CTRL | Qt::Key_V, {},
         {12, u"HEMSIDA", u"Visa hemsida", {u"applications-internet", u"HEMSIDA"}},
         [](Interface &h) { VisaHemsidaFörVald(h.p, h.v, h, &h); }},
        {M::Register, u"MnuSkickaEmail", u"&Skicka e-mail...", Qt::CTRL | Qt::Key_M, {u"mail-message-new", u"IkonMail"},
         {11, u"EMAIL", u"Skicka e-mail", {u"mail-message-new", u"EMAIL"}},
         [](Interface &h) { SkickaEmailTillVald(h.p, h.v, h, &h); }},
        {M::Register, u"MnuSkickaEmailMarkerade", u"Skicka &e-mail till markerade...",
         QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) {
             // Only a returned text touches the status bar; the two clipboard commands below
             // follow the same pattern.
             if (const auto text = SkickaEmailTillMarkerade(h.p, h.v, h, &h))
                 h.StatusBar->showMessage(*text, 8000);
         }},
        {M::Register, u"MnuRingUpp", u"Ring &upp", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { RingUppVald(h.p, h.v, h, &h); }},
        {M::Register, u"MnuBrevmall", u"&Brevmall...", Qt::CTRL | Qt::Key_B, {}, {},
         [](Interface &h) { BrevTillVald(h.p, h.v, h, &h); }},
        {M::Register, u"MnuBrevTillFlera", u"Brev till f&lera...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { BrevTillFlera(h.p, h.v, h, &h); }},
        // Handing records to other programs; Ctrl+V stays "Visa hemsida".
        streck(M::Register, u"MnuDelaStreck"),
        {M::Register, u"MnuVisaQrKod", u"Visa &QR-kod...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { VisaQrKod(h.p, h.v, h, &h); }},
        {M::Register, u"MnuKopieraVcard", u"Ko&piera som vCard", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) {
             if (const auto text = KopieraSomVcard(h.p, h.v, h, &h))
                 h.StatusBar->showMessage(*text, 8000);
         }},
        {M::Register, u"MnuKlistraIn", u"Klistra in k&ontakter", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) {
             if (const auto text = KlistraInKontakter(h.p, h.v, &h))
                 h.StatusBar->showMessage(*text, 8000);
         }},
        streck(M::Register, u"MnuRegisterStreck3"),
        {M::Register, u"MnuSkapaHTML", u"&Skapa HTML-dokument...", Qt::CTRL | Qt::Key_H, {}, {},
         [](Interface &h) { SkapaHTMLDokument(h.p, h.v, h, &h); }},
        streck(M::Register, u"MnuRegisterStreck2"),
        {M::Register, u"MnuImportera", u"&Importera post...", Qt::CTRL | Qt::Key_I, {nullptr, u"IkonImportera"}, {},
         [](Interface &h) { ImporteraPoster(h.p, h.v, &h); }},
        {M::Register, u"MnuDubbletter", u"Hitta &dubbletter...", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { HittaDubbletter(h.p, h.v, &h, SynkSammanslagning); }},

        {M::Visa, u"MnuInställningar", u"&Inställningar...", QKeyCombination(Qt::Key_F1),
         {u"preferences-system", u"IkonInstallningar"}, {},
         [](Interface &h) { VisaInställningar(h.p, h.v, [&h] { h.tillämpaUtseende(); }, &h); }},

        {M::Hjälp, u"MnuHjälpavsnitt", u"H&jälpavsnitt...", QKeyCombination(Qt::Key_unknown),
         {u"help-contents", u"IkonHjalp"}, {}, [](Interface &h) { VisaHjälp(h.windowIcon(), &h); }},
        streck(M::Hjälp, u"MnuHjälpStreck"),
        {M::Hjälp, u"MnuOm", u"&Om programmet...", QKeyCombination(Qt::Key_unknown), {u"help-about", u"IkonOm"}, {},
         [](Interface &h) { VisaOm(h.p, h.windowIcon(), &h); }},

        // "Uppgift" never shows in the menu bar; it is the detail pane's pop-up menu.
        {M::Uppgift, u"MnuRensa", u"&Rensa listan", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { h.MnuRensa_Click(); }},
        // The pane's text can be copied from its menu too.
        streck(M::Uppgift, u"MnuUppgiftStreck"),
        {M::Uppgift, u"MnuKopiera", u"&Kopiera", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { h.TextRight->copy(); }},
        {M::Uppgift, u"MnuMarkeraAllt", u"&Markera allt", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { h.TextRight->selectAll(); }},

        // "Lista" never shows in the menu bar: its items follow the "Register"
        // menu when it pops up over the list.
        {M::Lista, u"MnuMarkeraAlla", u"&Markera alla", QKeyCombination(Qt::Key_unknown), {}, {},
         [](Interface &h) { h.Lista->selectAll(); }},
    };
    // clang-format on
    return tabell;
}

namespace {

// Null becomes a null QString, so the table's optional texts can be passed without a test at each
// call.
QString text(const char16_t *t) { return t ? QString::fromUtf16(t) : QString(); }

// The icon for a menu item or button, or a null QIcon when the row names no picture of the
// program's own. Callers can test isNull() to tell the two apart.
QIcon bild(const char16_t *tema, const char16_t *eget) {
    if (!eget)
        return QIcon();
    return Ikon(text(tema), text(eget));
}

} // namespace

// Works in a fixed order: the menus, then the table's rows, then the parts that look rows up by
// object name (the recent menu, undo and redo). Those look-ups find nothing before the loop has
// run.
void Interface::byggMenyer() {
    struct Menyrubrik {
        const char16_t *namn, *text;
    };
    // In the order of Menypunkt::Meny, whose values are used as indexes here.
    static const Menyrubrik rubriker[] = {
        {u"MnuArkiv", u"&Arkiv"}, {u"MnuRegister", u"&Register"}, {u"MnuVisa", u"&Visa"},
        {u"MnuHjälp", u"&Hjälp"}, {u"MnuUppgift", u"Uppgift"},    {u"MnuLista", u"Lista"},
    };
    QMenu *menyer[std::size(rubriker)];
    for (size_t i = 0; i < std::size(rubriker); ++i) {
        // The last two are pop-up menus and stay out of the menu bar.
        const bool iMenyraden = i != Menypunkt::Uppgift && i != Menypunkt::Lista;
        // The pop-up menus get the window as parent, so it owns them and findChild reaches their
        // actions as it does those in the menu bar.
        menyer[i] = iMenyraden ? menuBar()->addMenu(text(rubriker[i].text)) : new QMenu(text(rubriker[i].text), this);
        menyer[i]->setObjectName(text(rubriker[i].namn));
    }
    MnuRegister = menyer[Menypunkt::Register];
    MnuUppgift = menyer[Menypunkt::Uppgift];
    MnuLista = menyer[Menypunkt::Lista];

    for (const Menypunkt &m : menytabell()) {
        QMenu *meny = menyer[m.meny];
        // Tested before anything else in the row is used, since a separator has neither text nor
        // shortcut.
        if (!m.kommando) {
            meny->addSeparator()->setObjectName(text(m.namn));
            continue;
        }
        QAction *a = meny->addAction(text(m.text));
        a->setObjectName(text(m.namn));
        // The extra shortcut is read only inside this test, so a row with an extra but no first
        // shortcut would get neither.
        if (m.kort.key() != Qt::Key_unknown) {
            // The order matters, as the menu shows the first one. MnuSkrivut gives Ctrl+F2 and
            // then Ctrl+P: both work, and Ctrl+F2 is shown.
            QList<QKeySequence> kort{QKeySequence(m.kort)};
            if (m.extra.key() != Qt::Key_unknown)
                kort << QKeySequence(m.extra);
            a->setShortcuts(kort);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        const QIcon ikon = bild(m.bild.tema, m.bild.eget);
        if (!ikon.isNull())
            a->setIcon(ikon);
        // Set for each action, because the application or platform may otherwise hide icons in
        // menus.
        a->setIconVisibleInMenu(true);
        // The pointer is copied into the lambda, so the connection does not depend on the loop's
        // variable.
        connect(a, &QAction::triggered, this, [this, kommando = m.kommando] { kommando(*this); });
        // Rows without a key stay out of the hash and can't be run through Toolbar_ButtonClick.
        if (m.knapp.nyckel)
            m_knappåtgärder.insert(text(m.knapp.nyckel), a);
    }
    // The registers opened last, in "Arkiv" before its closing separator and "Avsluta".
    MnuSenaste = new QMenu(Senastetexter::Meny, menyer[Menypunkt::Arkiv]);
    MnuSenaste->setObjectName(QStringLiteral("MnuSenaste"));
    // Inserted before the separator found by name. If that row were renamed, the look-up would
    // give null and the menu would land last, after "Avsluta".
    menyer[Menypunkt::Arkiv]->insertMenu(findChild<QAction *>(QStringLiteral("MnuArkivStreck")), MnuSenaste);
    // Rebuilt at each opening, so that a file removed or put back since the last time is dimmed or
    // enabled correctly.
    connect(MnuSenaste, &QMenu::aboutToShow, this, [this] { byggSenaste(); });

    // Undo and redo are named by their step, and dimmed with the bare word when there is none.
    QUndoStack &historik = Angring::historik(v.PostLista);
    // The update below uses both actions without a null test, so the rows MnuÅngra and MnuGörOm
    // must keep their names.
    QAction *ångra = findChild<QAction *>(QStringLiteral("MnuÅngra"));
    QAction *görOm = findChild<QAction *>(QStringLiteral("MnuGörOm"));
    // Holds the history by reference and the actions as pointers, so each run reads the state of
    // that moment. The same function serves both signals and the first call.
    auto uppdatera = [&historik, ångra, görOm] {
        const auto sätt = [](QAction *a, const QString &ord, bool kan, const QString &steg) {
            a->setEnabled(kan);
            // A name's "&" is shown, not taken as the item's access key.
            a->setText(kan ? ord + QLatin1Char(' ') + QString(steg).replace(QLatin1Char('&'), QStringLiteral("&&"))
                           : ord);
        };
        sätt(ångra, Angringstexter::Ångra, historik.canUndo(), historik.undoText());
        sätt(görOm, Angringstexter::GörOm, historik.canRedo(), historik.redoText());
    };
    connect(&historik, &QUndoStack::indexChanged, this, uppdatera);
    connect(&historik, &QUndoStack::cleanChanged, this, uppdatera);
    // Sets the starting state, as no signal has come yet; it also replaces the texts the table
    // gave the two items.
    uppdatera();

    // Copying is offered while the pane has a selection, selecting all while it has text.
    connect(MnuUppgift, &QMenu::aboutToShow, this, [this] {
        // Items are picked by object name, so the separator and "Rensa listan" pass through
        // unchanged.
        for (QAction *a : MnuUppgift->actions()) {
            if (a->objectName() == u"MnuKopiera")
                a->setEnabled(TextRight->textCursor().hasSelection());
            else if (a->objectName() == u"MnuMarkeraAllt")
                a->setEnabled(!TextRight->document()->isEmpty());
        }
    });
}

// Lays out the buttons by their place numbers, not by the table's order. It needs nothing from
// byggMenyer while building, since the key is looked up only at the click.
void Interface::byggVerktygsfält() {
    Toolbar = new QToolBar(QStringLiteral("Verktygsfält"), this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(16, 16));
    Toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Keeps a right click on the toolbar from bringing up the main window's own menu, where the
    // toolbar could be hidden.
    Toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    // 420 twips high, as every other measure of the window in twips; Qt scales
    // the window's pixels to the screen's resolution.
    Toolbar->setFixedHeight(tw(420));
    addToolBar(Qt::TopToolBarArea, Toolbar);

    // Pointers into the table are enough, as it is static and never changes once built.
    std::vector<const Menypunkt::Knapp *> knappar;
    for (const Menypunkt &m : menytabell())
        if (m.knapp.plats > 0)
            knappar.push_back(&m.knapp);
    // Table order follows the menus and differs from toolbar order: HEMSIDA (12) stands before
    // EMAIL (11) in the table but comes after it here.
    std::sort(knappar.begin(), knappar.end(), [](auto *a, auto *b) { return a->plats < b->plats; });
    int förra = 0;
    for (const Menypunkt::Knapp *k : knappar) {
        // A gap in the numbers gives one separator, whatever its size. From 3 to 5, 5 > 4 adds
        // one; from 5 to 6, 6 > 6 is false. With förra still 0, the first button never gets one
        // before it.
        if (förra > 0 && k->plats > förra + 1)
            Toolbar->addSeparator();
        förra = k->plats;
        const QString nyckel = text(k->nyckel);
        const QString tips = text(k->tips);
        QAction *a = Toolbar->addAction(bild(k->bild.tema, k->bild.eget), tips);
        a->setObjectName(QStringLiteral("Toolbar_") + nyckel);
        a->setToolTip(tips);
        a->setData(nyckel);
        connect(a, &QAction::triggered, this, [this, nyckel] { Toolbar_ButtonClick(nyckel); });
    }
}

// Going through the menu action means that a disabled menu item is not run from the toolbar
// either.
void Interface::Toolbar_ButtonClick(const QString &nyckel) {
    // Keys are compared exactly; the button runs its menu item's command.
    if (QAction *a = m_knappåtgärder.value(nyckel))
        a->trigger();
}

// Both functions hold this window's pointer and may be called only while it lives. The first gives
// true just for Sparad, so a cancelled save and a failed one look the same to the sync; the second
// shows its text for 15 seconds.
Synkvärd Interface::synkvärd() {
    return {[this] { return spara() == Sparning::Sparad; },
            [this](const QString &text) { StatusBar->showMessage(text, 15000); }};
}

QStringList &Interface::senaste() {
    // A flag and not a test for an empty list, so that an empty list also counts as read and the
    // settings are not read again.
    if (!m_senasteLäst) {
        m_senaste = Senaste::läs(p);
        m_senasteLäst = true;
    }
    return m_senaste;
}

void Interface::kommIhåg(const QString &sökväg) {
    // The call to senaste() also fills m_senaste when needed, which the comparison on the next
    // line relies on.
    const QStringList ny = Senaste::med(senaste(), sökväg);
    // An unchanged list, as when the register already stands where it would be put, needs no new
    // menu.
    if (ny == m_senaste)
        return;
    m_senaste = ny;
    // Uses MnuSenaste, so byggMenyer must have run before a register is remembered.
    byggSenaste();
}

void Interface::byggSenaste() {
    // Without this, each rebuild would add the whole list once more below the old items.
    MnuSenaste->clear();
    const QStringList &lista = senaste();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        // A copy of its own for the lambda below, which must keep its path when m_senaste is
        // replaced.
        const QString sökväg = lista[i];
        QString visad = sökväg;
        // Doubled so that the menu shows the sign instead of making an access key of it: "R&D.rgr"
        // is passed as "R&&D.rgr". Only the shown text is changed; the path that is opened stays
        // as it was.
        visad.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number goes in first and the path last, so a "%1" within a path is not taken as a
        // place to fill. The first item starts with "&1", which makes 1 its access key.
        QAction *a = MnuSenaste->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(visad));
        a->setObjectName(QStringLiteral("MnuSenaste%1").arg(i + 1));
        // A folder at the path is dimmed as well, since only a file passes the test.
        a->setEnabled(QFileInfo(sökväg).isFile());
        connect(a, &QAction::triggered, this, [this, sökväg] { öppnaSenaste(sökväg); });
    }
    // With no registers the clearing item stands alone, and dimmed, without a separator above it.
    if (!lista.isEmpty())
        MnuSenaste->addSeparator();
    QAction *töm = MnuSenaste->addAction(Senastetexter::Töm);
    töm->setObjectName(QStringLiteral("MnuTömSenaste"));
    töm->setEnabled(!lista.isEmpty());
    connect(töm, &QAction::triggered, this, [this] {
        m_senaste.clear();
        byggSenaste();
    });
}
