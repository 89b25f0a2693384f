#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the file-type registration writes on a freedesktop desktop: a
// shared-mime-info package for our MIME type, a desktop entry that opens a
// register with this program, and the user's default application for the
// type. Pure texts; the platform layer decides where they go.
namespace Filtypstexter {

// Our MIME type for the register files, made from the display text:
// "Vikanto7" gives "application/x-vikanto7-register".
QString mimetyp(const QString &visningstext);
// The desktop entry's file name (its id), e.g. "vikanto7.desktop".
QString desktopId(const QString &visningstext);
// The icon's name in the theme, e.g. "vikanto7".
QString ikonnamn(const QString &visningstext);

// The package file: the type with its comment and the glob "*" + ändelse.
QByteArray mimepaket(const QString &mimetyp, const QString &ändelse, const QString &kommentar);

// One argument of an Exec line, quoted by the Desktop Entry rules, with the
// string escapes of a desktop file applied on top. Empty when the path
// holds a character no Exec line can carry (a control character).
std::optional<QString> execArgument(const QString &sökväg);

// The desktop entry; empty when the program's path cannot be written.
QByteArray desktopPost(const QString &namn, const QString &programSökväg, const QString &mimetyp,
                       const QString &ikon);

// The user's mimeapps.list with our entry as the type's default application
// (ours first, any other claims kept behind it) and our entry taken off the
// type's removed associations. Every other line stays as it was.
QByteArray mimeappsMedStandard(const QByteArray &befintlig, const QString &mimetyp, const QString &desktopId);

} // namespace Filtypstexter
