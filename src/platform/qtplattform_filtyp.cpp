#include "platform/qtplattform.h"

#include "settings/core/filtypstexter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

// Registering the register file type with the desktop, in the user's own
// places: a normal user may not write the machine-wide ones. Every step is
// tried on its own and failures are ignored.

#ifndef Q_OS_WIN
namespace {

QByteArray läsFil(const QString &sökväg) {
    QFile f(sökväg);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes only when the content differs, so a second start touches nothing.
// True when the file was written.
bool skrivOmÄndrad(const QString &sökväg, const QByteArray &data) {
    if (QFileInfo::exists(sökväg) && läsFil(sökväg) == data)
        return false;
    if (!QDir().mkpath(QFileInfo(sökväg).absolutePath()))
        return false;
    QSaveFile f(sökväg);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// A cache that is missing or older than what it is built from.
bool inaktuell(const QString &cache, const QString &källa) {
    const QFileInfo c(cache), k(källa);
    return !c.exists() || (k.exists() && c.lastModified() < k.lastModified());
}

// The desktop's cache tools run on their own; start-up never waits for them.
void uppdatera(const QString &verktyg, const QString &mapp) {
    const QString program = QStandardPaths::findExecutable(verktyg);
    if (!program.isEmpty())
        QProcess::startDetached(program, {mapp});
}

QByteArray ikonPng(const QString &resurs, int storlek) {
    QImage bild(resurs);
    if (bild.isNull())
        return {};
    if (bild.size() != QSize(storlek, storlek))
        bild = bild.scaled(storlek, storlek, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!bild.save(&buf, "PNG"))
        return {};
    return png;
}

} // namespace
#endif

void QtPlattform::registreraFiltyp(const QString &programSökväg, const QString &ändelse, const QString &visningstext,
                                   const QString &typnamn) {
#ifdef Q_OS_WIN
    // The per-user classes root: the type with its display text, the
    // extension pointing to it, and the open command.
    QSettings klasser(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    klasser.setValue(typnamn + QStringLiteral("/Default"), visningstext);
    klasser.setValue(ändelse + QStringLiteral("/Default"), typnamn);
    klasser.setValue(typnamn + QStringLiteral("/shell/open/command/Default"),
                     QLatin1Char('"') + programSökväg + QStringLiteral("\" %1"));
    klasser.sync();
#else
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString konfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (data.isEmpty() || konfig.isEmpty())
        return;
    const QString typ = Filtypstexter::mimetyp(visningstext);
    const QString id = Filtypstexter::desktopId(visningstext);
    const QString ikon = Filtypstexter::ikonnamn(visningstext);

    const QString mimemapp = data + QStringLiteral("/mime");
    const QString paket = mimemapp + QStringLiteral("/packages/") + ikon + QStringLiteral(".xml");
    const bool nyttPaket = skrivOmÄndrad(paket, Filtypstexter::mimepaket(typ, ändelse, typnamn));
    if (nyttPaket || inaktuell(mimemapp + QStringLiteral("/mime.cache"), paket))
        uppdatera(QStringLiteral("update-mime-database"), mimemapp);

    bool harIkon = false;
    static const struct {
        const char16_t *resurs;
        int storlek;
    } ikoner[] = {{u":/ikoner/program.png", 32}, {u":/ikoner/program48.png", 48}};
    for (const auto &i : ikoner) {
        const QByteArray png = ikonPng(QString::fromUtf16(i.resurs), i.storlek);
        if (png.isEmpty())
            continue;
        const QString storlek = QString::number(i.storlek);
        skrivOmÄndrad(data + QStringLiteral("/icons/hicolor/") + storlek + QLatin1Char('x') + storlek +
                          QStringLiteral("/apps/") + ikon + QStringLiteral(".png"),
                      png);
        harIkon = true;
    }

    const QByteArray post = Filtypstexter::desktopPost(visningstext, programSökväg, typ, harIkon ? ikon : QString());
    if (post.isEmpty())
        return;
    const QString program = data + QStringLiteral("/applications");
    const QString desktop = program + QLatin1Char('/') + id;
    const bool nyPost = skrivOmÄndrad(desktop, post);
    if (nyPost || inaktuell(program + QStringLiteral("/mimeinfo.cache"), desktop))
        uppdatera(QStringLiteral("update-desktop-database"), program);

    const QString mimeapps = konfig + QStringLiteral("/mimeapps.list");
    skrivOmÄndrad(mimeapps, Filtypstexter::mimeappsMedStandard(läsFil(mimeapps), typ, id));
#endif
}
