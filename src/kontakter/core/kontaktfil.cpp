#include "kontakter/core/kontaktfil.h"

#include "kontakter/core/csv.h"
#include "kontakter/core/vcard.h"
#include "register/registerfil.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <iterator>
#include <thread>

namespace Kontaktfil {

namespace {

struct Del {
    std::vector<Post> poster;
    std::vector<bool> ersatt;
    std::vector<QStringList> utanPlats;
    std::vector<QStringList> kortuppgifter;
    std::vector<QString> uid;
    QString fel;
    QStringList varningar;
};

void läsDel(QByteArrayView data, const Vcard::Gränser &g, Del &d, std::atomic<qint64> *förlopp) {
    d.fel = Vcard::läsVarje(
        data, g,
        [&d](Vcard::Kort &&k) {
            Vcard::Tolkning t = Vcard::tillPost(k, Vcard::Läge::Import);
            d.poster.push_back(std::move(t.post));
            d.ersatt.push_back(t.ersatt);
            d.utanPlats.push_back(std::move(t.utanPlats));
            d.kortuppgifter.push_back(std::move(t.kortuppgifter));
            d.uid.push_back(k.uid());
        },
        &d.varningar, förlopp);
}

// Where a line "BEGIN:VCARD" starts at or after från, or -1.
qsizetype nästaKortstart(QByteArrayView data, qsizetype från) {
    while (från < data.size()) {
        const qsizetype i = data.indexOf("\nBEGIN:VCARD", från);
        if (i < 0)
            return -1;
        if (i + 12 < data.size() && (data[i + 12] == '\r' || data[i + 12] == '\n'))
            return i + 1;
        från = i + 1;
    }
    return -1;
}

} // namespace

// A large file is read in parts on several threads, each part beginning at a
// card of its own. Parts read that way give exactly what one reading gives as
// long as each ends where a card ended; if any part has anything to report
// (a card left open, lines outside cards, a limit), the whole file is read
// again in one piece, so every message names the right line.
void läsVcard(QByteArrayView data, Import &r, std::atomic<qint64> *förlopp) {
    Vcard::Gränser g;
    g.maxFil = MaxFil;
    g.behållRader = false;
    const int trådar =
        data.size() < (qsizetype(1) << 20) ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    std::vector<qsizetype> gränser = {0};
    for (int i = 1; i < trådar; ++i) {
        const qsizetype start = nästaKortstart(data, std::max(gränser.back() + 1, data.size() * i / trådar));
        if (start < 0)
            break;
        gränser.push_back(start);
    }
    gränser.push_back(data.size());
    std::vector<Del> delar(gränser.size() - 1);
    bool hel = delar.size() == 1;
    if (!hel) {
        std::vector<std::thread> arbetare;
        for (size_t i = 0; i < delar.size(); ++i)
            arbetare.emplace_back(läsDel, data.sliced(gränser[i], gränser[i + 1] - gränser[i]), std::cref(g),
                                  std::ref(delar[i]), förlopp);
        for (std::thread &t : arbetare)
            t.join();
        size_t antal = 0;
        for (const Del &d : delar) {
            antal += d.poster.size();
            if (!d.fel.isEmpty() || !d.varningar.isEmpty())
                hel = true;
        }
        if (antal > size_t(g.maxKort))
            hel = true;
    }
    if (hel) {
        delar.assign(1, Del());
        if (förlopp)
            förlopp->store(0);
        läsDel(data, g, delar.front(), förlopp);
    }
    size_t antal = 0;
    for (const Del &d : delar)
        antal += d.poster.size();
    r.poster.reserve(antal);
    r.ersatt.reserve(antal);
    r.utanPlats.reserve(antal);
    r.kortuppgifter.reserve(antal);
    r.uid.reserve(antal);
    for (Del &d : delar) {
        std::move(d.poster.begin(), d.poster.end(), std::back_inserter(r.poster));
        r.ersatt.insert(r.ersatt.end(), d.ersatt.begin(), d.ersatt.end());
        std::move(d.utanPlats.begin(), d.utanPlats.end(), std::back_inserter(r.utanPlats));
        std::move(d.kortuppgifter.begin(), d.kortuppgifter.end(), std::back_inserter(r.kortuppgifter));
        std::move(d.uid.begin(), d.uid.end(), std::back_inserter(r.uid));
    }
    r.fel = delar.front().fel;
    r.ok = r.fel.isEmpty();
    // Parts read apart have no warnings: any one sends the file back to one reading.
    r.varningar = std::move(delar.front().varningar);
}

namespace {

// Whether the data is a register file of at least one record: 17 lines per
// record, read by the register's own rules.
bool ärRegister(QByteArrayView data) {
    if (data.isEmpty())
        return false;
    const Registerfil::Läsning l = Registerfil::läs(data);
    return l.ok && !l.poster.empty();
}

} // namespace

Format formatFör(QByteArrayView data, const QString &sökväg) {
    if (Vcard::ärVcard(data))
        return Format::Vcard;
    const QString ändelse = QFileInfo(sökväg).suffix().toLower();
    // A register saved under a contact file's name is read as the register it is.
    if (ändelse == u"vcf" || ändelse == u"vcard")
        return ärRegister(data) ? Format::Register : Format::Vcard;
    if (ändelse == u"csv")
        return !Csv::harRubrik(data) && ärRegister(data) ? Format::Register : Format::Csv;
    return Format::Register;
}

Import läs(QByteArrayView data, const QString &sökväg, std::atomic<qint64> *förlopp) {
    Import r;
    r.format = formatFör(data, sökväg);
    switch (r.format) {
    case Format::Register: {
        Registerfil::Läsning l = Registerfil::läs(data);
        r.poster = std::move(l.poster);
        r.ok = l.ok;
        r.ersatt.assign(r.poster.size(), false);
        r.utanPlats.assign(r.poster.size(), {});
        r.kortuppgifter.assign(r.poster.size(), {});
        r.uid.assign(r.poster.size(), {});
        break;
    }
    case Format::Vcard: {
        läsVcard(data, r, förlopp);
        break;
    }
    case Format::Csv: {
        Csv::Gränser g;
        g.maxFil = MaxFil;
        Csv::Läsning l = Csv::läs(data, g, förlopp);
        r.poster = std::move(l.poster);
        r.ersatt = std::move(l.ersatt);
        r.utanPlats = std::move(l.utanPlats);
        r.kortuppgifter.assign(r.poster.size(), {});
        r.uid.assign(r.poster.size(), {});
        r.fel = l.fel;
        r.ok = l.fel.isEmpty();
        break;
    }
    }
    return r;
}

Import läsFil(const QString &sökväg, std::atomic<qint64> *förlopp) {
    // Through the one reader: only a regular file up to the limit is read,
    // and nothing ever blocks (a FIFO, a device).
    const Lasare::Läsning l = Lasare::läs(sökväg, Lasare::Tak::Kontaktfil);
    if (!l) {
        Import r;
        r.format = formatFör({}, sökväg);
        r.ok = false;
        r.oläslig = true;
        r.fel = l.orsak;
        return r;
    }
    return läs(*l.data, sökväg, förlopp);
}

QString visningsnamn(const Post &p) {
    QStringList delar;
    if (!ärTomt(p.Förnamn) && !p.Förnamn.isEmpty())
        delar << p.Förnamn;
    if (!ärTomt(p.Efternamn) && !p.Efternamn.isEmpty())
        delar << p.Efternamn;
    return delar.isEmpty() ? QStringLiteral("(utan namn)") : delar.join(u' ');
}

QString härleddUid(const Post &p, int namnsake) {
    // A name-based UUID (version 5) in a namespace of the program's own.
    static const QUuid rymd = QUuid::fromString(u"6f1d2c3a-8e0b-4d57-9a41-5b7e2f0c9d13");
    QByteArray namn = p.Efternamn.toUtf8();
    namn += '\n';
    namn += p.Förnamn.toUtf8();
    namn += '\n';
    namn += QByteArray::number(namnsake);
    return QUuid::createUuidV5(rymd, namn).toString(QUuid::WithoutBraces);
}

std::vector<QString> uidFör(const std::vector<Post> &poster, const std::vector<QString> &kända) {
    std::vector<QString> uid(poster.size());
    QSet<QString> använda;
    // The known UIDs first, each to the first record that has it.
    for (size_t i = 0; i < poster.size() && i < kända.size(); ++i)
        if (!kända[i].isEmpty() && !använda.contains(kända[i])) {
            uid[i] = kända[i];
            använda.insert(kända[i]);
        }
    QHash<std::pair<QString, QString>, int> namnsakar;
    for (size_t i = 0; i < poster.size(); ++i) {
        int &n = namnsakar[{poster[i].Efternamn, poster[i].Förnamn}];
        if (!uid[i].isEmpty())
            continue;
        QString u;
        do
            u = härleddUid(poster[i], n++);
        while (använda.contains(u));
        uid[i] = u;
        använda.insert(u);
    }
    return uid;
}

QByteArray somVcard(const std::vector<Post> &poster, const std::vector<QString> &givna) {
    const std::vector<QString> uid = givna.size() == poster.size() ? givna : uidFör(poster);
    // A large register is written in parts on several threads, joined in order.
    const size_t trådar = poster.size() < 2000 ? 1 : size_t(std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
    std::vector<QByteArray> delar(trådar);
    // The birthdays from the identity numbers are those of today's reading.
    const QDate idag = QDate::currentDate();
    auto skriv = [&poster, &uid, &delar, trådar, idag](size_t del) {
        const size_t från = poster.size() * del / trådar, till = poster.size() * (del + 1) / trådar;
        QByteArray &ut = delar[del];
        ut.reserve(qsizetype(till - från) * 400);
        for (size_t i = från; i < till; ++i)
            Vcard::läggTillKort(ut, poster[i], uid[i], idag);
    };
    if (trådar == 1) {
        skriv(0);
        return delar.front();
    }
    std::vector<std::thread> arbetare;
    for (size_t i = 0; i < trådar; ++i)
        arbetare.emplace_back(skriv, i);
    for (std::thread &t : arbetare)
        t.join();
    qsizetype storlek = 0;
    for (const QByteArray &d : delar)
        storlek += d.size();
    QByteArray ut;
    ut.reserve(storlek);
    for (const QByteArray &d : delar)
        ut += d;
    return ut;
}

} // namespace Kontaktfil
