#include "panelyta.h"

#include "twips.h"

#include <QEvent>
#include <QResizeEvent>

Panelyta::Panelyta(QWidget *lista, QWidget *detaljer, QWidget *parent)
    : QWidget(parent), m_lista(lista), m_detaljer(detaljer) {
    m_imgSplitter = new QWidget(this);
    m_imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    m_imgSplitter->setCursor(Qt::SizeHorCursor);
    m_listCont = new QWidget(this);
    m_listCont->setObjectName(QStringLiteral("ListCont"));
    m_textCont = new QWidget(this);
    m_textCont->setObjectName(QStringLiteral("TextCont"));
    m_lista->setParent(m_listCont);
    m_detaljer->setParent(m_textCont);
    m_picSplitter = new QWidget(this);
    m_picSplitter->setObjectName(QStringLiteral("picSplitter"));
    m_picSplitter->setAutoFillBackground(true);
    QPalette grå = m_picSplitter->palette();
    grå.setColor(QPalette::Window, QColor(128, 128, 128));
    m_picSplitter->setPalette(grå);
    m_picSplitter->hide();
    m_listCont->installEventFilter(this);
    m_textCont->installEventFilter(this);
}

bool Panelyta::eventFilter(QObject *o, QEvent *e) {
    // Each control fills its container.
    if (e->type() == QEvent::Resize) {
        if (o == m_listCont)
            m_lista->setGeometry(0, 0, m_listCont->width(), m_listCont->height());
        else if (o == m_textCont)
            m_detaljer->setGeometry(0, 0, m_textCont->width(), m_textCont->height());
    }
    return QWidget::eventFilter(o, e);
}

void Panelyta::PlaceraPaneler(double x) {
    const int W = m_fönsterbreddTwips;
    if (x < 1500)
        x = 1500;
    if (x > W - 1500)
        x = W - 1500;
    m_delningTwips = int(x);
    const int listBredd = int(x);
    const int textBredd = W - (listBredd + 140);
    const int höjd = tillTwips(height());
    if (listBredd >= 0 && höjd >= 0)
        m_listCont->setGeometry(0, 0, tw(listBredd), tw(höjd));
    m_imgSplitter->setGeometry(tw(listBredd), 0, tw(135), tw(höjd));
    if (textBredd >= 0 && höjd >= 0)
        m_textCont->setGeometry(tw(listBredd + 40), 0, tw(textBredd), tw(höjd));
}

void Panelyta::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    PlaceraPaneler(m_delningTwips);
    m_picSplitter->hide();
    FlyttarDelaren = 0;
}
