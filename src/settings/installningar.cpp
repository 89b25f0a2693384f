/*
 * Builds and runs the settings dialog: the constructor lays out the controls, connects their
 * handlers and ends by copying the shared Variabler values into them. The colour boxes hold stored
 * colour values, the chosen font waits in a member of the dialog, and the browse buttons change
 * only their path boxes, so nothing in Variabler changes before Ok. Ok copies everything back in
 * one go and then runs the callback that shows it, while Avbryt just rejects. A single common
 * dialog object serves colour, font and file choices, so each handler sets the fields it depends
 * on before showing it.
 */
#include "settings/installningar.h"

#include "platform/kontroller.h"
#include "platform/procedurer.h"
#include "platform/typsnitt.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// Where the desktop's face is wider than the one the layout was drawn for, a
// caption grows to its own size rather than being cut off.
void utanKlippning(QWidget *w) {
    // Each direction takes the larger of the present size and the hint, so a widget can grow but
    // not shrink: 60 by 13 with a hint of 72 by 12 becomes 72 by 13. The hint depends on font and
    // text, so both must be set before the call.
    const QSize behov = w->sizeHint();
    w->resize(std::max(w->width(), behov.width()), std::max(w->height(), behov.height()));
}

QLabel *etikett(QWidget *förälder, const QString &namn, const QString &text) {
    auto *l = new QLabel(text, förälder);
    l->setObjectName(namn);
    return l;
}

// A frame's two colour rows, "Textfärg" and "Bakg.färg": each a caption,
// Label1(första) and the next, and its colour box, named after the frame.
void färgrader(QGroupBox *ram, QLabel **etiketter, int första, int rutaVänster, const QString &slut,
               const QString &rutans, Färgruta *&text, Färgruta *&bakgrund) {
    struct Rad {
        const char16_t *etikett, *namn, *tillgängligt;
        int topp, etikettBredd;
        // A reference to the caller's pointer: assigning r.ruta in the loop sets the dialog's own
        // member, although the rows themselves are const.
        Färgruta *&ruta;
    };
    const Rad rader[] = {{u"Textfärg", u"Textfärg", u" textfärg", 360, 585, text},
                         {u"Bakg.färg", u"Bakgrundsfärg", u" bakgrundsfärg", 720, 690, bakgrund}};
    // Numbering runs on between the frames: Frame1 starts at 0 and fills Label1[0] and Label1[1],
    // Frame2 starts at 2 and fills the last two places of the four-element array.
    int n = första;
    for (const Rad &r : rader) {
        QLabel *l = etikett(ram, QStringLiteral("Label1(%1)").arg(n), QString::fromUtf16(r.etikett));
        etiketter[n++] = l;
        placera(l, 120, r.topp, r.etikettBredd, 195);
        // In Frame2 the first row's box gets the object name "Textfärgtext" and the accessible
        // name "Uppgiftsrutans textfärg".
        r.ruta = new Färgruta(QString::fromUtf16(r.namn) + slut, rutans + QString::fromUtf16(r.tillgängligt), ram);
        placera(r.ruta, rutaVänster, r.topp, 1095, 255);
    }
}

} // namespace

Färgruta::Färgruta(const QString &namn, const QString &tillgängligtNamn, QWidget *parent) : QFrame(parent) {
    setObjectName(namn);
    setAccessibleName(tillgängligtNamn);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Without this the parent's background would show through, and the Window colour that sättFärg
    // puts in the palette would not be painted.
    setAutoFillBackground(true);
    setCursor(Qt::UpArrowCursor);
    // Reachable with Tab, but a click does not take the focus from the box the user was in.
    setFocusPolicy(Qt::TabFocus);
}

// The stored form is kept in m_färg and only the resolved colour goes into the palette. A system
// colour such as 0x80000005 therefore comes back from färg() unchanged, not as the RGB value it
// happens to have in the current palette.
void Färgruta::sättFärg(quint32 lagrad) {
    m_färg = lagrad;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Utseende::visadFärg(lagrad));
    setPalette(pal);
    update();
}

