#pragma once

#include <QWidget>

class QLabel;

// The body of the main window between toolbar and status bar: the list pane
// on the left, the detail pane on the right and the splitter strip between
// them. Positions are kept in twips, as the layout rule is written in them.
class Panelyta : public QWidget {
public:
    Panelyta(QWidget *lista, QWidget *detaljer, QWidget *parent = nullptr);

    QWidget *ListCont() const { return m_listCont; }
    QWidget *TextCont() const { return m_textCont; }
    QWidget *imgSplitter() const { return m_imgSplitter; }
    QWidget *picSplitter() const { return m_picSplitter; }

    // The split position: the left of the splitter strip, in twips.
    int delning() const { return m_delningTwips; }

    // Places the panes for the wanted split position x (twips from the left).
    void PlaceraPaneler(double x);

    // FlyttarDelaren: -1 while the splitter is being dragged.
    qint16 FlyttarDelaren = 0;

    // The window's outer width in twips; the rule measures against it.
    void sättFönsterbredd(int twips) { m_fönsterbreddTwips = twips; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *m_listCont;
    QWidget *m_textCont;
    QWidget *m_lista;
    QWidget *m_detaljer;
    QWidget *m_imgSplitter;
    QWidget *m_picSplitter;
    int m_delningTwips = 3120;
    int m_fönsterbreddTwips = 6030;
};
