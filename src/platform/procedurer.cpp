#include "platform/procedurer.h"

#include "register/cp1252.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr char BehallSkiftlageEgenskap[] = "vikantoBehallSkiftlage";

QWidget *fokuseradKontroll() {
    if (!QApplication::activeWindow())
        return nullptr;
    return QApplication::focusWidget();
}

// Gives a box its feel: the whole text selected whenever it gets the focus.
// A click into a box that did not have the focus selects everything too,
// unless the click itself dragged out a selection of its own.
class Fokusmarkering : public QObject {
public:
    explicit Fokusmarkering(QLineEdit *ruta) : QObject(ruta), m_ruta(ruta) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        switch (e->type()) {
        case QEvent::FocusIn: {
            const auto orsak = static_cast<QFocusEvent *>(e)->reason();
            // Coming back from the box's own context menu keeps what the
            // user had selected.
            if (orsak == Qt::PopupFocusReason)
                break;
            m_klickFokus = orsak == Qt::MouseFocusReason;
            MarkeraAllText();
            break;
        }
        case QEvent::FocusOut:
            m_klickFokus = false;
            break;
        case QEvent::MouseButtonRelease:
            // The press that gave the focus has placed the caret by now.
            if (m_klickFokus) {
                m_klickFokus = false;
                if (m_ruta->hasFocus() && !m_ruta->hasSelectedText())
                    MarkeraAllText();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit *m_ruta;
    bool m_klickFokus = false;
};

} // namespace

void MarkeraAllText() {
    QWidget *w = fokuseradKontroll();
    if (!w)
        return;
    if (auto *le = qobject_cast<QLineEdit *>(w)) {
        le->setSelection(0, int(le->text().size()));
    } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w)) {
        sb->selectAll();
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (cb->lineEdit())
            cb->lineEdit()->selectAll();
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
        pt->selectAll();
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        te->selectAll();
    }
}

void StorForstaBokstav() {
    auto *ruta = qobject_cast<QLineEdit *>(fokuseradKontroll());
    if (!ruta || ruta->property(BehallSkiftlageEgenskap).toBool())
        return;
    const QString text = ruta->text();
    if (text.size() != 1)
        return;
    // One character for one: a letter whose capital is more than one
    // character (ß) or that the register file cannot hold (µ) stays as typed.
    const QChar stor = text.at(0).toUpper();
    if (stor == text.at(0) || !Cp1252::kanKodas(stor))
        return;
    // Setting the text raises the change event again; that run finds the
    // capital and stops.
    ruta->setText(QString(stor));
    ruta->setCursorPosition(1);
    ruta->deselect();
}

void BehallSkiftlage(QLineEdit *ruta) {
    if (ruta)
        ruta->setProperty(BehallSkiftlageEgenskap, true);
}

void KopplaTextruta(QLineEdit *ruta, bool markeraVidFokus, bool storForstaBokstav) {
    if (!ruta)
        return;
    if (markeraVidFokus)
        ruta->installEventFilter(new Fokusmarkering(ruta));
    // Only a change of the focused box itself: the marker that a box gets
    // when the focus leaves it is set while the next box already has the
    // focus, and must not capitalise that box's text.
    if (storForstaBokstav)
        QObject::connect(ruta, &QLineEdit::textChanged, ruta, [ruta] {
            if (ruta->hasFocus())
                StorForstaBokstav();
        });
}
