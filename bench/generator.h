/*
 * Builds contact records from short fixed word lists and one seeded random engine, and encodes
 * such records as register bytes. The engine starts afresh in each call and is read in sequence,
 * so a record depends on the seed and its position, not on the count: with the same seed, the
 * first 1000 records of 10000 equal a register of 1000. Adding, removing or moving a draw changes
 * the records after it, and with them the data behind the timings.
 */
#pragma once

#include "register/post.h"
#include "register/registerfil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <random>
#include <vector>

// Generated registers of realistic Swedish contacts (å, ä, ö included), the
// same every run for a given size.
namespace Generator {

inline std::vector<Post> poster(int antal, unsigned frö = 7) {
    static const QStringList efternamn = {
        QStringLiteral("Andersson"),  QStringLiteral("Johansson"), QStringLiteral("Karlsson"),
        QStringLiteral("Nilsson"),    QStringLiteral("Eriksson"),  QStringLiteral("Larsson"),
        QStringLiteral("Olsson"),     QStringLiteral("Persson"),   QStringLiteral("Svensson"),
        QStringLiteral("Gustafsson"), QStringLiteral("Åberg"),     QStringLiteral("Ängström"),
        QStringLiteral("Öberg"),      QStringLiteral("Lindqvist"), QStringLiteral("Bäckström"),
        QStringLiteral("Sjögren"),    QStringLiteral("Håkansson"), QStringLiteral("Fröberg"),
        QStringLiteral("Wallin"),     QStringLiteral("Ekström"),   QStringLiteral("Holmgren"),
        QStringLiteral("Löfgren"),    QStringLiteral("Nordström"), QStringLiteral("Söderberg"),
    };
    static const QStringList förnamn = {
        QStringLiteral("Anna"),  QStringLiteral("Eva"),    QStringLiteral("Maria"),  QStringLiteral("Karin"),
        QStringLiteral("Sara"),  QStringLiteral("Åsa"),    QStringLiteral("Märta"),  QStringLiteral("Lars"),
        QStringLiteral("Erik"),  QStringLiteral("Anders"), QStringLiteral("Björn"),  QStringLiteral("Örjan"),
        QStringLiteral("Göran"), QStringLiteral("Per"),    QStringLiteral("Ingrid"), QStringLiteral("Jönas"),
    };
    static const QStringList orter = {
        QStringLiteral("Stockholm"), QStringLiteral("Göteborg"), QStringLiteral("Malmö"), QStringLiteral("Örebro"),
        QStringLiteral("Växjö"),     QStringLiteral("Umeå"),     QStringLiteral("Luleå"), QStringLiteral("Jönköping"),
    };
    std::mt19937 slump(frö);
    // The list must not be empty, since its size is the divisor. A draw of 50 from the 24 surnames
    // gives 50 % 24 = 2, Karlsson.
    auto välj = [&](const QStringList &l) { return l[int(slump() % unsigned(l.size()))]; };
    // The digits are kept as text, so leading zeros survive.
    auto siffror = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + char16_t(slump() % 10));
        return s;
    };
    std::vector<Post> ut;
    // A negative count would turn into a huge size here; zero gives an empty register.
    ut.reserve(size_t(antal));
    for (int i = 0; i < antal; ++i) {
        Post p;
        p.Efternamn = välj(efternamn) + (slump() % 3 == 0 ? QStringLiteral("-") + välj(efternamn) : QString());
        p.Förnamn = välj(förnamn);
        // Cut from a freshly drawn first name, which need not be the record's own.
        p.Smeknamn = slump() % 4 == 0 ? välj(förnamn).left(3) : Tomt();
        p.Telhem = QStringLiteral("0") + siffror(2) + QStringLiteral("-") + siffror(6);
        // The digits are drawn just when the test gives 1, so records differ in how many draws
        // they use.
        p.Telarbete = slump() % 2 ? QStringLiteral("0") + siffror(2) + QStringLiteral("-") + siffror(6) : Tomt();
        p.Mobil = QStringLiteral("07") + siffror(1) + QStringLiteral("-") + siffror(7);
        p.Fax = Tomt();
        p.Email = p.Förnamn.toLower() + QStringLiteral(".") + QString::number(i) + QStringLiteral("@example.se");
        p.Hemsida = slump() % 3 == 0 ? QStringLiteral("www.example.se/") + QString::number(i) : Tomt();
        // Random digits in the 6-4 shape, not derived from a date or checksum.
        p.Personnummer = siffror(6) + QStringLiteral("-") + siffror(4);
        p.PostAdress = QStringLiteral("Storgatan ") + QString::number(1 + slump() % 120);
        p.Postnummer = siffror(3) + QStringLiteral(" ") + siffror(2);
        p.Ort = välj(orter);
        p.Land = QStringLiteral("Sverige");
        p.Box = Tomt();
        p.Notering1 = slump() % 5 == 0 ? QStringLiteral("Träffades på mässan i ") + välj(orter) : Tomt();
        p.Notering2 = Tomt();
        ut.push_back(std::move(p));
    }
    return ut;
}

// Hands the same buffer to each call, so the records follow in the order given, with nothing added
// here before or between them.
inline QByteArray filbytes(const std::vector<Post> &poster) {
    QByteArray ut;
    for (const Post &p : poster)
        Registerfil::kodaPost(p, ut);
    return ut;
}

} // namespace Generator
