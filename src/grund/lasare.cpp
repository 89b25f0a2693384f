#include "grund/lasare.h"

#include "grund/filfel.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::function<void(const QString &)> &mellansteg() {
    static std::function<void(const QString &)> steg;
    return steg;
}

Lasare::Läsning vägrad(const QString &orsak, int felkod = 0) {
    Lasare::Läsning l;
    l.orsak = orsak;
    l.felkod = felkod;
    return l;
}

#ifdef Q_OS_UNIX

QString systemord(int felkod) { return QString::fromLocal8Bit(std::strerror(felkod)); }

// Why the kind or size of what the path leads to rules it out; empty when it
// is a regular file within the cap.
QString slagorsak(const struct stat &st, qint64 maxStorlek) {
    if (S_ISDIR(st.st_mode))
        return Filfel::ÄrEnMapp;
    if (!S_ISREG(st.st_mode))
        return Filfel::InteVanligFil;
    if (st.st_size > maxStorlek)
        return Filfel::förStor(maxStorlek);
    return {};
}

// Why a stat or an open of the path failed with felkod.
Lasare::Läsning misslyckad(const QByteArray &namn, int felkod) {
    Lasare::Läsning l = vägrad({}, felkod);
    switch (felkod) {
    case ENOENT:
    case ENOTDIR: {
        // A link that leads nowhere is a file that is not there, but
        // something is at the path.
        struct stat länk {};
        l.saknas = ::lstat(namn.constData(), &länk) != 0;
        l.orsak = Filfel::FilenFinnsInte;
        break;
    }
    case ENAMETOOLONG:
        l.orsak = Filfel::FörLångt;
        break;
    case EACCES:
    case EPERM:
        l.orsak = Filfel::IngenLäsbehörighet;
        break;
    case EISDIR:
        l.orsak = Filfel::ÄrEnMapp;
        break;
    default:
        l.orsak = Filfel::okäntLäsfel(systemord(felkod));
    }
    return l;
}

#endif

} // namespace

namespace Lasare {

void sättMellansteg(std::function<void(const QString &)> steg) { mellansteg() = std::move(steg); }

QString slagfel(const QString &sökväg, qint64 maxStorlek) {
    if (sökväg.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(sökväg).constData(), &st) != 0)
        return {};
    return slagorsak(st, maxStorlek);
#else
    const QFileInfo info(sökväg);
    if (!info.exists())
        return {};
    if (info.isDir())
        return Filfel::ÄrEnMapp;
    if (!info.isFile())
        return Filfel::InteVanligFil;
    return info.size() > maxStorlek ? Filfel::förStor(maxStorlek) : QString();
#endif
}

Läsning läs(const QString &sökväg, qint64 maxStorlek) {
    if (sökväg.isEmpty())
        return vägrad(Filfel::IngetFilnamn);
#ifdef Q_OS_UNIX
    const QByteArray namn = QFile::encodeName(sökväg);
    // Before the open: what the path leads to, which never blocks.
    struct stat före {};
    if (::stat(namn.constData(), &före) != 0)
        return misslyckad(namn, errno);
    if (const QString orsak = slagorsak(före, maxStorlek); !orsak.isEmpty())
        return vägrad(orsak);
    if (mellansteg())
        mellansteg()(sökväg);
    // A FIFO put in the file's place since would block an ordinary open.
    const int fd = ::open(namn.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return misslyckad(namn, errno);
    auto stäng = [fd](Läsning l) {
        ::close(fd);
        return l;
    };
    // After the open: what was opened, which is what is read.
    struct stat efter {};
    if (::fstat(fd, &efter) != 0)
        return stäng(vägrad(Filfel::okäntLäsfel(systemord(errno)), errno));
    if (const QString orsak = slagorsak(efter, maxStorlek); !orsak.isEmpty())
        return stäng(vägrad(orsak));
    if (efter.st_dev != före.st_dev || efter.st_ino != före.st_ino)
        return stäng(vägrad(Filfel::Utbytt));
    QByteArray data;
    data.resize(qsizetype(efter.st_size));
    qsizetype läst = 0;
    for (;;) {
        // A file that grows while it is read is read on, up to one byte past the cap.
        if (läst == data.size()) {
            if (data.size() > maxStorlek)
                break;
            data.resize(qsizetype(std::min<qint64>(maxStorlek + 1, qint64(data.size()) + 65536)));
        }
        const ssize_t n = ::read(fd, data.data() + läst, size_t(data.size() - läst));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return stäng(vägrad(Filfel::okäntLäsfel(systemord(errno)), errno));
        if (n == 0)
            break;
        läst += n;
    }
    ::close(fd);
    if (läst > maxStorlek)
        return vägrad(Filfel::förStor(maxStorlek));
    data.truncate(läst);
    Läsning l;
    l.data = std::move(data);
    return l;
#else
    const QFileInfo info(sökväg);
    if (!info.exists()) {
        Läsning l = vägrad(Filfel::FilenFinnsInte);
        l.saknas = !info.isSymLink();
        return l;
    }
    if (const QString orsak = slagfel(sökväg, maxStorlek); !orsak.isEmpty())
        return vägrad(orsak);
    if (mellansteg())
        mellansteg()(sökväg);
    QFile fil(sökväg);
    if (!fil.open(QIODevice::ReadOnly))
        return vägrad(Filfel::läsorsak(sökväg, 0, fil.errorString()));
    QByteArray data = fil.read(maxStorlek + 1);
    if (fil.error() != QFileDevice::NoError)
        return vägrad(Filfel::läsorsak(sökväg, 0, fil.errorString()));
    if (data.size() > maxStorlek)
        return vägrad(Filfel::förStor(maxStorlek));
    Läsning l;
    l.data = std::move(data);
    return l;
#endif
}

} // namespace Lasare
