/*
 * Takes a stamp of a file's size, time and identity with av, and compares it with a fresh one in
 * ändradSedan.
 */
#include "register/filstampel.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

Filstämpel Filstämpel::av(const QString &sökväg) {
    Filstämpel s;
    if (sökväg.isEmpty())
        return s;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(sökväg).constData(), &st) != 0)
        return s;
    s.storlek = qint64(st.st_size);
    s.ändrad = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    s.inod = qint64(st.st_ino);
    s.vanlig = S_ISREG(st.st_mode);
#else
    const QFileInfo info(sökväg);
    if (!info.exists())
        return s;
    s.storlek = info.size();
    // Milliseconds to nanoseconds, the unit of ändrad: 1500 becomes 1500000000.
    s.ändrad = info.lastModified().toMSecsSinceEpoch() * 1000000;
    s.vanlig = info.isFile();
#endif
    // Set last, so that a failed lookup above returns a stamp with an empty path, which
    // ändradSedan takes as no file.
    s.sökväg = sökväg;
    return s;
}

bool Filstämpel::ändradSedan() const {
    if (sökväg.isEmpty())
        return false;
    const Filstämpel nu = av(sökväg);
    if (nu.sökväg.isEmpty())
        return false;
    return nu != *this;
}
