/*
 * Makes Enter and Return click a focused button or run a list's double-click action, through two
 * event filters that share the key test ärEnter. A filter that returns false lets the event go on
 * to its target; returning true ends it there. Knapptangent tests whichever object gets the key,
 * while a Listenter serves one list.
 */
#include "platform/tangentbord.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>

namespace {

bool ärEnter(const QKeyEvent *k) {
    // Enter on the numeric keypad carries KeypadModifier, so that flag is masked off; Ctrl, Shift
    // or Alt with Enter still fails the test.
    const auto m = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m == Qt::NoModifier;
}

class Listenter : public QObject {
public:
    Listenter(QAbstractItemView *lista, std::function<void()> dubbelklick)
        : QObject(lista), m_lista(lista), m_dubbelklick(std::move(dubbelklick)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() != QEvent::KeyPress || !ärEnter(static_cast<QKeyEvent *>(e)))
            return false;
        const QModelIndex i = m_lista->currentIndex();
        if (i.isValid()) {
            // As the first press of a double-click does: the line becomes the selected one.
            if (!m_lista->selectionModel()->isSelected(i))
                m_lista->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
            m_dubbelklick();
        }
        // The dialog never sees it, so no button is pressed by it.
        return true;
    }

private:
    QAbstractItemView *m_lista;
    std::function<void()> m_dubbelklick;
};

} // namespace

bool Knapptangent::eventFilter(QObject *o, QEvent *e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    if (!ärEnter(k))
        return false;
    auto *knapp = qobject_cast<QPushButton *>(o);
    if (!knapp || !knapp->hasFocus() || !knapp->isEnabled() || !knapp->isVisible())
        return false;
    // A held key presses the button once.
    if (!k->isAutoRepeat())
        knapp->click();
    return true;
}

void EnterSomDubbelklick(QAbstractItemView *lista, std::function<void()> dubbelklick) {
    // The list is the filter's parent, so the filter needs no other owner and is deleted with the
    // list.
    if (lista)
        lista->installEventFilter(new Listenter(lista, std::move(dubbelklick)));
}
