#pragma once

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

// Runs the work in a thread of its own (its own event loop, so network
// requests inside it wait there) while the windows keep painting; returns its
// result once it is done. Until the progress window shows (after a moment, or
// never when there is none) no keystroke or click reaches any window, so
// nothing can change under the work; once shown, the window modal progress
// window takes them.
template <typename F> auto körIBakgrund(F arbete, QWidget *förlopp = nullptr, int fördröjning = 700) {
    using T = decltype(arbete());
    std::optional<T> resultat;
    std::unique_ptr<QThread> tråd(QThread::create([&] { resultat.emplace(arbete()); }));
    QEventLoop loop;
    QObject::connect(tråd.get(), &QThread::finished, &loop, [&] { loop.exit(0); });
    QTimer visa;
    visa.setSingleShot(true);
    if (förlopp) {
        QObject::connect(&visa, &QTimer::timeout, &loop, [&] {
            förlopp->show();
            loop.exit(1);
        });
        visa.start(fördröjning);
    }
    tråd->start();
    if (!tråd->isFinished() && loop.exec(QEventLoop::ExcludeUserInputEvents) == 1 && !tråd->isFinished())
        loop.exec();
    tråd->wait();
    return std::move(*resultat);
}
