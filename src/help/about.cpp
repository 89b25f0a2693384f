/*
 * Builds and runs a modal box laid out by fixed measures, which the user closes through one
 * button. The button sets m_stängerMedOk, which closeEvent asks before it lets the window go,
 * while keyPressEvent stops Esc before QDialog sees it. The mail label has no click signal, so the
 * box filters its events and hands the link to the Plattform reference, which must outlive the
 * box.
 */
#include "help/about.h"

#include "platform/kontroller.h"
#include "platform/plattform.h"
#include "register/texter.h"
#include "register/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>

namespace {

// Whatever is neither Windows nor macOS is called Linux here, a BSD too.
QString plattformsnamn() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QStringLiteral("Linux");
#endif
}

// The engraved separator: a grey line with a white one under it.
class Linje : public QWidget {
public:
    Linje(QColor färg, int tjocklek, QWidget *parent) : QWidget(parent), m_färg(färg), m_tjocklek(tjocklek) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // Fills only the top m_tjocklek rows, so the widget must be at least that high to show the
        // whole line.
        p.fillRect(0, 0, width(), m_tjocklek, m_färg);
    }

private:
    QColor m_färg;
    int m_tjocklek;
};

QFont fetSans(bool understruken = false) {
    QFont f(QStringLiteral("MS Sans Serif"));
    // The hint picks a similar face where MS Sans Serif is not installed; 8.25 points are 11
    // pixels at 96 dpi.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(true);
    f.setUnderline(understruken);
    return f;
}

// The label's text in this colour, in every state (a style sheet would do
// the same, but the first one costs the box a style of its own).
void textfärg(QLabel *etikett, const QColor &färg) {
    QPalette palett = etikett->palette();
    palett.setColor(QPalette::WindowText, färg);
    palett.setColor(QPalette::Text, färg);
    etikett->setPalette(palett);
}

} // namespace

QString Versionsrad() {
    // WordSize is that of the build, not of the machine: a 32-bit build on a 64-bit system says
    // 32.
    return QStringLiteral("Version 1.0.0    För %1-bitars %2").arg(QSysInfo::WordSize).arg(plattformsnamn());
}

About::About(Plattform &plattform, const QIcon &ikon, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_plattform(plattform),
      m_bakgrund(pngBild(QStringLiteral(":/bilder/bakgrund.png"))) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(Texter::Programtitel);
    setFixedSize(tw(5775), tw(3705));
    setModal(true);
    // Centred on the screen, also when the main window that owns it is not.
    centrera(this, ägare);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    placera(picIcon, 360, 120, 480, 480);
    picIcon->setPixmap(ikon.pixmap(tw(480), tw(480)));

    lblTitle = new QLabel(Texter::Programtitel, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(fetSans());
    textfärg(lblTitle, Qt::black);
    placera(lblTitle, 1050, 120, 3885, 240);

    lblVersion = new QLabel(Versionsrad(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(tw(1080), tw(360), tw(3885), tw(225) + 2);

    new Linje(QColor(128, 128, 128), 1, this);
    // Children are listed in the order they were made, so the last one is the line just created;
    // no other child may be made in between.
    auto *grå = findChildren<Linje *>().constLast();
    // The width is the right edge less the left, so both lines end at tw(5625) though they start
    // apart.
    grå->setGeometry(tw(90), tw(2685), tw(5625) - tw(90), 1);
    auto *vit = new Linje(Qt::white, 2, this);
    vit->setGeometry(tw(105), tw(2700), tw(5625) - tw(105), 2);

    Label2 = new QLabel(Texter::Upphovsrad, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(fetSans());
    Label2->move(0, tw(2880));
    // Sized after the font is set, since the bold text decides the width.
    Label2->adjustSize();

    Emailadress = new QLabel(QStringLiteral("E-mail: ") + Texter::Upphovsadress, this);
    Emailadress->setObjectName(QStringLiteral("Emailadress"));
    Emailadress->setFont(fetSans(true));
    textfärg(Emailadress, QColor(0x00, 0x00, 0xFF));
    Emailadress->setCursor(Qt::PointingHandCursor);
    Emailadress->move(tw(3360), tw(2880));
    Emailadress->adjustSize();
    Emailadress->installEventFilter(this);

    Ok = new QPushButton(QStringLiteral("&Ok"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    placera(Ok, 2400, 3240, 975, 375);
    Ok->setDefault(true);
    Ok->setAutoDefault(true);
    connect(Ok, &QPushButton::clicked, this, [this] {
        // Set before accept, which may itself send a close event that closeEvent would otherwise
        // refuse.
        m_stängerMedOk = true;
        accept();
    });
}

void About::Emailadress_Click() {
    // Our own fixed address; nothing from outside goes into this link.
    m_plattform.öppnaUrl(QUrl(QStringLiteral("MAILTO:") + Texter::Upphovsadress + QStringLiteral("?SUBJECT=Vikanto7")));
}

bool About::eventFilter(QObject *o, QEvent *e) {
    if (o == Emailadress && e->type() == QEvent::MouseButtonRelease) {
        Emailadress_Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void About::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (!m_bakgrund.isNull())
        p.drawPixmap(rect(), m_bakgrund);
    else
        p.fillRect(rect(), QColor(200, 220, 240));
}

void About::keyPressEvent(QKeyEvent *e) {
    // Only "&Ok" closes the box; Esc does nothing.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    // The base class turns Enter into a click on the default button, Ok.
    QDialog::keyPressEvent(e);
}

// Refuses a close asked for by the window system, such as Alt+F4, until Ok has set the flag.
void About::closeEvent(QCloseEvent *e) {
    if (m_stängerMedOk)
        e->accept();
    else
        e->ignore();
}

void VisaOm(Plattform &plattform, const QIcon &ikon, QWidget *ägare) {
    About om(plattform, ikon, ägare);
    om.exec();
}