void Färgruta::mousePressEvent(QMouseEvent *e) {
    // Pressing another button while the left one is held clears the flag, which calls the click
    // off.
    m_nedtryckt = e->button() == Qt::LeftButton;
    QFrame::mousePressEvent(e);
}

void Färgruta::mouseReleaseEvent(QMouseEvent *e) {
    // A click needs both press and release of the left button on the box, so dragging off before
    // letting go cancels it. The answer is worked out before the flag is cleared, and Click runs
    // last because it may open a dialog that stays up for the length of the call.
    const bool klick = m_nedtryckt && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_nedtryckt = false;
    QFrame::mouseReleaseEvent(e);
    if (klick && Click)
        Click();
}

void Färgruta::keyPressEvent(QKeyEvent *e) {
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        if (Click)
            Click();
        // The key stops here. Passed on, Return would reach the dialog, where QDialog uses it to
        // press a default button.
        return;
    }
    QFrame::keyPressEvent(e);
}

void Färgruta::paintEvent(QPaintEvent *e) {
    QFrame::paintEvent(e);
    if (hasFocus()) {
        QStylePainter p(this);
        QStyleOptionFocusRect o;
        o.initFrom(this);
        // The frame is one pixel wide, so an inset of 2 leaves a pixel of the colour between it
        // and the focus rectangle.
        o.rect = rect().adjusted(2, 2, -2, -2);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
    }
}

