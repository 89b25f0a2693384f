#include "platform/qtplattform.h"

#include "grund/atomiskfil.h"
#include "grund/lasare.h"
#include "grund/logg.h"
#include "settings/core/filtypstexter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

// Registering the register file type with the desktop, in the user's own
// places: a normal user may not write the machine-wide ones. Every step is
// tried on its own and failures are ignored.
//
// A program run from its build folder (or any folder the system does not
// know) writes its own desktop entry, MIME package and icon for the user and
// makes itself the type's default. The installed program, whose desktop entry
// and MIME package the system already has, writes no copies of them: it only
// sets the user's default where there is none, or where it names a Vikanto7
// entry. Any start removes the user's entry of ours whose program is gone.

#ifndef Q_OS_WIN
namespace {

// The whole file; empty when there is none, nothing when it exists but could
// not be read whole (then it must not be written from what little was read),
// or is no regular file or larger than 1 MB: every file read here (a
// mimeapps.list, a desktop entry) is small, and one over the cap is not read
// at every start, and is then left alone.
std::optional<QByteArray> läsHel(const QString &sökväg) {
    Lasare::Läsning l = Lasare::läs(sökväg, Lasare::Tak::Skrivbordsfil);
    if (l.saknas)
        return QByteArray();
    if (!l)
        qCDebug(loggPlattform).noquote().nospace() << "left " << sökväg << " alone: " << l.orsak;
    return std::move(l.data);
}

QByteArray läsFil(const QString &sökväg) { return läsHel(sökväg).value_or(QByteArray()); }

// Writes only when the content differs, so a second start touches nothing.
// True when the file was written.
bool skrivOmÄndrad(const QString &sökväg, const QByteArray &data) {
    const std::optional<QByteArray> nu = läsHel(sökväg);
    if (nu && *nu == data && QFileInfo::exists(sökväg))
        return false;
    if (!QDir().mkpath(QFileInfo(sökväg).absolutePath()))
        return false;
    return sparaAtomiskt(sökväg, data);
}

// A cache that is missing or older than what it is built from.
bool inaktuell(const QString &cache, const QString &källa) {
    const QFileInfo c(cache), k(källa);
    return !c.exists() || (k.exists() && c.lastModified() < k.lastModified());
}

// The desktop's cache tools run on their own; start-up never waits for them.
void uppdatera(const QString &verktyg, const QStringList &argument) {
    const QString program = QStandardPaths::findExecutable(verktyg);
    if (program.isEmpty())
        qCDebug(loggPlattform).noquote() << verktyg << "is not installed; the desktop's cache is left as it is";
    else if (QProcess::startDetached(program, argument))
        qCDebug(loggPlattform).noquote() << "started" << program << argument;
    else
        qCWarning(loggPlattform).noquote() << "could not start" << program;
}

// The icon theme's cache, so that looking up an icon reads one file instead of
// trying every size folder of the theme. The user's folder has no theme index
// of its own (the system's hicolor index serves), hence --ignore-theme-index.
void uppdateraIkoncache(const QString &hicolor) {
    if (QFileInfo(hicolor).isDir())
        uppdatera(QStringLiteral("gtk-update-icon-cache"), {QStringLiteral("--quiet"), QStringLiteral("--force"),
                                                            QStringLiteral("--ignore-theme-index"), hicolor});
}

// The theme's cache is stale once any of its folders changed after it was
// made (GTK and Qt then ignore it and walk the folders again).
bool ikoncacheInaktuell(const QString &hicolor) {
    const QFileInfo cache(hicolor + QStringLiteral("/icon-theme.cache"));
    if (!cache.exists())
        return true;
    QStringList mappar = {hicolor};
    const auto undermappar = [](const QString &mapp) {
        QStringList ut;
        for (const QString &namn : QDir(mapp).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ut << mapp + QLatin1Char('/') + namn;
        return ut;
    };
    for (const QString &storlek : undermappar(hicolor))
        mappar << storlek << undermappar(storlek);
    for (const QString &m : mappar)
        if (QFileInfo(m).lastModified() > cache.lastModified())
            return true;
    return false;
}

QByteArray ikonPng(const QString &resurs, int storlek) {
    // A picture already of the size is written as it is; only others are drawn anew.
    {
        QFile fil(resurs);
        QImageReader läsare(&fil, "png");
        if (läsare.size() == QSize(storlek, storlek) && fil.seek(0))
            return fil.readAll();
    }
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

const struct {
    const char16_t *resurs;
    int storlek;
} Ikoner[] = {{u":/ikoner/program.png", 32}, {u":/ikoner/program48.png", 48}};

QString ikonfil(const QString &hicolor, int storlek, const QString &ikon) {
    const QString s = QString::number(storlek);
    return hicolor + QLatin1Char('/') + s + QLatin1Char('x') + s + QStringLiteral("/apps/") + ikon +
           QStringLiteral(".png");
}

QString kanonisk(const QString &sökväg) {
    const QString k = QFileInfo(sökväg).canonicalFilePath();
    return k.isEmpty() ? QFileInfo(sökväg).absoluteFilePath() : k;
}

// The running program is the installed one when it lies in the bin folder
// beside a system data folder (one the desktop searches, not the user's own)
// that holds the installed desktop entry and MIME package.
bool ärInstallerad(const QString &programSökväg, const QString &användarensData) {
    const QString program = kanonisk(programSökväg);
    const QString id = Filtypstexter::InstalleratId;
    for (const QString &mapp : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (kanonisk(mapp) == kanonisk(användarensData))
            continue;
        if (!QFileInfo::exists(mapp + QStringLiteral("/applications/") + id + QStringLiteral(".desktop")) ||
            !QFileInfo::exists(mapp + QStringLiteral("/mime/packages/") + id + QStringLiteral(".xml")))
            continue;
        const QString bredvid = mapp + QStringLiteral("/../bin/") + QFileInfo(programSökväg).fileName();
        if (QFileInfo::exists(bredvid) && kanonisk(bredvid) == program)
            return true;
    }
    return false;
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
    const QString program = data + QStringLiteral("/applications");
    const QString desktop = program + QLatin1Char('/') + id;
    const QString hicolor = data + QStringLiteral("/icons/hicolor");
    const QString mimeapps = konfig + QStringLiteral("/mimeapps.list");
    const bool installerad = ärInstallerad(programSökväg, data);

    // Our own entry from an earlier start, whose program no longer exists (a
    // removed build folder), or which the installed program no longer needs.
    bool postBorta = false;
    if (QFileInfo(desktop).isFile()) {
        const std::optional<QString> gammalt = Filtypstexter::execProgram(läsFil(desktop));
        if (gammalt && QFileInfo(*gammalt).isAbsolute() &&
            (!QFileInfo(*gammalt).isFile() || (installerad && kanonisk(*gammalt) == kanonisk(programSökväg))))
            postBorta = QFile::remove(desktop);
    }

    if (installerad) {
        if (postBorta) {
            // Without our entry the user's copies of the type and icon serve no one.
            if (QFile::remove(paket))
                uppdatera(QStringLiteral("update-mime-database"), {mimemapp});
            bool ikonBorta = false;
            for (const auto &i : Ikoner)
                ikonBorta |= QFile::remove(ikonfil(hicolor, i.storlek, ikon));
            if (ikonBorta)
                uppdateraIkoncache(hicolor);
            uppdatera(QStringLiteral("update-desktop-database"), {program});
        }
        const std::optional<QByteArray> lista = läsHel(mimeapps);
        if (!lista)
            return;
        const QString installerat = Filtypstexter::InstalleratId + QStringLiteral(".desktop");
        const QByteArray ny = Filtypstexter::mimeappsForInstallerad(*lista, typ, installerat, {installerat, id},
                                                                    postBorta ? QStringList{id} : QStringList{});
        if (ny != *lista)
            skrivOmÄndrad(mimeapps, ny);
        return;
    }

    // A path no desktop entry can carry: no entry, and the default stays as it is.
    const QByteArray post0 = Filtypstexter::desktopPost(visningstext, programSökväg, typ, ikon);
    if (post0.isEmpty()) {
        if (postBorta)
            uppdatera(QStringLiteral("update-desktop-database"), {program});
        return;
    }

    const bool nyttPaket = skrivOmÄndrad(paket, Filtypstexter::mimepaket(typ, ändelse, typnamn));
    if (nyttPaket || inaktuell(mimemapp + QStringLiteral("/mime.cache"), paket))
        uppdatera(QStringLiteral("update-mime-database"), {mimemapp});

    bool harIkon = false, nyIkon = false;
    for (const auto &i : Ikoner) {
        const QByteArray png = ikonPng(QString::fromUtf16(i.resurs), i.storlek);
        if (png.isEmpty())
            continue;
        nyIkon |= skrivOmÄndrad(ikonfil(hicolor, i.storlek, ikon), png);
        harIkon = true;
    }
    if (harIkon && (nyIkon || ikoncacheInaktuell(hicolor)))
        uppdateraIkoncache(hicolor);

    const QByteArray post = Filtypstexter::desktopPost(visningstext, programSökväg, typ, harIkon ? ikon : QString());
    const bool nyPost = skrivOmÄndrad(desktop, post);
    if (nyPost || postBorta || inaktuell(program + QStringLiteral("/mimeinfo.cache"), desktop))
        uppdatera(QStringLiteral("update-desktop-database"), {program});

    if (const std::optional<QByteArray> lista = läsHel(mimeapps))
        skrivOmÄndrad(mimeapps, Filtypstexter::mimeappsMedStandard(*lista, typ, id));
#endif
}
