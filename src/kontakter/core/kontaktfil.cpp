#include "kontakter/core/kontaktfil.h"

#include "kontakter/core/csv.h"
#include "kontakter/core/vcard.h"
#include "register/registerfil.h"

#include <QFile>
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
        Vcard::Läsning l = Vcard::läs(data, g);
        r.poster.reserve(l.kort.size());
        for (const Vcard::Kort &k : l.kort) {
            Vcard::Tolkning t = Vcard::tillPost(k, Vcard::Läge::Import);
            r.poster.push_back(std::move(t.post));
            r.ersatt.push_back(t.ersatt);
            r.utanPlats.push_back(std::move(t.utanPlats));
        }
        r.fel = l.fel;
        r.ok = l.fel.isEmpty();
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
    QFile f(sökväg);
    Import r;
    if (!f.open(QIODevice::ReadOnly)) {
        // Only what the extension says is known; a register file stays silent.
        r.format = formatFör({}, sökväg);
        r.ok = false;
        if (r.format != Format::Register)
            r.fel = QStringLiteral("Filen kunde inte öppnas: %1").arg(f.errorString());
        return r;
    }
    const QByteArray början = f.peek(4096);
    r.format = formatFör(början, sökväg);
    if (r.format == Format::Register) {
        Registerfil::Läsning l = Registerfil::läsFil(sökväg);
        r.poster = std::move(l.poster);
        r.ok = l.ok;
        r.ersatt.assign(r.poster.size(), false);
        r.utanPlats.assign(r.poster.size(), {});
        return r;
    }
    if (f.size() > MaxFil) {
        r.ok = false;
        r.fel = QStringLiteral("Filen är för stor (%1 MB). Vikanto7 läser kontaktfiler på högst %2 MB.")
                    .arg(f.size() >> 20)
                    .arg(MaxFil >> 20);
        return r;
    }
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.ok = false;
        r.fel = QStringLiteral("Filen kunde inte läsas: %1").arg(f.errorString());
        return r;
    }
    Import l = läs(data, sökväg);
    return l;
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
