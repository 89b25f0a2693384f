/*
 * Turns the two desktop protocols' calls into calls on the shared Sökare and reshapes its answers
 * for the bus. Every slot first calls m_väck, so the idle timer restarts before any register is
 * read. A search hands out ids; the desktop sends one back to have it shown or opened, and it is
 * looked up afresh each time, so a hit can vanish between two calls.
 */
#include "sokleverantor/leverantor.h"

#include <QDBusMetaType>

namespace Sokleverantor {

namespace {

// The opener's bool stops here, as neither ActivateResult nor Run returns anything that could
// carry it.
void öppna(Skrivbordssok::Sökare &sökare, const Öppnare &öppnare, const QString &id) {
    if (const std::optional<Skrivbordssok::Öppning> ö = sökare.öppning(id))
        öppnare(*ö);
    else
        qCWarning(loggSkrivbordssök).noquote() << "the hit" << id << "is no longer in its register: nothing is opened";
}

} // namespace

QStringList GnomeLeverantor::GetInitialResultSet(const QStringList &terms) {
    m_väck();
    return m_sökare.sök(terms);
}

QStringList GnomeLeverantor::GetSubsearchResultSet(const QStringList &, const QStringList &terms) {
    m_väck();
    return m_sökare.sök(terms);
}

QList<QVariantMap> GnomeLeverantor::GetResultMetas(const QStringList &identifiers) {
    m_väck();
    QList<QVariantMap> ut;
    for (const QString &id : identifiers) {
        // A hit whose record is gone is left out, so the answer can be shorter than identifiers;
        // each map carries its own id.
        const std::optional<Skrivbordssok::Visning> v = m_sökare.visning(id);
        if (!v)
            continue;
        ut << QVariantMap{{QStringLiteral("id"), id},
                          {QStringLiteral("name"), v->namn},
                          {QStringLiteral("description"), v->telefon},
                          {QStringLiteral("gicon"), Ikon}};
    }
    return ut;
}

void GnomeLeverantor::ActivateResult(const QString &identifier, const QStringList &, uint) {
    m_väck();
    öppna(m_sökare, m_öppna, identifier);
}

// An Öppning with an empty fil makes main's opener start the program without arguments; the typed
// words are not passed on.
void GnomeLeverantor::LaunchSearch(const QStringList &, uint) {
    m_väck();
    // The program itself, on its favourite register.
    m_öppna({});
}

// The order and types written here are the D-Bus signature, and operator>> must read them in the
// same order.
QDBusArgument &operator<<(QDBusArgument &a, const Kortraff &t) {
    a.beginStructure();
    a << t.id << t.text << t.ikon << t.typ << t.relevans << t.egenskaper;
    a.endStructure();
    return a;
}

const QDBusArgument &operator>>(const QDBusArgument &a, Kortraff &t) {
    a.beginStructure();
    a >> t.id >> t.text >> t.ikon >> t.typ >> t.relevans >> t.egenskaper;
    a.endStructure();
    return a;
}

QDBusArgument &operator<<(QDBusArgument &a, const Koratgard &t) {
    a.beginStructure();
    a << t.id << t.text << t.ikon;
    a.endStructure();
    return a;
}

const QDBusArgument &operator>>(const QDBusArgument &a, Koratgard &t) {
    a.beginStructure();
    a >> t.id >> t.text >> t.ikon;
    a.endStructure();
    return a;
}

// Even an empty list needs its element type registered, since the reply is still sent as a(sss).
Koratgarder KrunnerLeverantor::Actions() {
    m_väck();
    return {};
}

Kortraffar KrunnerLeverantor::Match(const QString &query) {
    m_väck();
    // KRunner's kinds of match: 30 is a possible match, which runs on Enter.
    constexpr int Möjlig = 30;
    Kortraffar ut;
    // The whole query goes as one element: sök joins its words with spaces, so "anna berg"
    // searches like GNOME's "anna", "berg".
    const QStringList träffar = m_sökare.sök({query});
    // Skipped hits still use up their index. With MaxTräffar at 50 the relevance runs from 0.9
    // down to 0.41; a limit above 90 would bring it to zero.
    for (qsizetype i = 0; i < träffar.size(); ++i) {
        const std::optional<Skrivbordssok::Visning> v = m_sökare.visning(träffar[i]);
        if (!v)
            continue;
        Kortraff t;
        t.id = träffar[i];
        t.text = v->namn;
        t.ikon = Ikon;
        t.typ = Möjlig;
        // KRunner sorts by relevance: the hits keep their order.
        t.relevans = 0.9 - 0.01 * double(i);
        if (!v->telefon.isEmpty())
            t.egenskaper.insert(QStringLiteral("subtext"), v->telefon);
        ut << t;
    }
    return ut;
}

void KrunnerLeverantor::Run(const QString &matchId, const QString &) {
    m_väck();
    öppna(m_sökare, m_öppna, matchId);
}

QVariantMap KrunnerLeverantor::Config() {
    m_väck();
    return {};
}

void KrunnerLeverantor::Teardown() { m_väck(); }

// Each structure comes before its list, whose signature is built from the element's.
void registreraTyper() {
    qDBusRegisterMetaType<Kortraff>();
    qDBusRegisterMetaType<Kortraffar>();
    qDBusRegisterMetaType<Koratgard>();
    qDBusRegisterMetaType<Koratgarder>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

} // namespace Sokleverantor
