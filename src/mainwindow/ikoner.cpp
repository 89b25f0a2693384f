#include "mainwindow/ikoner.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

namespace {

// A theme icon that is looked up when it is first drawn or measured, not
// when it is made: a look-up walks the desktop's icon theme, and the main
// window makes all its pictures while it is built, hidden, before the About
// box shows. Once looked up it is the theme's icon, or the program's own
// picture when the theme lacks it, exactly as QIcon::fromTheme gives them.
class Temaikon : public QIconEngine {
public:
    Temaikon(QString namn, QIcon reserv) : m_namn(std::move(namn)), m_reserv(std::move(reserv)) {}

    void paint(QPainter *målare, const QRect &ruta, QIcon::Mode läge, QIcon::State tillstånd) override {
        ikon().paint(målare, ruta, Qt::AlignCenter, läge, tillstånd);
    }
    QSize actualSize(const QSize &storlek, QIcon::Mode läge, QIcon::State tillstånd) override {
        return ikon().actualSize(storlek, läge, tillstånd);
    }
    QPixmap pixmap(const QSize &storlek, QIcon::Mode läge, QIcon::State tillstånd) override {
        return ikon().pixmap(storlek, 1.0, läge, tillstånd);
    }
    QPixmap scaledPixmap(const QSize &storlek, QIcon::Mode läge, QIcon::State tillstånd, qreal) override {
        // The size asked for is already in device pixels.
        return ikon().pixmap(storlek, 1.0, läge, tillstånd);
    }
    QList<QSize> availableSizes(QIcon::Mode läge, QIcon::State tillstånd) override {
        return ikon().availableSizes(läge, tillstånd);
    }
    QString iconName() override { return ikon().name(); }
    // Never null: the program's own picture stands in for a missing theme icon.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("Vikanto7Temaikon"); }
    QIconEngine *clone() const override { return new Temaikon(*this); }

private:
    const QIcon &ikon() {
        if (!m_uppslagen) {
            m_ikon = QIcon::fromTheme(m_namn, m_reserv);
            m_uppslagen = true;
        }
        return m_ikon;
    }

    QString m_namn;
    QIcon m_reserv;
    QIcon m_ikon;
    bool m_uppslagen = false;
};

} // namespace

QIcon Ikon(const QString &temanamn, const QString &egetNamn) {
    const QString eget = QStringLiteral(":/ikoner/") + egetNamn + QStringLiteral(".png");
    QIcon reserv;
    if (QFile::exists(eget))
        reserv = QIcon(eget);
    if (temanamn.isEmpty())
        return reserv;
    if (reserv.isNull())
        return QIcon::fromTheme(temanamn, reserv);
    return QIcon(new Temaikon(temanamn, reserv));
}
