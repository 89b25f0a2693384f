#pragma once

#include "radicale.h"
#include "synk/motor.h"
#include "synk/tillstand.h"

#include <QTest>
#include <algorithm>
#include <map>

// A register as the sync sees it: its slots and its sync state, plus the save
// and reopen that compacts the slots the way the register file does.
struct Provregister {
    std::vector<Post> platser;
    std::vector<PostId> ider; // as the open register gives them: a new id for every new record
    PostId nästaId = 1;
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
    PostId id(int plats) const { return plats >= 0 && size_t(plats) < ider.size() ? ider[size_t(plats)] : 0; }
    int antalMed(const QString &efternamn) const {
        return int(std::count_if(platser.begin(), platser.end(),
                                 [&](const Post &p) { return p.Aktiv != 0 && p.Efternamn == efternamn; }));
    }
    // Into the lowest free slot, as a new record.
    void läggTill(Post p) {
        p.Aktiv = -1;
        ider.resize(platser.size(), 0);
        for (size_t i = 0; i < platser.size(); ++i)
            if (platser[i].Aktiv == 0) {
                platser[i] = std::move(p);
                ider[i] = nästaId++;
                return;
            }
        platser.push_back(std::move(p));
        ider.push_back(nästaId++);
    }
    void taBort(int plats) {
        platser[size_t(plats)] = Post{};
        ider.resize(platser.size(), 0);
        ider[size_t(plats)] = 0;
    }

    Synk::Synkindata indata(const QString &lösenord) const {
        Synk::Synkindata in;
        in.tillstånd = tillstånd;
        in.platser = platser;
        in.ider = ider;
        in.nästaId = nästaId;
        in.lösenord = lösenord;
        return in;
    }
    void tillämpa(const Synk::Synkresultat &res) {
        platser = res.platser;
        ider = res.ider;
        nästaId = std::max(nästaId, res.nästaId);
        tillstånd = res.tillstånd;
    }

    // Saves (the state goes through its file, records become file positions)
    // and opens again, which gives every record a new id; with another file
    // hash it is a register changed elsewhere.
    void sparaOchÖppna(bool sammaFil = true) {
        std::map<PostId, int> position;
        std::vector<Post> sparade;
        ider.resize(platser.size(), 0);
        for (size_t i = 0; i < platser.size(); ++i)
            if (platser[i].Aktiv != 0) {
                position[ider[i]] = int(sparade.size());
                sparade.push_back(platser[i]);
            }
        const QString sökväg = QStringLiteral("register.rgr");
        const QByteArray json = Synk::Synkfil::tillJson(tillstånd, sökväg, "hash1", [&](PostId id) {
            const auto it = position.find(id);
            return it == position.end() ? -1 : it->second;
        });
        platser = sparade;
        ider.clear();
        for (size_t i = 0; i < platser.size(); ++i)
            ider.push_back(nästaId++);
        auto t = Synk::Synkfil::frånJson(json, sökväg, sammaFil ? "hash1" : "hash2", [&](int p) {
            return p >= 0 && size_t(p) < ider.size() ? ider[size_t(p)] : PostId(0);
        });
        QVERIFY(t);
        tillstånd = *t;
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
