#include "register/registerfil.h"

#include "register/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    if (sökväg.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(sökväg).constData(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) || st.st_size > maxStorlek;
#else
    const QFileInfo info(sökväg);
    return info.exists() && (!info.isFile() || info.size() > maxStorlek);
#endif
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
