#include "register/registerfil.h"

#include "grund/filfel.h"
#include "register/cp1252.h"
#include "register/filstampel.h"
#include "register/raddelning.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Registers repeat many values in the same field (names, towns, the country):
// a small cache per field hands out one shared text for the same bytes, which
// saves both the decoding and the memory of a copy per record. The bytes it
// remembers point into the data being read, which outlives the reading. A
// field whose values hardly repeat (e-mail addresses, telephone numbers)
// turns its cache off after a while and is only decoded.
class Fältminne {
public:
    // Room for about as many distinct values as the data has records, up to
    // a thousand: a small file needs no large cache.
    explicit Fältminne(qsizetype poster = 0) {
        size_t n = 16;
        while (n < MaxPlatser && qsizetype(n) < poster)
            n *= 2;
        m_platser.resize(n);
    }

    QString text(const char *start, qsizetype längd) {
        if (m_av || längd > MaxLängd)
            return Cp1252::avkoda(start, längd);
        Plats &p = m_platser[hash(start, längd) & (m_platser.size() - 1)];
        if (p.längd == längd && p.data && std::memcmp(p.data, start, size_t(längd)) == 0) {
            ++m_träffar;
            return p.text;
        }
        QString text = Cp1252::avkoda(start, längd);
        if (++m_missar == Provtid && m_träffar < Provtid / 4) {
            m_av = true;
            m_platser = {};
            m_platser.shrink_to_fit();
            return text;
        }
        p.data = start;
        p.längd = längd;
        p.text = text;
        return text;
    }

private:
    static constexpr qsizetype MaxLängd = 64;
    static constexpr size_t MaxPlatser = 1024;
    static constexpr int Provtid = 1024;

    // From the length and the first and last eight bytes: a value that only
    // collides costs a miss, never a wrong text, since the bytes are compared.
    static size_t hash(const char *s, qsizetype n) {
        quint64 a = 0, b = 0;
        const size_t k = size_t(std::min<qsizetype>(n, 8));
        std::memcpy(&a, s, k);
        std::memcpy(&b, s + n - qsizetype(k), k);
        quint64 h = (a * 0x9E3779B97F4A7C15ull) ^ (b + quint64(n)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29));
    }

    struct Plats {
        const char *data = nullptr;
        qsizetype längd = 0;
        QString text;
    };
    std::vector<Plats> m_platser;
    int m_träffar = 0;
    int m_missar = 0;
    bool m_av = false;
};

} // namespace

namespace Registerfil {

Läsning läs(QByteArrayView data, int maxPoster) {
    Läsning res;
    const qsizetype poster = Raddelning::högstaAntal(data.data(), data.size(), maxPoster);
    res.poster.reserve(size_t(poster));
    std::vector<Fältminne> minnen(AntalFält, Fältminne(poster));
    const char *bytes = data.data();
    qsizetype rader = 0;
    const bool hel = Raddelning::dela(
        bytes, data.size(), maxPoster, [&](int) { res.poster.emplace_back(); },
        [&](int f, qsizetype start, qsizetype längd) {
            ++rader;
            QString &ut = res.poster.back().*FilOrdning[size_t(f)];
            // Most fields of a register are "-" or empty: share one text for them.
            if (längd == 0)
                ut = QString();
            else if (längd == 1 && bytes[start] == '-')
                ut = Tomt();
            else
                ut = minnen[size_t(f)].text(bytes + start, längd);
        });
    // Only complete records are handed out.
    if (!hel && rader % AntalFält != 0)
        res.poster.pop_back();
    res.ok = hel;
    return res;
}

std::optional<QByteArray> läsBytes(const QString &sökväg, qint64 maxStorlek) {
    if (sökväg.isEmpty())
        return std::nullopt;
#ifdef Q_OS_UNIX
    // Only a regular file is read: a FIFO would block the open for ever and a
    // device such as /dev/zero never ends. The kind is checked before the
    // open, which never blocks, and again on what was opened.
    const QByteArray namn = QFile::encodeName(sökväg);
    struct stat st {};
    if (::stat(namn.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxStorlek)
        return std::nullopt;
    const int fd = ::open(namn.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxStorlek) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray data;
    data.resize(qsizetype(st.st_size));
    qsizetype läst = 0;
    for (;;) {
        // A file that grows while it is read is read on, up to the cap.
        if (läst == data.size()) {
            if (data.size() > maxStorlek)
                break;
            data.resize(std::min<qsizetype>(qsizetype(maxStorlek) + 1, data.size() + 65536));
        }
        const ssize_t n = ::read(fd, data.data() + läst, size_t(data.size() - läst));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        läst += n;
    }
    ::close(fd);
    if (läst > maxStorlek)
        return std::nullopt;
    data.truncate(läst);
    return data;
#else
    const QFileInfo info(sökväg);
    if (!info.isFile() || info.size() > maxStorlek)
        return std::nullopt;
    QFile fil(sökväg);
    if (!fil.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = fil.read(maxStorlek + 1);
    if (fil.error() != QFileDevice::NoError || data.size() > maxStorlek)
        return std::nullopt;
    return data;
#endif
}

bool ärFelSlags(const QString &sökväg, qint64 maxStorlek) {
    const Filstämpel s = Filstämpel::av(sökväg);
    return !s.sökväg.isEmpty() && (!s.vanlig || s.storlek > maxStorlek);
}

QString läsorsak(const QString &sökväg, qint64 maxStorlek) {
    const QFileInfo info(sökväg);
    if (!sökväg.isEmpty() && info.isFile() && info.size() > maxStorlek)
        return QStringLiteral("Filen är större än %1 MB.").arg(maxStorlek / (1024 * 1024));
    int felkod = 0;
#ifdef Q_OS_UNIX
    // The open once more, for the system's reason; only a regular file, which never blocks.
    if (info.isFile()) {
        const int fd = ::open(QFile::encodeName(sökväg).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            felkod = errno;
        else
            ::close(fd);
    }
#endif
    return Filfel::läsorsak(sökväg, felkod, {});
}

QString innehållsorsak(QByteArrayView data, int maxPoster) {
    qsizetype rader = 0;
    if (Raddelning::dela(
            data.data(), data.size(), maxPoster, [](int) {}, [&rader](int, qsizetype, qsizetype) { ++rader; }))
        return {};
    if (rader % AntalFält != 0)
        return QStringLiteral("Rad %1 slutar mitt i en post.").arg(rader);
    return QStringLiteral("Filen har fler än %1 poster, fler än ett register rymmer.").arg(maxPoster);
}

Läsning läsFil(const QString &sökväg, int maxPoster) {
    const std::optional<QByteArray> data = läsBytes(sökväg);
    if (!data)
        return {};
    return läs(*data, maxPoster);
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
