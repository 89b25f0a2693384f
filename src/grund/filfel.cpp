/*
 * Turns a failed write or read into one Swedish sentence for the user. skrivorsak and läsorsak
 * each run down a list of tests where the first match wins, weighing the error code against a look
 * at the path. That look is taken after the failure, so it tells how the disk is at the call. What
 * no test explains ends in a sentence quoting the system's words.
 */
#include "grund/filfel.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {

// The given text wins over strerror, so a Qt message that comes with felkod 0 is still quoted.
QString systemetsOrd(int felkod, const QString &ord) {
    if (!ord.isEmpty())
        return ord;
    if (felkod != 0)
        return QString::fromLocal8Bit(std::strerror(felkod));
    return QStringLiteral("okänt fel");
}

// The longest name a folder's entries may have, in the bytes the system stores.
qsizetype längstaNamn(const QString &mapp) {
#ifdef Q_OS_UNIX
    const long n = ::pathconf(QFile::encodeName(mapp).constData(), _PC_NAME_MAX);
    // pathconf gives -1 for a missing folder as well as for no limit; both take 255.
    return n > 0 ? qsizetype(n) : 255;
#else
    Q_UNUSED(mapp);
    return 255;
#endif
}

bool förLångt(const QFileInfo &fil, int felkod) {
    if (felkod == ENAMETOOLONG)
        return true;
#ifdef Q_OS_UNIX
    // Bytes are compared, not letters: 200 "å" are 400 bytes in UTF-8, over a limit of 255.
    return QFile::encodeName(fil.fileName()).size() > längstaNamn(fil.absolutePath());
#else
    return fil.fileName().size() > längstaNamn(fil.absolutePath());
#endif
}

bool skrivskyddatFilsystem(const QString &mapp, int felkod) {
    if (felkod == EROFS)
        return true;
#ifdef Q_OS_UNIX
    struct statvfs vfs {};
    return ::statvfs(QFile::encodeName(mapp).constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
#else
    Q_UNUSED(mapp);
    return false;
#endif
}

} // namespace

namespace Filfel {

QString okäntSkrivfel(const QString &ord) {
    return QStringLiteral("Filen kunde inte skrivas (systemet svarade: %1).").arg(ord);
}

QString okäntLäsfel(const QString &ord) {
    return QStringLiteral("Filen kunde inte läsas (systemet svarade: %1).").arg(ord);
}

QString förStor(qint64 maxStorlek) {
    // Whole megabytes, rounded down: a cap of 1.5 MB reads as 1.
    return QStringLiteral("Filen är större än %1 MB.").arg(maxStorlek / (1024 * 1024));
}

QString skrivorsak(const QString &sökväg, int felkod, const QString &ord) {
    if (sökväg.isEmpty())
        return IngetFilnamn;
    // Only a write or a sync says this, and nothing else explains it.
    if (felkod == ENOSPC
#ifdef EDQUOT
        || felkod == EDQUOT
#endif
    )
        return FullDisk;
    const QFileInfo fil(sökväg);
    if (fil.isDir())
        return MappMedSammaNamn;
    if (förLångt(fil, felkod))
        return FörLångt;
    const QFileInfo mapp(fil.absolutePath());
    if (!mapp.isDir())
        return MappenFinnsInte;
    if (skrivskyddatFilsystem(mapp.absoluteFilePath(), felkod))
        return Skrivskyddat;
    // Qt refuses to replace a file the user may not write, before any error code.
    if (fil.exists() && !fil.isWritable())
        return FilenSkrivskyddad;
    // A missing folder or a read-only file system also fails isWritable, so this test has to come
    // after those two.
    if (felkod == EACCES || felkod == EPERM || !mapp.isWritable())
        return IngenBehörighet;
    return okäntSkrivfel(systemetsOrd(felkod, ord));
}

QString läsorsak(const QString &sökväg, int felkod, const QString &ord) {
    if (sökväg.isEmpty())
        return IngetFilnamn;
    const QFileInfo fil(sökväg);
    // A link that leads nowhere is a file that is not there.
    if (!fil.exists())
        return förLångt(fil, felkod) ? FörLångt : FilenFinnsInte;
    if (fil.isDir())
        return ÄrEnMapp;
    if (!fil.isFile())
        return InteVanligFil;
    if (felkod == EACCES || felkod == EPERM || !fil.isReadable())
        return IngenLäsbehörighet;
    return okäntLäsfel(systemetsOrd(felkod, ord));
}

} // namespace Filfel
