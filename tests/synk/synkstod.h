#pragma once

#include "radicale.h"
#include "synk/motor.h"
#include "synk/tillstand.h"

#include <QTest>
#include <algorithm>

// A register as the sync sees it: its slots and its sync state, plus the save
// and reopen that compacts the slots the way the register file does.
struct Provregister {
    std::vector<Post> platser;
    Synk::Synktillstånd tillstånd;

    int antal() const {
        return int(std::count_if(platser.begin(), platser.end(), [](const Post &p) { return p.Aktiv != 0; }));
    }
    // The slot of the record with this surname and first name, -1 when none.
    int plats(const QString &efternamn, const QString &förnamn = {}) const {
        for (int i = 0; i < int(platser.size()); ++i)
            if (platser[size_t(i)].Aktiv != 0 && platser[size_t(i)].Efternamn == efternamn &&
                (förnamn.isEmpty() || platser[size_t(i)].Förnamn == förnamn))
                return i;
        return -1;
    }
    int antalMed(const QString &efternamn) const {
        return int(std::count_if(platser.begin(), platser.end(),
                                 [&](const Post &p) { return p.Aktiv != 0 && p.Efternamn == efternamn; }));
    }
    void läggTill(Post p) {
        p.Aktiv = -1;
        for (Post &plats : platser)
            if (plats.Aktiv == 0) {
                plats = std::move(p);
                return;
            }
        platser.push_back(std::move(p));
    }
    void taBort(int plats) { platser[size_t(plats)] = Post{}; }

    // Saves (the state goes through its file, slots become file positions) and
    // opens again; with another file hash it is a register changed elsewhere.
    void sparaOchÖppna(bool sammaFil = true) {
        std::vector<int> position(platser.size(), -1);
        std::vector<Post> sparade;
        for (size_t i = 0; i < platser.size(); ++i)
            if (platser[i].Aktiv != 0) {
                position[i] = int(sparade.size());
                sparade.push_back(platser[i]);
            }
        const QString sökväg = QStringLiteral("register.rgr");
        const QByteArray json = Synk::Synkfil::tillJson(tillstånd, sökväg, "hash1", position);
        auto t = Synk::Synkfil::frånJson(json, sökväg, sammaFil ? "hash1" : "hash2");
        QVERIFY(t);
        tillstånd = *t;
        platser = sparade;
    }
};

inline Post post(const QString &efternamn, const QString &förnamn, const QString &mobil = QStringLiteral("-"),
                 const QString &email = QStringLiteral("-")) {
    Post p;
    for (const Fält f : FilOrdning)
        p.*f = Tomt();
    p.Efternamn = efternamn;
    p.Förnamn = förnamn;
    p.Mobil = mobil;
    p.Email = email;
    p.Aktiv = -1;
    return p;
}

// A card as another client writes it.
inline QByteArray kort(const QString &uid, const QString &efternamn, const QString &förnamn,
                       const QByteArray &mer = {}) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid.toUtf8() + "\r\nN:" + efternamn.toUtf8() + ";" +
           förnamn.toUtf8() + ";;;\r\nFN:" + förnamn.toUtf8() + " " + efternamn.toUtf8() + "\r\n" + mer +
           "END:VCARD\r\n";
}
