#include "kontakter/core/kontaktfil.h"

#include "kontakter/core/csv.h"
#include "kontakter/core/vcard.h"
#include "register/registerfil.h"

#include <QFileInfo>

namespace Kontaktfil {

Format formatFör(QByteArrayView början, const QString &sökväg) {
    if (Vcard::ärVcard(början))
        return Format::Vcard;
    const QString ändelse = QFileInfo(sökväg).suffix().toLower();
    if (ändelse == u"vcf" || ändelse == u"vcard")
        return Format::Vcard;
    if (ändelse == u"csv")
        return Format::Csv;
    return Format::Register;
}

Import läs(QByteArrayView data, const QString &sökväg) {
    Import r;
    r.format = formatFör(data.first(std::min<qsizetype>(data.size(), 4096)), sökväg);
    switch (r.format) {
    case Format::Register: {
        Registerfil::Läsning l = Registerfil::läs(data.toByteArray());
        r.poster = std::move(l.poster);
        r.ok = l.ok;
        r.ersatt.assign(r.poster.size(), false);
        r.utanPlats.assign(r.poster.size(), {});
        break;
    }
    case Format::Vcard: {
        Vcard::Gränser g;
        g.maxFil = MaxFil;
        g.behållRader = false;
        r.fel = Vcard::läsVarje(data, g, [&r](Vcard::Kort &&k) {
            Vcard::Tolkning t = Vcard::tillPost(k, Vcard::Läge::Import);
            r.poster.push_back(std::move(t.post));
            r.ersatt.push_back(t.ersatt);
            r.utanPlats.push_back(std::move(t.utanPlats));
        });
        r.ok = r.fel.isEmpty();
        break;
    }
    case Format::Csv: {
        Csv::Gränser g;
        g.maxFil = MaxFil;
        Csv::Läsning l = Csv::läs(data, g);
        r.poster = std::move(l.poster);
        r.ersatt = std::move(l.ersatt);
        r.utanPlats = std::move(l.utanPlats);
        r.fel = l.fel;
        r.ok = l.fel.isEmpty();
        break;
    }
    }
    return r;
}

Import läsFil(const QString &sökväg) {
    // Read through the register's own reader of bytes: only a regular file up
    // to the limit is read, and nothing ever blocks (a FIFO, a device).
    const std::optional<QByteArray> data = Registerfil::läsBytes(sökväg, MaxFil);
    if (!data) {
        Import r;
        r.format = formatFör({}, sökväg);
        r.ok = false;
        r.oläslig = true;
        return r;
    }
    return läs(*data, sökväg);
}

QString visningsnamn(const Post &p) {
    QStringList delar;
    if (!ärTomt(p.Förnamn) && !p.Förnamn.isEmpty())
        delar << p.Förnamn;
    if (!ärTomt(p.Efternamn) && !p.Efternamn.isEmpty())
        delar << p.Efternamn;
    return delar.isEmpty() ? QStringLiteral("(utan namn)") : delar.join(u' ');
}

QByteArray somVcard(const std::vector<Post> &poster) {
    QByteArray ut;
    ut.reserve(qsizetype(poster.size()) * 300);
    for (const Post &p : poster)
        ut += Vcard::nyttKort(p, Vcard::nyttUid());
    return ut;
}

} // namespace Kontaktfil
