#pragma once

// What the fuzz targets share: the fuzzer's bytes as texts.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzzstod {

inline QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The bytes as UTF-16 code units, so every code point (and lone surrogates) can appear.
inline QString utf16(const uint8_t *data, size_t size) {
    return QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
}

// n texts: the input cut at its zero bytes (pairs of zero bytes in UTF-16).
inline QStringList texter(const uint8_t *data, size_t size, int n) {
    QStringList ut = utf16(data, size).split(QChar(u'\0'));
    while (ut.size() < n)
        ut << QString();
    return ut.mid(0, n);
}

// Stops the run with the fuzzer's crash report when a rule is broken, naming the rule's line.
inline void krav(bool villkor, const char *fil = __builtin_FILE(), int rad = __builtin_LINE()) {
    if (villkor)
        return;
    std::fprintf(stderr, "krav bröts: %s:%d\n", fil, rad);
    std::abort();
}

} // namespace Fuzzstod
