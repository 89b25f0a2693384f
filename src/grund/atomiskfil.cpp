#include "grund/atomiskfil.h"

#include "grund/filfel.h"
#include "grund/logg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {

// A large file is sent on its way to the disk every this many bytes while it
// is still being written, so the sync at the end has little left to wait for.
constexpr qint64 Skrivbit = 1 << 20;

} // namespace

bool ärFrämmandeLänk(const QString &sökväg) {
#ifdef Q_OS_UNIX
    QString steg = QFileInfo(sökväg).absoluteFilePath();
    // A chain of links is checked link by link, as the kernel follows it.
    for (int varv = 0; varv < 40; ++varv) {
        const QByteArray namn = QFile::encodeName(steg);
        struct stat länk {};
        if (::lstat(namn.constData(), &länk) != 0 || !S_ISLNK(länk.st_mode))
            return false;
        const QString mapp = QFileInfo(steg).absolutePath();
        struct stat m {};
        if (::stat(QFile::encodeName(mapp).constData(), &m) != 0)
            return false;
        const bool delad = (m.st_mode & S_ISVTX) && (m.st_mode & S_IWOTH);
        if (delad && länk.st_uid != ::geteuid() && länk.st_uid != m.st_uid)
            return true;
        QByteArray mål(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(namn.constData(), mål.data(), size_t(mål.size()));
        if (n <= 0 || n >= mål.size())
            return false;
        mål.truncate(n);
        steg = QDir::cleanPath(QDir(mapp).absoluteFilePath(QFile::decodeName(mål)));
    }
    return false;
#else
    Q_UNUSED(sökväg);
    return false;
#endif
}

AtomiskFil::AtomiskFil(const QString &sökväg, Åtkomst åtkomst) : m_sökväg(sökväg), m_åtkomst(åtkomst), m_fil(sökväg) {}

AtomiskFil::~AtomiskFil() { avbryt(); }

bool AtomiskFil::misslyckas(const char *steg, const QString &systemetsOrd, int felkod) {
    if (!m_felat) {
        m_systemfel = systemetsOrd;
        m_fel = m_främmandeLänk ? FrämmandeLänkText : Filfel::skrivorsak(m_sökväg, felkod, systemetsOrd);
        qCWarning(loggRegister).noquote().nospace() << "could not write " << m_sökväg << " (" << steg
                                                    << "): " << (systemetsOrd.isEmpty() ? m_fel : systemetsOrd);
    }
    m_felat = true;
    return false;
}

bool AtomiskFil::främmande() {
    m_främmandeLänk = true;
    return misslyckas("open", QStringLiteral("a link another user owns in a shared folder"), 0);
}

bool AtomiskFil::öppna() {
    if (m_sökväg.isEmpty())
        return misslyckas("open", QStringLiteral("no file name"), 0);
    if (ärFrämmandeLänk(m_sökväg))
        return främmande();
    // Unbuffered: a write that fails fails here, not in a flush nobody checks.
    errno = 0;
    if (!m_fil.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int felkod = errno;
        return misslyckas("open", m_fil.errorString(), felkod);
    }
    m_öppen = true;
#ifdef Q_OS_UNIX
    // Narrowed before the first byte is in it.
    if (m_åtkomst == Åtkomst::BaraÄgaren && ::fchmod(m_fil.handle(), 0600) != 0) {
        const int felkod = errno;
        avbryt();
        return misslyckas("chmod", QString::fromLocal8Bit(std::strerror(felkod)), felkod);
    }
#endif
    return true;
}

bool AtomiskFil::skriv(QByteArrayView data) {
    if (!m_öppen || m_felat)
        return false;
    qsizetype skrivet = 0;
    while (skrivet < data.size()) {
        errno = 0;
        const qint64 n = m_fil.write(data.data() + skrivet, data.size() - skrivet);
        if (n <= 0) {
            const int felkod = errno;
            return misslyckas("write", m_fil.errorString(), felkod);
        }
        skrivet += n;
    }
    m_skrivet += skrivet;
#ifdef Q_OS_LINUX
    // Only starts the writing; errors show in the sync of slutför.
    if (m_skrivet - m_påväg >= Skrivbit) {
        ::sync_file_range(m_fil.handle(), m_påväg, m_skrivet - m_påväg, SYNC_FILE_RANGE_WRITE);
        m_påväg = m_skrivet;
    }
#else
    Q_UNUSED(Skrivbit);
#endif
    return true;
}

bool AtomiskFil::slutför() {
    if (!m_öppen || m_felat) {
        avbryt();
        return false;
    }
    errno = 0;
    if (!m_fil.flush() || m_fil.error() != QFileDevice::NoError) {
        const int felkod = errno;
        const QString fel = m_fil.errorString();
        avbryt();
        return misslyckas("flush", fel, felkod);
    }
#ifdef Q_OS_UNIX
    // A full disk on a file system that allocates late shows up only here.
    if (::fsync(m_fil.handle()) != 0 && errno != EINVAL) {
        const int felkod = errno;
        avbryt();
        return misslyckas("fsync", QString::fromLocal8Bit(std::strerror(felkod)), felkod);
    }
    behållÄgare();
#endif
    m_öppen = false;
    errno = 0;
    if (!m_fil.commit()) {
        const int felkod = errno;
        return misslyckas("rename", m_fil.errorString(), felkod);
    }
    qCDebug(loggRegister).noquote().nospace() << "wrote " << m_sökväg << " (" << m_skrivet << " bytes)";
    return true;
}

void AtomiskFil::behållÄgare() {
#ifdef Q_OS_UNIX
    // The file that is replaced is the one the path leads to.
    struct stat gammal {};
    if (::stat(QFile::encodeName(m_sökväg).constData(), &gammal) != 0 || !S_ISREG(gammal.st_mode))
        return;
    const int fd = m_fil.handle();
    // Root may give the new file the old owner; others may at least keep a
    // group they belong to. Either failing leaves the user's own file.
    if (::fchown(fd, gammal.st_uid, gammal.st_gid) != 0 && ::fchown(fd, uid_t(-1), gammal.st_gid) != 0) {
        // nothing more can be kept
    }
    // A change of owner clears the set-id bits; the old mode is put back as
    // it was, and a private file stays private whatever the old one allowed.
    const mode_t läge = m_åtkomst == Åtkomst::BaraÄgaren ? mode_t(0600) : mode_t(gammal.st_mode & 07777);
    if (::fchmod(fd, läge) != 0) {
        // the mode the temporary file was given stays
    }
#endif
}

void AtomiskFil::avbryt() {
    // The temporary file goes when m_fil does; the target is never touched.
    if (m_öppen)
        m_fil.cancelWriting();
    m_öppen = false;
}

bool sparaAtomiskt(const QString &sökväg, QByteArrayView data, QString *fel, bool *främmandeLänk,
                   AtomiskFil::Åtkomst åtkomst) {
    AtomiskFil fil(sökväg, åtkomst);
    const bool ok = fil.öppna() && fil.skriv(data) && fil.slutför();
    if (!ok && fel)
        *fel = fil.fel();
    if (främmandeLänk)
        *främmandeLänk = fil.främmandeLänk();
    return ok;
}

bool skapaPrivatMapp(const QString &mapp, QString *fel) {
    const QString ren = QDir::cleanPath(QFileInfo(mapp).absoluteFilePath());
    // väg is the folder that could not be made or narrowed.
    auto misslyckas = [&](const QString &väg, int felkod, const QString &ord) {
        qCWarning(loggRegister).noquote().nospace() << "could not make the folder " << väg << ": " << ord;
        if (fel)
            *fel = felkod == ENOTDIR ? Filfel::FilMedSammaNamn : Filfel::skrivorsak(väg, felkod, ord);
        return false;
    };
#ifdef Q_OS_UNIX
    // Folder by folder from the root: each one made here is the user's alone.
    const QStringList delar = ren.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString väg;
    for (const QString &del : delar) {
        väg += QLatin1Char('/') + del;
        const QByteArray namn = QFile::encodeName(väg);
        if (::mkdir(namn.constData(), 0700) == 0) {
            qCDebug(loggRegister).noquote() << "made the private folder" << väg;
            continue;
        }
        const int felkod = errno;
        struct stat st {};
        if (felkod != EEXIST || ::stat(namn.constData(), &st) != 0)
            return misslyckas(väg, felkod, QString::fromLocal8Bit(std::strerror(felkod)));
        if (!S_ISDIR(st.st_mode))
            return misslyckas(väg, ENOTDIR, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    }
    // A folder an older version made open to all is narrowed; one of another
    // user's is left as it is.
    struct stat st {};
    const QByteArray namn = QFile::encodeName(ren);
    if (::stat(namn.constData(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 &&
        ::chmod(namn.constData(), 0700) != 0) {
        const int felkod = errno;
        return misslyckas(ren, felkod, QString::fromLocal8Bit(std::strerror(felkod)));
    }
    return true;
#else
    if (!QDir().mkpath(ren))
        return misslyckas(ren, 0, QStringLiteral("mkpath failed"));
    return true;
#endif
}
