#pragma once

#include <QEventLoop>
#include <QThread>
#include <memory>
#include <optional>
#include <utility>

// Runs the work in a thread of its own (its own event loop, so network
// requests inside it wait there) while the window keeps painting; returns its
// result once it is done. The caller's window should be modal meanwhile.
template <typename F> auto körIBakgrund(F arbete) {
    using T = decltype(arbete());
    std::optional<T> resultat;
    std::unique_ptr<QThread> tråd(QThread::create([&] { resultat.emplace(arbete()); }));
    QEventLoop loop;
    QObject::connect(tråd.get(), &QThread::finished, &loop, &QEventLoop::quit);
    tråd->start();
    if (!tråd->isFinished())
        loop.exec();
    tråd->wait();
    return std::move(*resultat);
}
