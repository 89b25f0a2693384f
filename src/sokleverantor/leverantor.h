#pragma once

#include "sokleverantor/core/skrivbordssok.h"

#include <QDBusArgument>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The desktop's search over the session bus: GNOME Shell's search provider
// (org.gnome.Shell.SearchProvider2) and KRunner's D-Bus runner
// (org.kde.krunner1), both answered by one Skrivbordssok::Sökare. A hit opens
// through öppna: the register and the record's place in it.
namespace Sokleverantor {

inline const QString Tjänst = QStringLiteral("org.example.Vikanto7.SearchProvider");
inline const QString GnomeSökväg = QStringLiteral("/org/example/Vikanto7/SearchProvider");
inline const QString KrunnerSökväg = QStringLiteral("/org/example/Vikanto7/Krunner");
// The program's icon, as its desktop entry names it.
inline const QString Ikon = QStringLiteral("org.example.Vikanto7");

using Öppnare = std::function<bool(const Skrivbordssok::Öppning &)>;
// Called at every call from the desktop (the idle timer starts again).
using Väckare = std::function<void()>;

class GnomeLeverantor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    GnomeLeverantor(Skrivbordssok::Sökare &sökare, Öppnare öppna, Väckare väck, QObject *parent = nullptr)
        : QObject(parent), m_sökare(sökare), m_öppna(std::move(öppna)), m_väck(std::move(väck)) {}

public Q_SLOTS:
    QStringList GetInitialResultSet(const QStringList &terms);
    // A new search in full: the earlier hits were cut at the limit, and the
    // registers may have changed since.
    QStringList GetSubsearchResultSet(const QStringList &previous_results, const QStringList &terms);
    QList<QVariantMap> GetResultMetas(const QStringList &identifiers);
    void ActivateResult(const QString &identifier, const QStringList &terms, uint timestamp);
    void LaunchSearch(const QStringList &terms, uint timestamp);

private:
    Skrivbordssok::Sökare &m_sökare;
    Öppnare m_öppna;
    Väckare m_väck;
};

// One match as KRunner takes it: (sssida{sv}).
struct Kortraff {
    QString id;
    QString text;
    QString ikon;
    int typ = 0;
    double relevans = 0;
    QVariantMap egenskaper;
};
using Kortraffar = QList<Kortraff>;

// An action KRunner offers on a match: (sss). There are none.
struct Koratgard {
    QString id;
    QString text;
    QString ikon;
};
using Koratgarder = QList<Koratgard>;

QDBusArgument &operator<<(QDBusArgument &a, const Kortraff &t);
const QDBusArgument &operator>>(const QDBusArgument &a, Kortraff &t);
QDBusArgument &operator<<(QDBusArgument &a, const Koratgard &t);
const QDBusArgument &operator>>(const QDBusArgument &a, Koratgard &t);

class KrunnerLeverantor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    KrunnerLeverantor(Skrivbordssok::Sökare &sökare, Öppnare öppna, Väckare väck, QObject *parent = nullptr)
        : QObject(parent), m_sökare(sökare), m_öppna(std::move(öppna)), m_väck(std::move(väck)) {}

public Q_SLOTS:
    Koratgarder Actions();
    Kortraffar Match(const QString &query);
    void Run(const QString &matchId, const QString &actionId);
    // Plasma 6 asks the runner's settings once and says when a session of
    // questions ends; the runner has no settings and keeps its registers.
    QVariantMap Config();
    void Teardown();

private:
    Skrivbordssok::Sökare &m_sökare;
    Öppnare m_öppna;
    Väckare m_väck;
};

// Makes the two structures known to QtDBus; before the objects are registered.
void registreraTyper();

} // namespace Sokleverantor

Q_DECLARE_METATYPE(Sokleverantor::Kortraff)
Q_DECLARE_METATYPE(Sokleverantor::Koratgard)
