#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

// Enter and Return on a focused push button press it, in every window, as
// the desktop's convention has it, also where a dialog has no default button.
// Installed once on the application. Keys that reach anything else (a text
// box of a dialog without a default button, say) go on as before.
class Knapptangent : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

// Enter and Return on a line of the list do what a double-click on it does:
// the line under the keyboard's focus is selected and dubbelklick runs.
// Without a current line the keys do nothing.
void EnterSomDubbelklick(QAbstractItemView *lista, std::function<void()> dubbelklick);
