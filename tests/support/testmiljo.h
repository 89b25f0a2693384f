#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Small helpers for tests that read and write register files.
namespace Testmiljo {

inline QByteArray läs(const QString &sökväg) {
    QFile f(sökväg);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool skriv(const QString &sökväg, const QByteArray &data) {
    QFile f(sökväg);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

// The 17 lines of a record, each ending in CR LF, from Windows-1252 bytes.
inline QByteArray postrader(const QList<QByteArray> &fält) {
    QByteArray ut;
    for (int i = 0; i < 17; ++i)
        ut += (i < fält.size() ? fält[i] : QByteArray("-")) + "\r\n";
    return ut;
}

} // namespace Testmiljo
