#include "settings/installningar.h"

#include "platform/kontroller.h"
#include "platform/procedurer.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"
#include "platform/typsnitt.h"

#include <QApplication>
#include <QCheckBox>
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
    const QSize behov = w->sizeHint();
    w->resize(std::max(w->width(), behov.width()), std::max(w->height(), behov.height()));
}

QLabel *etikett(QWidget *förälder, const QString &namn, const QString &text) {
    auto *l = new QLabel(text, förälder);
    l->setObjectName(namn);
    return l;
}

} // namespace

Färgruta::Färgruta(const QString &namn, const QString &tillgängligtNamn, QWidget *parent) : QFrame(parent) {
    setObjectName(namn);
    setAccessibleName(tillgängligtNamn);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::UpArrowCursor);
    // Reachable with Tab, but a click does not take the focus from the box the user was in.
    setFocusPolicy(Qt::TabFocus);
}

void Färgruta::sättFärg(quint32 lagrad) {
    m_färg = lagrad;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Utseende::visadFärg(lagrad));
    setPalette(pal);
    update();
}

void Färgruta::mousePressEvent(QMouseEvent *e) {
    m_nedtryckt = e->button() == Qt::LeftButton;
    QFrame::mousePressEvent(e);
}

void Färgruta::mouseReleaseEvent(QMouseEvent *e) {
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
        o.rect = rect().adjusted(2, 2, -2, -2);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
    }
}

