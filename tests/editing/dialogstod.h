#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Runs a command that may open a modal dialog of type D. While the dialog is
// open, gör runs on it (the dialog active, so the focus rules apply); a dialog
// still open afterwards is closed with Esc's reject. Returns whether the
// dialog opened.
template <typename D> bool medDialog(const std::function<void()> &kommando, const std::function<void(D &)> &gör) {
    auto öppnad = std::make_shared<bool>(false);
    QTimer::singleShot(0, [öppnad, gör] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        auto *d = dynamic_cast<D *>(w.data());
        if (!d)
            return;
        *öppnad = true;
        QApplication::setActiveWindow(d);
        if (QTest::qWaitForWindowActive(d))
            gör(*d);
        if (w && d->isVisible())
            d->reject();
    });
    kommando();
    QCoreApplication::processEvents();
    return *öppnad;
}
