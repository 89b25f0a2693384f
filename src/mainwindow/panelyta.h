#pragma once

#include "mainwindow/core/panelplacering.h"

#include <QWidget>

// The body of the main window between toolbar and status bar: the list pane
// on the left, the detail pane on the right and the splitter strip between
// them. Positions are kept in twips of the main window's client area, as the
// layout rule is written in them; this widget starts at the toolbar's foot.
class Panelyta : public QWidget {
public:
    Panelyta(QWidget *lista, QWidget *detaljer, QWidget *parent = nullptr);

    QWidget *ListCont() const { return m_listCont; }
    QWidget *TextCont() const { return m_textCont; }
    QWidget *imgSplitter() const { return m_imgSplitter; }
    QWidget *picSplitter() const { return m_picSplitter; }

    // The split position: the left of the splitter strip, in twips.
    int delning() const { return m_geometri.imgSplitter.left(); }
    // Where the rule last put the three controls, in client twips.
    const Panelplacering::Geometri &geometri() const { return m_geometri; }
    // The grey bar's place in client twips while it shows.
    QRect gråRad() const { return m_gråRad; }

    // Places the panes for the wanted split position x (twips from the left).
    void PlaceraPaneler(float x);

    // FlyttarDelaren: -1 while the splitter is being dragged.
    qint16 FlyttarDelaren = 0;

    // The window's outer width in twips; the rule measures against it, so a
    // change places the panes again.
    void sättFönsterbredd(int twips);
    int fönsterbredd() const { return m_fönsterbreddTwips; }

    // The drag on the strip; x is the mouse's position within the strip in twips.
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(int x, bool knappNere);
    void imgSplitter_MouseUp();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Form_Resize();
    void sättGeometri(QWidget *w, const QRect &twips);

    QWidget *m_listCont;
    QWidget *m_textCont;
    QWidget *m_lista;
    QWidget *m_detaljer;
    QWidget *m_imgSplitter;
    QWidget *m_picSplitter;
    Panelplacering::Geometri m_geometri;
    QRect m_gråRad;
    int m_fönsterbreddTwips = 6030;
};