// The window flags ask for a title bar without a close button, in keeping with closeEvent. The
// platform and Variabler are held by reference and must outlive the dialog; the controls have
// parents, so Qt deletes them with it.
Inställningar::Inställningar(Plattform &plattform, Variabler &v, std::function<void()> tillämpa, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dialog(plattform, this, true),
      m_plattform(plattform), m_v(v), m_tillämpa(std::move(tillämpa)) {
    setObjectName(QStringLiteral("Inställningar"));
    setWindowTitle(InstallningarTexter::Titel);
    setFixedSize(tw(5190), tw(5175));
    // Set before the controls are made; they inherit it, and utanKlippning measures their captions
    // with it.
    setFont(Dialogtypsnitt());

    Frame1 = new QGroupBox(QStringLiteral("Namnruta"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placera(Frame1, 120, 120, 2415, 1695);
    färgrader(Frame1, Label1, 0, 1080, QString(), QStringLiteral("Namnrutans"), Textfärg, Bakgrundsfärg);
    Typsnitt =
        knapp(Frame1, QStringLiteral("Typsnitt"), QStringLiteral("&Inställningar för typsnitt..."), 120, 1080, 2055);

    Frame2 = new QGroupBox(QStringLiteral("Uppgiftsruta"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placera(Frame2, 2640, 120, 2415, 1695);
    färgrader(Frame2, Label1, 2, 840, QStringLiteral("text"), QStringLiteral("Uppgiftsrutans"), Textfärgtext,
              Bakgrundsfärgtext);
    FetTexttext = new QCheckBox(QStringLiteral("&Fet text"), Frame2);
    FetTexttext->setObjectName(QStringLiteral("FetTexttext"));
    placera(FetTexttext, 120, 1200, 975, 195);

    // The favourite register and the letter program: a path box each, its
    // browse button and a tip. Paths are kept exactly as typed.
    const auto sökväg = [this](QGroupBox *&ram, int nr, int topp, const QString &titel, QLineEdit *&ruta,
                               const QString &rutnamn, const QString &tillgängligt, QPushButton *&bläddra,
                               const QString &knappnamn, QLabel *&tips, int tipsnr, const QString &tipstext,
                               int tipsbredd, int tipshöjd) {
        // The pointer parameters are references to the dialog's members, so one call fills in the
        // frame, the path box, the button and the tip.
        ram = new QGroupBox(titel, this);
        ram->setObjectName(QStringLiteral("Frame%1").arg(nr));
        placera(ram, 120, topp, 4935, 1215);
        ruta = new QLineEdit(ram);
        ruta->setObjectName(rutnamn);
        ruta->setAccessibleName(tillgängligt);
        placera(ruta, 120, 360, 3495, 285);
        BehallSkiftlage(ruta);
        bläddra = knapp(ram, knappnamn, QStringLiteral("&Bläddra..."), 3720, 360, 1095, 375);
        tips = etikett(ram, QStringLiteral("Label%1").arg(tipsnr), tipstext);
        tips->setWordWrap(true);
        tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        placera(tips, 120, 720, tipsbredd, tipshöjd);
    };
    sökväg(Frame3, 3, 1920, QStringLiteral("Favoritregister"), Favorit, QStringLiteral("Favorit"),
           QStringLiteral("Favoritregister"), Bläddra, QStringLiteral("Bläddra"), Label2, 2,
           QStringLiteral("Tips! Skriv in sökvägen till det register du vill ska öppnas automatiskt varje "
                          "gång du startar Vikanto7"),
           3720, 585);
    sökväg(Frame4, 4, 3240, QStringLiteral("Program för att öppna brevmallar"), Brevmall, QStringLiteral("Brevmall"),
           QStringLiteral("Program för att öppna brevmallar"), Bläddrabrev, QStringLiteral("Bläddrabrev"), Label3, 3,
           QStringLiteral("Tips! Skriv in sökvägen till det program du vill använda till att öppna brevmallar"), 3480,
           390);

    KnappOk = knapp(this, QStringLiteral("KnappOk"), QStringLiteral("&Ok"), 3000, 4680, 975, 375);
    KnappAvbryt = knapp(this, QStringLiteral("KnappAvbryt"), QStringLiteral("&Avbryt"), 4080, 4680, 975, 375);

    // Each lambda holds its own copy of the box pointer, so one handler can serve all four boxes
    // after the loop variable is gone.
    for (Färgruta *r : {Textfärg, Bakgrundsfärg, Textfärgtext, Bakgrundsfärgtext})
        r->Click = [this, r] { Färgruta_Click(r); };
    // This has to follow the layout above, since the size a widget already has is the lower limit
    // for its growth.
    for (QWidget *w :
         {static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1]), static_cast<QWidget *>(Label1[2]),
          static_cast<QWidget *>(Label1[3]), static_cast<QWidget *>(FetTexttext), static_cast<QWidget *>(Typsnitt)})
        utanKlippning(w);

    connect(Typsnitt, &QPushButton::clicked, this, [this] { Typsnitt_Click(); });
    connect(Bläddra, &QPushButton::clicked, this, [this] { Bläddra_Click(); });
    connect(Bläddrabrev, &QPushButton::clicked, this, [this] { Bläddrabrev_Click(); });
    connect(KnappOk, &QPushButton::clicked, this, [this] { KnappOk_Click(); });
    connect(KnappAvbryt, &QPushButton::clicked, this, [this] { KnappAvbryt_Click(); });

    centrera(this, nullptr);

    // Comes last because it writes into the controls made above. Calling it again would replace
    // unsaved choices with the values in Variabler.
    Form_Load();
}

void Inställningar::Form_Load() {
    Textfärg->sättFärg(m_v.ListaTextfärg);
    Bakgrundsfärg->sättFärg(m_v.ListaBakgrund);
    Textfärgtext->sättFärg(m_v.TextRightTextfärg);
    Bakgrundsfärgtext->sättFärg(m_v.TextRightBakgrund);
    FetTexttext->setChecked(m_v.TextRightFet);
    // The font has no control that could hold it, so the choice waits in this member until Ok.
    väntandeTypsnitt = m_v.ListaTypsnitt;
    Favorit->setText(m_v.Favorit);
    Brevmall->setText(m_v.Brevprogram);
}

void Inställningar::Färgruta_Click(Färgruta *ruta) {
    dialog.Flags = Dialog::FlaggaFärgStart;
    // The colour dialog works with a real colour, so the stored value is resolved first. What is
    // chosen comes back as plain RGB: a box on 0x80000005 that shows white becomes 0x00FFFFFF once
    // white is confirmed, and no longer follows the desktop. Other outcomes leave the stored value
    // alone.
    dialog.Color = Utseende::visadFärg(ruta->färg());
    if (dialog.ShowColor() == Plattform::Utfall::Valt)
        ruta->sättFärg(Utseende::lagradFärg(dialog.Color));
}

void Inställningar::Typsnitt_Click() {
    dialog.Flags = Dialog::FlaggaSkärmtypsnitt;
    // The list's font is the program's font with the chosen attributes on it.
    dialog.Font = Utseende::påFont(QApplication::font(), väntandeTypsnitt);
    switch (dialog.ShowFont()) {
    case Plattform::Utfall::Valt: {
        // A font set in pixels has no point size, and frånFont then answers 8. The test below puts
        // the pending size back, so a pending 11 stays 11.
        Utseende::Typsnitt valt = Utseende::frånFont(dialog.Font);
        // A font given only in pixels keeps the pending size.
        if (dialog.Font.pointSizeF() <= 0)
            valt.storlek = väntandeTypsnitt.storlek;
        väntandeTypsnitt = valt;
        break;
    }
    // A failure is told to the user while a cancel is silent; both keep the pending font.
    case Plattform::Utfall::Fel:
        m_plattform.meddelande(this, InstallningarTexter::TypsnittFel, Texter::Programtitel,
                               Plattform::Ikon::Information, Plattform::Knappar::Ok);
        break;
    case Plattform::Utfall::Avbrutet:
        break;
    }
}

void Inställningar::bläddra(QLineEdit *ruta, const QString &titel, const QString &filter) {
    // The Open dialog starts on the box's path; a cancelled browse leaves the box as it was.
    dialog.DialogTitle = titel;
    dialog.Filter = filter;
    // The object is shared with the colour and font handlers, so the flags they left must not
    // carry over into the file dialog.
    dialog.Flags = 0;
    dialog.FileName = ruta->text();
    if (dialog.ShowOpen() == Plattform::Utfall::Valt)
        ruta->setText(dialog.FileName);
}

void Inställningar::Bläddra_Click() { bläddra(Favorit, InstallningarTexter::FavoritTitel, Texter::Registerfilter); }

void Inställningar::Bläddrabrev_Click() {
    bläddra(Brevmall, InstallningarTexter::BrevprogramTitel, InstallningarTexter::BrevprogramFilter);
}

void Inställningar::KnappOk_Click() {
    m_v.ListaTextfärg = Textfärg->färg();
    m_v.ListaBakgrund = Bakgrundsfärg->färg();
    m_v.ListaTypsnitt = väntandeTypsnitt;
    m_v.TextRightTextfärg = Textfärgtext->färg();
    m_v.TextRightBakgrund = Bakgrundsfärgtext->färg();
    m_v.TextRightFet = FetTexttext->isChecked();
    // Both paths are taken as they stand, empty ones included, with no test that the file exists.
    m_v.Favorit = Favorit->text();
    m_v.Brevprogram = Brevmall->text();
    // The callback runs once every value is in Variabler, since it is what shows them, and before
    // the dialog closes. Calling an empty std::function would throw, hence the test.
    if (m_tillämpa)
        m_tillämpa();
    accept();
}

void Inställningar::KnappAvbryt_Click() { reject(); }

// accept() and reject() do not pass through this handler, so Ok and Avbryt still end the dialog.
void Inställningar::closeEvent(QCloseEvent *e) { e->ignore(); }

void Inställningar::keyPressEvent(QKeyEvent *e) {
    // QDialog answers a plain Esc with reject(), so the key is taken before the base class sees
    // it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
