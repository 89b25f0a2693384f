#include "grund/atomiskfil.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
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
#endif
    m_öppen = false;
    if (!m_fil.commit())
        return misslyckas(m_fil.errorString());
    return true;
}

void AtomiskFil::avbryt() {
    // The temporary file goes when m_fil does; the target is never touched.
    if (m_öppen)
        m_fil.cancelWriting();
    m_öppen = false;
}

bool sparaAtomiskt(const QString &sökväg, QByteArrayView data, QString *fel) {
    AtomiskFil fil(sökväg);
    const bool ok = fil.öppna() && fil.skriv(data) && fil.slutför();
    if (!ok && fel)
        *fel = fil.fel();
    return ok;
}
