#include "register/registerfil.h"

#include "register/cp1252.h"

#include <QFile>
#include <cstring>

namespace {

struct Läsare {
    const char *data;
    qsizetype längd;
    qsizetype pos = 0;

    bool slut() const { return pos >= längd; }

    // Reading past the end is the only way a line can fail.
    bool läsRad(QString &ut) {
        if (pos >= längd)
            return false;
        const char *start = data + pos;
        const void *cr = std::memchr(start, '\r', size_t(längd - pos));
        qsizetype radLängd;
        if (cr) {
            radLängd = static_cast<const char *>(cr) - start;
            pos += radLängd + 1;
            if (pos < längd && data[pos] == '\n')
                ++pos;
        } else {
            radLängd = längd - pos;
            pos = längd;
        }
        // Most fields of a register are "-" or empty: share one text for them.
        if (radLängd == 0)
            ut = QString();
        else if (radLängd == 1 && *start == '-')
            ut = Tomt();
        else
            ut = Cp1252::avkoda(start, radLängd);
        return true;
    }
};

} // namespace

namespace Registerfil {

Läsning läs(const QByteArray &data, int maxPoster) {
    Läsning res;
    Läsare l{data.constData(), data.size()};
    // A record takes at least 17 line ends.
    res.poster.reserve(size_t(std::min<qsizetype>(data.count('\r') / AntalFält + 1, maxPoster)));
    while (!l.slut()) {
        if (int(res.poster.size()) >= maxPoster)
            return res;
        Post p;
        for (Fält f : FilOrdning)
            if (!l.läsRad(p.*f))
                return res;
        res.poster.push_back(std::move(p));
    }
    res.ok = true;
    return res;
}

Läsning läsFil(const QString &sökväg, int maxPoster) {
    QFile fil(sökväg);
    if (sökväg.isEmpty() || !fil.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = fil.readAll();
    if (fil.error() != QFileDevice::NoError)
        return {};
    return läs(data, maxPoster);
}

bool kodaPost(const Post &post, QByteArray &ut) {
    const qsizetype start = ut.size();
    for (Fält f : FilOrdning) {
        if (!Cp1252::koda(post.*f, ut)) {
            ut.resize(start);
            return false;
        }
        ut.append("\r\n", 2);
    }
    return true;
}

bool skrivTill(QIODevice &enhet, const QByteArray &data, QString *fel) {
    qsizetype skrivet = 0;
    while (skrivet < data.size()) {
        const qint64 n = enhet.write(data.constData() + skrivet, data.size() - skrivet);
        if (n <= 0) {
            if (fel)
                *fel = enhet.errorString();
            return false;
        }
        skrivet += n;
    }
    return true;
}

} // namespace Registerfil
