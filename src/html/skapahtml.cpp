/*
 * Lets the user name, title and colour an HTML page of the register and starts the export. The
 * constructor builds the controls, wires their signals and fills in the folder kept in HTMLMapp. A
 * click on a sample goes through väljFärg, which updates one Färgprov and repaints via visaFärger.
 * Skapa_Click checks the input, then hands the slots, a Sidformat and the path to an HTMLMätare,
 * which makes the page. System colours stay symbolic in the Färgprov until that window resolves
 * them. Closing runs through done, which stores the folder.
 */
#include "html/skapahtml.h"

#include "html/core/htmlsida.h"
#include "html/core/htmltexter.h"
#include "html/htmlmatare.h"
#include "html/modfolderbrowse.h"
#include "platform/kontroller.h"
#include "platform/procedurer.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <type_traits>

namespace {

// A picture box or a label that reports a click of the left button, and that
// the keyboard reaches too: Tab stops at it, Space or Enter chooses it.
template <typename Bas> class Klickbar : public Bas {
public:
    // StrongFocus accepts focus by Tab as well as by click. Frames and labels take no focus by
    // default, so without it the key handling below would not be reached by Tab.
    template <typename... A> explicit Klickbar(A &&...a) : Bas(std::forward<A>(a)...) {
        this->setFocusPolicy(Qt::StrongFocus);
    }
    // May be empty: the key and release handlers test it first and then leave the event to the
    // base class.
    std::function<void()> klick;

protected:
    void keyPressEvent(QKeyEvent *e) override {
        // Enter on the numeric keypad carries KeypadModifier, which is masked out so that it
        // counts as a plain key. Ctrl+Enter still has a modifier left and goes to the base class.
        const auto m = e->modifiers() & ~Qt::KeypadModifier;
        const bool välj = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (välj && m == Qt::NoModifier && klick) {
            e->accept();
            // A key held down is swallowed but acts once, so it cannot open one colour dialog
            // after another. Accepting it also keeps Enter from reaching QDialog, where it could
            // press a default button.
            if (!e->isAutoRepeat())
                klick();
            return;
        }
        Bas::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent *e) override {
        Bas::focusInEvent(e);
        this->update();
    }
    void focusOutEvent(QFocusEvent *e) override {
        Bas::focusOutEvent(e);
        this->update();
    }
    void paintEvent(QPaintEvent *e) override {
        // The base paints first, so that the focus rectangle ends up on top of the frame or text.
        Bas::paintEvent(e);
        if (!this->hasFocus())
            return;
        // The focus shows as the style's dotted rectangle just inside the edge.
        QStylePainter p(this);
        QStyleOptionFocusRect o;
        o.initFrom(this);
        // A label's box is just its text; the sample's frame has a border to keep clear of.
        const int in = std::is_base_of_v<QLabel, Bas> ? 0 : 3;
        // With an inset of 3, a box of 100 by 50 pixels gives a rectangle of 94 by 44. That clears
        // the sample's line width of 2 by one pixel.
        o.rect = this->rect().adjusted(in, in, -in, -in);
        o.backgroundColor = this->palette().color(this->backgroundRole());
        p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
    }
    void mousePressEvent(QMouseEvent *e) override {
        // Accepting the press makes this widget receive the release too. The two labels lie inside
        // the background sample, so an ignored press on a label would pass to the sample and
        // choose the wrong colour.
        if (e->button() == Qt::LeftButton)
            e->accept();
        else
            Bas::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        // The choice is made on release, and only inside the widget, so a press can be undone by
        // dragging off it first, as with a button.
        if (e->button() == Qt::LeftButton && this->rect().contains(e->position().toPoint()) && klick) {
            e->accept();
            klick();
            return;
        }
        Bas::mouseReleaseEvent(e);
    }
};

using Klickyta = Klickbar<QFrame>;
using Klicketikett = Klickbar<QLabel>;

// Position is in twips, while the size follows from the text and font. The parent owns the label.
QLabel *etikett(const QString &text, QWidget *förälder, int x, int y, const QString &namn) {
    auto *l = new QLabel(text, förälder);
    l->setObjectName(namn);
    l->adjustSize();
    l->move(tw(x), tw(y));
    return l;
}

// Position is in twips and the size is the same for each box. The parent owns the box.
QLineEdit *textruta(QWidget *förälder, int x, int y, const QString &namn, const QString &tips) {
    auto *t = new QLineEdit(förälder);
    t->setObjectName(namn);
    placera(t, x, y, 2535, 285);
    t->setToolTip(tips);
    return t;
}

} // namespace

