/*
 * Lays out two panes with a draggable strip between them, keeping the result in m_geometri in
 * twips while the widgets get pixels. A resize, a new window width and the end of a drag all go
 * through PlaceraPaneler, which feeds the wanted split and the previous rectangles to the layout
 * rule and applies what comes back. Mouse events on the strip arrive through the event filter: the
 * press sets up a grey bar, moves shift only that bar, and the release places the panes by it.
 */
#include "mainwindow/panelyta.h"

#include "register/twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>

using namespace Panelplacering;

Panelyta::Panelyta(QWidget *lista, QWidget *detaljer, QWidget *parent)
    : QWidget(parent), m_lista(lista), m_detaljer(detaljer) {
    setObjectName(QStringLiteral("Panelyta"));
    // The strip comes first so that the containers lie above it: only the
    // gap between the panes is left for the mouse to grab.
    m_imgSplitter = new QWidget(this);
    m_imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    m_imgSplitter->setCursor(Qt::SizeHorCursor);
    m_imgSplitter->setAccessibleName(QStringLiteral("Delare"));
    m_listCont = new QWidget(this);
    m_listCont->setObjectName(QStringLiteral("ListCont"));
    m_textCont = new QWidget(this);
    m_textCont->setObjectName(QStringLiteral("TextCont"));
    // Reparenting passes ownership to the containers, so both panes are deleted together with this
    // widget.
    m_lista->setParent(m_listCont);
    m_detaljer->setParent(m_textCont);
    m_picSplitter = new QWidget(this);
    m_picSplitter->setObjectName(QStringLiteral("picSplitter"));
    m_picSplitter->setAutoFillBackground(true);
    m_picSplitter->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette grå = m_picSplitter->palette();
    grå.setColor(QPalette::Window, QColor(128, 128, 128));
    m_picSplitter->setPalette(grå);
    m_picSplitter->hide();

    // Starting rectangles for the rule, in client twips: the detail pane ends at 4815 + 1215 =
    // 6030, the initial window width.
    m_geometri.ListCont = QRect(0, 420, 3060, 2055);
    m_geometri.TextCont = QRect(4815, 420, 1215, 2055);
    m_geometri.imgSplitter = QRect(StartDelning, 0, StripBredd, 4785);
    sättGeometri(m_listCont, m_geometri.ListCont);
    sättGeometri(m_textCont, m_geometri.TextCont);
    sättGeometri(m_imgSplitter, m_geometri.imgSplitter);

    m_listCont->installEventFilter(this);
    m_textCont->installEventFilter(this);
    m_imgSplitter->installEventFilter(this);
}

void Panelyta::sättGeometri(QWidget *w, const QRect &r) {
    // Client twips to this widget's pixels: it starts below the toolbar.
    w->setGeometry(tw(r.left()), tw(r.top() - Topp), std::max(0, tw(r.width())), std::max(0, tw(r.height())));
}

bool Panelyta::eventFilter(QObject *o, QEvent *e) {
    switch (e->type()) {
    case QEvent::Resize:
        // Each control fills its container.
        if (o == m_listCont)
            m_lista->setGeometry(0, 0, m_listCont->width(), m_listCont->height());
        else if (o == m_textCont)
            m_detaljer->setGeometry(0, 0, m_textCont->width(), m_textCont->height());
        break;
    case QEvent::MouseButtonPress:
        if (o == m_imgSplitter)
            imgSplitter_MouseDown();
        break;
    case QEvent::MouseMove:
        if (o == m_imgSplitter) {
            auto *m = static_cast<QMouseEvent *>(e);
            imgSplitter_MouseMove(tillTwips(int(m->position().x())), m->buttons() != Qt::NoButton);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (o == m_imgSplitter)
            imgSplitter_MouseUp();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void Panelyta::PlaceraPaneler(float x) {
    // Adding Topp undoes the subtraction in sättGeometri: the widget's height becomes the client
    // position of its lower edge.
    const int statusTopp = Topp + tillTwips(height());
    // Unqualified, the name would find this method instead of the rule.
    m_geometri = Panelplacering::PlaceraPaneler(x, m_fönsterbreddTwips, statusTopp, m_geometri);
    sättGeometri(m_listCont, m_geometri.ListCont);
    sättGeometri(m_imgSplitter, m_geometri.imgSplitter);
    sättGeometri(m_textCont, m_geometri.TextCont);
}

void Panelyta::sättFönsterbredd(int twips) {
    // An unchanged width must not reach Form_Resize, which would end a drag in progress.
    if (twips == m_fönsterbreddTwips)
        return;
    m_fönsterbreddTwips = twips;
    Form_Resize();
}

void Panelyta::Form_Resize() {
    PlaceraPaneler(float(m_geometri.imgSplitter.left()));
    m_picSplitter->hide();
    FlyttarDelaren = 0;
}

void Panelyta::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void Panelyta::imgSplitter_MouseDown() {
    m_gråRad = gråRadVidTryck(m_geometri.imgSplitter);
    sättGeometri(m_picSplitter, m_gråRad);
    m_picSplitter->raise();
    m_picSplitter->show();
    FlyttarDelaren = -1;
}

void Panelyta::imgSplitter_MouseMove(int x, bool knappNere) {
    if (FlyttarDelaren != -1 || !knappNere)
        return;
    // x counts from the strip's left, and the strip stays put during a drag, so each move computes
    // the bar's place from the same origin, not from its last place.
    m_gråRad.moveLeft(gråRadVänster(m_geometri.imgSplitter.left(), x, m_fönsterbreddTwips));
    sättGeometri(m_picSplitter, m_gråRad);
}

void Panelyta::imgSplitter_MouseUp() {
    // Needs the bar set by imgSplitter_MouseDown; a click without a move uses the place given at
    // the press.
    PlaceraPaneler(float(m_gråRad.left()));
    m_picSplitter->hide();
    FlyttarDelaren = 0;
}