Inställningar::Inställningar(Plattform &plattform, Variabler &v, std::function<void()> tillämpa, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dialog(plattform, this, true),
      m_plattform(plattform), m_v(v), m_tillämpa(std::move(tillämpa)) {
    setObjectName(QStringLiteral("Inställningar"));
    setWindowTitle(InstallningarTexter::Titel);
    setFixedSize(tw(5190), tw(5175));
    setFont(Dialogtypsnitt());

    Frame1 = new QGroupBox(QStringLiteral("Namnruta"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placera(Frame1, 120, 120, 2415, 1695);
    Label1[0] = etikett(Frame1, QStringLiteral("Label1(0)"), QStringLiteral("Textfärg"));
    placera(Label1[0], 120, 360, 585, 195);
    Textfärg = new Färgruta(QStringLiteral("Textfärg"), QStringLiteral("Namnrutans textfärg"), Frame1);
    placera(Textfärg, 1080, 360, 1095, 255);
    Label1[1] = etikett(Frame1, QStringLiteral("Label1(1)"), QStringLiteral("Bakg.färg"));
    placera(Label1[1], 120, 720, 690, 195);
    Bakgrundsfärg = new Färgruta(QStringLiteral("Bakgrundsfärg"), QStringLiteral("Namnrutans bakgrundsfärg"), Frame1);
    placera(Bakgrundsfärg, 1080, 720, 1095, 255);
    Typsnitt = knapp(Frame1, QStringLiteral("Typsnitt"), QStringLiteral("&Inställningar för typsnitt..."), 120, 1080, 2055, 375);

    Frame2 = new QGroupBox(QStringLiteral("Uppgiftsruta"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placera(Frame2, 2640, 120, 2415, 1695);
    Label1[2] = etikett(Frame2, QStringLiteral("Label1(2)"), QStringLiteral("Textfärg"));
    placera(Label1[2], 120, 360, 585, 195);
    Textfärgtext = new Färgruta(QStringLiteral("Textfärgtext"), QStringLiteral("Uppgiftsrutans textfärg"), Frame2);
    placera(Textfärgtext, 840, 360, 1095, 255);
    Label1[3] = etikett(Frame2, QStringLiteral("Label1(3)"), QStringLiteral("Bakg.färg"));
    placera(Label1[3], 120, 720, 690, 195);
    Bakgrundsfärgtext =
        new Färgruta(QStringLiteral("Bakgrundsfärgtext"), QStringLiteral("Uppgiftsrutans bakgrundsfärg"), Frame2);
    placera(Bakgrundsfärgtext, 840, 720, 1095, 255);
    FetTexttext = new QCheckBox(QStringLiteral("&Fet text"), Frame2);
    FetTexttext->setObjectName(QStringLiteral("FetTexttext"));
    placera(FetTexttext, 120, 1200, 975, 195);

    Frame3 = new QGroupBox(QStringLiteral("Favoritregister"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    placera(Frame3, 120, 1920, 4935, 1215);
    Favorit = new QLineEdit(Frame3);
    Favorit->setObjectName(QStringLiteral("Favorit"));
    Favorit->setAccessibleName(QStringLiteral("Favoritregister"));
    placera(Favorit, 120, 360, 3495, 285);
    Bläddra = knapp(Frame3, QStringLiteral("Bläddra"), QStringLiteral("&Bläddra..."), 3720, 360, 1095, 375);
    Label2 = etikett(Frame3, QStringLiteral("Label2"),
                     QStringLiteral("Tips! Skriv in sökvägen till det register du vill ska öppnas automatiskt varje "
                                    "gång du startar Vikanto7"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placera(Label2, 120, 720, 3720, 585);

    Frame4 = new QGroupBox(QStringLiteral("Program för att öppna brevmallar"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    placera(Frame4, 120, 3240, 4935, 1215);
    Brevmall = new QLineEdit(Frame4);
    Brevmall->setObjectName(QStringLiteral("Brevmall"));
    Brevmall->setAccessibleName(QStringLiteral("Program för att öppna brevmallar"));
    placera(Brevmall, 120, 360, 3495, 285);
    // Paths are kept exactly as typed.
    BehallSkiftlage(Favorit);
    BehallSkiftlage(Brevmall);
    Bläddrabrev = knapp(Frame4, QStringLiteral("Bläddrabrev"), QStringLiteral("&Bläddra..."), 3720, 360, 1095, 375);
    Label3 = etikett(Frame4, QStringLiteral("Label3"),
                     QStringLiteral("Tips! Skriv in sökvägen till det program du vill använda till att öppna "
                                    "brevmallar"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placera(Label3, 120, 720, 3480, 390);

    KnappOk = knapp(this, QStringLiteral("KnappOk"), QStringLiteral("&Ok"), 3000, 4680, 975, 375);
    KnappAvbryt = knapp(this, QStringLiteral("KnappAvbryt"), QStringLiteral("&Avbryt"), 4080, 4680, 975, 375);

    for (Färgruta *r : {Textfärg, Bakgrundsfärg, Textfärgtext, Bakgrundsfärgtext})
        r->Click = [this, r] { Färgruta_Click(r); };
    for (QWidget *w : {static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1]),
                       static_cast<QWidget *>(Label1[2]), static_cast<QWidget *>(Label1[3]),
                       static_cast<QWidget *>(FetTexttext), static_cast<QWidget *>(Typsnitt)})
        utanKlippning(w);

    connect(Typsnitt, &QPushButton::clicked, this, [this] { Typsnitt_Click(); });
    connect(Bläddra, &QPushButton::clicked, this, [this] { Bläddra_Click(); });
    connect(Bläddrabrev, &QPushButton::clicked, this, [this] { Bläddrabrev_Click(); });
    connect(KnappOk, &QPushButton::clicked, this, [this] { KnappOk_Click(); });
    connect(KnappAvbryt, &QPushButton::clicked, this, [this] { KnappAvbryt_Click(); });

    centrera(this, nullptr);

    Form_Load();
}

void Inställningar::Form_Load() {
    Textfärg->sättFärg(m_v.ListaTextfärg);
    Bakgrundsfärg->sättFärg(m_v.ListaBakgrund);
    Textfärgtext->sättFärg(m_v.TextRightTextfärg);
    Bakgrundsfärgtext->sättFärg(m_v.TextRightBakgrund);
    FetTexttext->setChecked(m_v.TextRightFet);
    väntandeTypsnitt = m_v.ListaTypsnitt;
    Favorit->setText(m_v.Favorit);
    Brevmall->setText(m_v.Brevprogram);
}

void Inställningar::Färgruta_Click(Färgruta *ruta) {
    dialog.Flags = Dialog::FlaggaFärgStart;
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
        Utseende::Typsnitt valt = Utseende::frånFont(dialog.Font);
        // A font given only in pixels keeps the pending size.
        if (dialog.Font.pointSizeF() <= 0)
            valt.storlek = väntandeTypsnitt.storlek;
        väntandeTypsnitt = valt;
        break;
    }
    case Plattform::Utfall::Fel:
        m_plattform.meddelande(this, InstallningarTexter::TypsnittFel, Texter::Programtitel,
                           Plattform::Ikon::Information, Plattform::Knappar::Ok);
        break;
    case Plattform::Utfall::Avbrutet:
        break;
    }
}

void Inställningar::Bläddra_Click() {
    // A cancelled browse leaves the box as it was.
    dialog.DialogTitle = InstallningarTexter::FavoritTitel;
    dialog.Filter = Texter::Registerfilter;
    dialog.Flags = 0;
    dialog.FileName = Favorit->text();
    if (dialog.ShowOpen() == Plattform::Utfall::Valt)
        Favorit->setText(dialog.FileName);
}

void Inställningar::Bläddrabrev_Click() {
    dialog.DialogTitle = InstallningarTexter::BrevprogramTitel;
    dialog.Filter = InstallningarTexter::BrevprogramFilter;
    dialog.Flags = 0;
    dialog.FileName = Brevmall->text();
    if (dialog.ShowOpen() == Plattform::Utfall::Valt)
        Brevmall->setText(dialog.FileName);
}

void Inställningar::KnappOk_Click() {
    m_v.ListaTextfärg = Textfärg->färg();
    m_v.ListaBakgrund = Bakgrundsfärg->färg();
    m_v.ListaTypsnitt = väntandeTypsnitt;
    m_v.TextRightTextfärg = Textfärgtext->färg();
    m_v.TextRightBakgrund = Bakgrundsfärgtext->färg();
    m_v.TextRightFet = FetTexttext->isChecked();
    m_v.Favorit = Favorit->text();
    m_v.Brevprogram = Brevmall->text();
    if (m_tillämpa)
        m_tillämpa();
    accept();
}

void Inställningar::KnappAvbryt_Click() { reject(); }

void Inställningar::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