// The member dialog is declared before m_plattform and is therefore initialised first, so it takes
// the parameter and not the member. The window flags ask for a title but no close button.
SkapaHTML::SkapaHTML(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dialog(plattform, this, false),
      m_plattform(plattform), m_v(v), m_lista(lista) {
    setObjectName(QStringLiteral("SkapaHTML"));
    setWindowTitle(HTMLTexter::DialogTitel);
    setModal(true);
    setFixedSize(tw(6390), tw(3255));

    Frame1 = new QGroupBox(QStringLiteral("Dokument"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placera(Frame1, 120, 120, 4575, 1575);

    Label1 = etikett(QStringLiteral("&Filnamn"), Frame1, 120, 360, QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("Tips! Här skriver du in filnamnet på din HTMLfil"));
    Filnamn = textruta(Frame1, 840, 360, QStringLiteral("Filnamn"),
                       QStringLiteral("Tips! Här skriver du in filnamnet på ditt HTMLdokument"));
    // The buddy makes the label's mnemonic work: Alt+F moves the focus to the file name box.
    Label1->setBuddy(Filnamn);

    Label2 = etikett(QStringLiteral("&Spara i"), Frame1, 120, 720, QStringLiteral("Label2"));
    Label2->setToolTip(QStringLiteral("Tips! Här skriver du var du vill spara din HTMLfil"));
    Mapp = textruta(Frame1, 840, 720, QStringLiteral("Mapp"),
                    QStringLiteral("Tips! Här skriver du var du vill spara ditt HTMLdokument"));
    Label2->setBuddy(Mapp);

    Bläddra = knapp(Frame1, QStringLiteral("Bläddra"), QStringLiteral("&Bläddra..."), 3480, 720, 975);

    Label3 = etikett(QStringLiteral("&Sidtitel"), Frame1, 120, 1080, QStringLiteral("Label3"));
    Label3->setToolTip(QStringLiteral("Tips! Här skriver du vilken titel din HTMLfil ska ha"));
    Sidtitel = textruta(Frame1, 840, 1080, QStringLiteral("Sidtitel"),
                        QStringLiteral("Tips! Här skriver du vilken titel ditt HTMLdokument ska ha"));
    Label3->setBuddy(Sidtitel);

    Frame2 = new QGroupBox(QStringLiteral("Dokumentformatering"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placera(Frame2, 120, 1800, 4575, 1335);

    auto *yta = new Klickyta(Frame2);
    yta->setObjectName(QStringLiteral("Bakgrund"));
    placera(yta, 120, 360, 1575, 735);
    yta->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    yta->setLineWidth(2);
    // A child widget otherwise shows its parent's background, and the Window colour set in
    // visaFärger would not appear.
    yta->setAutoFillBackground(true);
    yta->setToolTip(QStringLiteral("Tips! Klicka här för att ändra dokumentets bakgrundsfärg"));
    yta->setAccessibleName(QStringLiteral("Bakgrundsfärg"));
    yta->setAccessibleDescription(yta->toolTip());
    yta->klick = [this] { Bakgrund_Click(); };
    // klick is set through yta, since the member is a plain QWidget pointer. The sample must exist
    // before the two labels, which take it as their parent.
    Bakgrund = yta;

    auto *tf = new Klicketikett(QStringLiteral("Textfärg"), Bakgrund);
    tf->setObjectName(QStringLiteral("Textfärg"));
    tf->setAlignment(Qt::AlignCenter);
    tf->adjustSize();
    tf->move(tw(480), tw(120));
    tf->setCursor(Qt::UpArrowCursor);
    tf->setToolTip(QStringLiteral("Tips! Klicka här för att ändra dokumentets textfärg"));
    tf->setAccessibleName(QStringLiteral("Textfärg"));
    tf->setAccessibleDescription(tf->toolTip());
    tf->klick = [this] { Textfärg_Click(); };
    Textfärg = tf;

    auto *lf = new Klicketikett(QStringLiteral("Länkfärg"), Bakgrund);
    lf->setObjectName(QStringLiteral("Länkfärg"));
    QFont länkfont(QStringLiteral("MS Sans Serif"));
    länkfont.setStyleHint(QFont::SansSerif);
    länkfont.setPointSizeF(8.25);
    länkfont.setUnderline(true);
    lf->setFont(länkfont);
    // Sized after the font is set, since the width depends on it.
    lf->adjustSize();
    lf->move(tw(480), tw(360));
    lf->setCursor(Qt::UpArrowCursor);
    lf->setToolTip(QStringLiteral("Tips! Klicka här för att ändra dokumentets länkfärger"));
    lf->setAccessibleName(QStringLiteral("Länkfärg"));
    lf->setAccessibleDescription(lf->toolTip());
    lf->klick = [this] { Länkfärg_Click(); };
    Länkfärg = lf;

    Label4 = etikett(QStringLiteral("Textstorlek"), Frame2, 1800, 360, QStringLiteral("Label4"));

    Storlek = new QSlider(Qt::Horizontal, Frame2);
    Storlek->setObjectName(QStringLiteral("Storlek"));
    Storlek->setAccessibleName(Label4->text());
    Label4->setBuddy(Storlek);
    placera(Storlek, 1800, 600, 2655, 255);
    // The same range as the text size in HTMLSida::Format, so the slider's value is passed on
    // without conversion.
    Storlek->setRange(1, 6);
    Storlek->setSingleStep(1);
    Storlek->setPageStep(1);
    Storlek->setTickInterval(1);
    Storlek->setTickPosition(QSlider::TicksBelow);
    Storlek->setValue(1);

    // Left edges in twips, set by hand to stand under the slider's ticks. The object name counts
    // from 0 and the text from 1: "Label5(0)" shows "1".
    const int vänster[6] = {1860, 2340, 2840, 3320, 3830, 4310};
    for (int i = 0; i < 6; ++i)
        Label5[size_t(i)] =
            etikett(QString::number(i + 1), Frame2, vänster[i], 840, QStringLiteral("Label5(%1)").arg(i));

    Skapa = knapp(this, QStringLiteral("Skapa"), QStringLiteral("&Skapa dokument"), 4800, 240, 1455);
    Avbryt = knapp(this, QStringLiteral("Avbryt"), QStringLiteral("&Avbryt"), 4800, 720, 1455);

    // Background and text start as system colours, and the link as a fixed blue with system left
    // empty. visaFärger needs the sample and both labels, so it cannot run earlier.
    bakgrundsfärg.system = Plattform::Systemfärg::Knappyta;
    textfärg.system = Plattform::Systemfärg::Knapptext;
    länkfärg.färg = QColor(0, 0, 255);
    visaFärger();

    connect(Bläddra, &QPushButton::clicked, this, [this] { Bläddra_Click(); });
    connect(Skapa, &QPushButton::clicked, this, [this] { Skapa_Click(); });
    connect(Avbryt, &QPushButton::clicked, this, [this] { Avbryt_Click(); });
    // The folder's tooltip follows its text before the shared box behaviour runs.
    connect(Mapp, &QLineEdit::textChanged, this, [this] { Mapp_Change(); });
    KopplaTextruta(Filnamn, true, true);
    KopplaTextruta(Mapp, true, true);
    KopplaTextruta(Sidtitel, true, true);
    // The file and folder names are kept exactly as typed.
    BehallSkiftlage(Filnamn);
    BehallSkiftlage(Mapp);

    // Loading: the folder from the last time.
    Mapp->setText(m_v.HTMLMapp);

    // Centred on the screen the main window is on.
    centrera(this, ägare);
}

QColor SkapaHTML::bakgrundNu() const { return bakgrundsfärg.nu(m_plattform); }
QColor SkapaHTML::textfärgNu() const { return textfärg.nu(m_plattform); }
QColor SkapaHTML::länkfärgNu() const { return länkfärg.nu(m_plattform); }

// Each palette is copied, changed in one role and set back, which keeps its other colours. The
// sample is filled with Window, while the labels draw their text with WindowText.
void SkapaHTML::visaFärger() {
    QPalette yta = Bakgrund->palette();
    yta.setColor(QPalette::Window, bakgrundNu());
    Bakgrund->setPalette(yta);
    QPalette t = Textfärg->palette();
    t.setColor(QPalette::WindowText, textfärgNu());
    Textfärg->setPalette(t);
    QPalette l = Länkfärg->palette();
    l.setColor(QPalette::WindowText, länkfärgNu());
    Länkfärg->setPalette(l);
}

// Connected before the constructor sets the stored folder, so that text gets its tooltip too. A
// path longer than the box can then be read whole.
void SkapaHTML::Mapp_Change() { Mapp->setToolTip(Mapp->text()); }

void SkapaHTML::Bläddra_Click() {
    const QString mapp = ValjMapp(m_plattform, this, HTMLTexter::MappTitel);
    // An empty answer means the user cancelled, and the folder already in the box stays.
    if (!mapp.isEmpty())
        Mapp->setText(mapp);
}

// prov is one of the three colour members and is changed in place. The samples share one dialog,
// so its starting colour is set anew on each call, and the chosen colour is read back from the
// same field.
void SkapaHTML::väljFärg(Färgprov &prov) {
    dialog.Flags = Dialog::FlaggaFärgStart;
    dialog.Color = prov.nu(m_plattform);
    // Cancel and a dialog that could not be shown leave the sample as it was.
    if (dialog.ShowColor() != Plattform::Utfall::Valt)
        return;
    prov.färg = dialog.Color;
    // Färgprov::nu prefers the system colour while one is set, so the choice would have no effect
    // without this. If red is picked for the text, färg is red, system is empty and nu gives red.
    prov.system.reset();
    visaFärger();
}

void SkapaHTML::Bakgrund_Click() { väljFärg(bakgrundsfärg); }
void SkapaHTML::Textfärg_Click() { väljFärg(textfärg); }
void SkapaHTML::Länkfärg_Click() { väljFärg(länkfärg); }

// The checks run in order and the first that fails gives the one message, leaving the dialog open
// for a correction.
void SkapaHTML::Skapa_Click() {
    auto säg = [this](const QString &text) {
        m_plattform.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    };
    if (m_v.AntalPoster() == 0)
        return säg(HTMLTexter::IngaPoster);
    if (Filnamn->text().isEmpty())
        return säg(HTMLTexter::IngetNamn);
    if (Mapp->text().isEmpty())
        return säg(HTMLTexter::IngenMapp);
    // The list order is taken once, before the progress window opens, and becomes the order of the
    // blocks on the page. exec then returns when that window has closed itself. Its result is not
    // asked for: it has told the user already, and the selection moves after a failed export too.
    const std::vector<int> platser = m_lista.platserIListordning();
    HTMLMätare mätare(m_plattform, m_v.PostLista, platser, format(), sökväg(), this);
    mätare.exec();
    // Each item became the selected one in turn; only the last one shows in the
    // end, so it alone is selected.
    if (!platser.empty())
        m_lista.väljPlats(platser.back());
}

Sidformat SkapaHTML::format() const {
    Sidformat f;
    f.storlek = Storlek->value();
    f.titel = Sidtitel->text();
    f.bakgrund = bakgrundsfärg;
    f.text = textfärg;
    f.länk = länkfärg;
    return f;
}

// On a platform with "/" as separator, the folder "/hem/sidor" and the name "lista" give
// "/hem/sidor/lista.html".
QString SkapaHTML::sökväg() const { return HTMLSida::sökväg(Mapp->text(), Filnamn->text()); }

void SkapaHTML::Avbryt_Click() { reject(); }

// QDialog's accept and reject both end here, so Avbryt and Escape store the folder as well, even
// when it was emptied.
void SkapaHTML::done(int r) {
    m_v.HTMLMapp = Mapp->text();
    QDialog::done(r);
}

void SkapaHTMLDokument(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare) {
    SkapaHTML formulär(plattform, v, lista, ägare);
    formulär.exec();
}
