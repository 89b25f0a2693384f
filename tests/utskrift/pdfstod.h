#pragma once

// Reading a printed PDF back with poppler's own tools, as a user's PDF reader
// would: its text page by page, its page count and size, its fonts, and where
// each word stands (pdftotext -bbox, in points from the page's top-left).
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace Pdf {

inline QString kör(const QString &program, const QStringList &argument) {
    QProcess p;
    p.start(program, argument);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (from 1), or of all pages when sida is 0.
inline QString text(const QString &pdf, int sida = 0) {
    QStringList arg{QStringLiteral("-layout")};
    if (sida > 0)
        arg << QStringLiteral("-f") << QString::number(sida) << QStringLiteral("-l") << QString::number(sida);
    return kör(QStringLiteral("pdftotext"), arg << pdf << QStringLiteral("-"));
}

inline int sidor(const QString &pdf) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(kör(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size of the first page in millimetres.
inline QSizeF sidstorlek(const QString &pdf) {
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                       .match(kör(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * (25.4 / 72) : QSizeF();
}

struct Ord {
    int sida;
    double x0, y0, x1, y1; // mm
    QString text;
};

inline QList<Ord> ord(const QString &pdf) {
    QList<Ord> ut;
    const QString xml = kör(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression del(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    constexpr double mm = 25.4 / 72;
    int sida = 0;
    for (auto it = del.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++sida;
            continue;
        }
        ut.push_back({sida, m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm, m.captured(3).toDouble() * mm,
                      m.captured(4).toDouble() * mm, m.captured(5)});
    }
    return ut;
}

// Whether every font of the file is embedded (pdffonts' "emb" column).
inline bool typsnittInbäddade(const QString &pdf) {
    const QStringList rader = kör(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (rader.size() < 3)
        return false;
    for (const QString &r : rader.mid(2)) {
        const QStringList f = r.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name type [type...] encoding emb sub uni object ID: emb is the fifth from the end.
        if (f.size() < 6 || f[f.size() - 5] != QStringLiteral("yes"))
            return false;
    }
    return true;
}

} // namespace Pdf
