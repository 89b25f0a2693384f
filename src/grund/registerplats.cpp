/*
 * Turns a register's path into a stable file name, so that different spellings of one path lead to
 * the same file.
 */
#include "grund/registerplats.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace Registerplats {

QString normalSökväg(const QString &registerSökväg) {
    const QFileInfo info(registerSökväg);
    // Empty when the file does not exist; links are resolved, so a link and its target share one
    // name.
    const QString kanonisk = info.canonicalFilePath();
    return kanonisk.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : kanonisk;
}

QString filFör(const QString &mapp, const QString &registerSökväg) {
    const QByteArray h = QCryptographicHash::hash(normalSökväg(registerSökväg).toUtf8(), QCryptographicHash::Sha256);
    return mapp + QLatin1Char('/') + QString::fromLatin1(h.toHex().left(32)) + QStringLiteral(".json");
}

} // namespace Registerplats
