#include "grund/atomiskfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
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

AtomiskFil::AtomiskFil(const QString &sökväg) : m_sökväg(sökväg), m_fil(sökväg) {}

AtomiskFil::~AtomiskFil() { avbryt(); }

bool AtomiskFil::misslyckas(const QString &fel) {
    if (!m_felat)
        m_fel = fel;
    m_felat = true;
    return false;
}

bool AtomiskFil::öppna() {
    if (m_sökväg.isEmpty())
        return misslyckas(QStringLiteral("Inget filnamn"));
    if (ärFrämmandeLänk(m_sökväg)) {
        m_främmandeLänk = true;
        return misslyckas(FrämmandeLänkText);
    }
    // Unbuffered: a write that fails fails here, not in a flush nobody checks.
    if (!m_fil.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return misslyckas(m_fil.errorString());
    m_öppen = true;
    return true;
}

bool AtomiskFil::skriv(QByteArrayView data) {
    if (!m_öppen || m_felat)
        return false;
    qsizetype skrivet = 0;
    while (skrivet < data.size()) {
        const qint64 n = m_fil.write(data.data() + skrivet, data.size() - skrivet);
        if (n <= 0)
            return misslyckas(m_fil.errorString());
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
    if (!m_fil.flush() || m_fil.error() != QFileDevice::NoError) {
        const QString fel = m_fil.errorString();
        avbryt();
        return misslyckas(fel);
    }
#ifdef Q_OS_UNIX
    // A full disk on a file system that allocates late shows up only here.
    if (::fsync(m_fil.handle()) != 0 && errno != EINVAL) {
        const QString fel = QString::fromLocal8Bit(std::strerror(errno));
        avbryt();
        return misslyckas(fel);
    }
    behållÄgare();
#endif
    m_öppen = false;
    if (!m_fil.commit())
        return misslyckas(m_fil.errorString());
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
    // A change of owner clears the set-id bits; the old mode is put back as it was.
    if (::fchmod(fd, gammal.st_mode & 07777) != 0) {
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

bool sparaAtomiskt(const QString &sökväg, QByteArrayView data, QString *fel, bool *främmandeLänk) {
    AtomiskFil fil(sökväg);
    const bool ok = fil.öppna() && fil.skriv(data) && fil.slutför();
    if (!ok && fel)
        *fel = fil.fel();
    if (främmandeLänk)
        *främmandeLänk = fil.främmandeLänk();
    return ok;
}
