#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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

// The id an installed Vikanto7 brings its desktop entry, MIME package and
// icon under (the install rules in cmake/installera.cmake use the same).
inline const QString InstalleratId = QStringLiteral("org.example.Vikanto7");

// One argument of an Exec line, quoted by the Desktop Entry rules, with the
// string escapes of a desktop file applied on top. Empty when the path
// cannot be written so that every desktop reads it back as it is: a control
// character, a percent sign (GLib refuses even a doubled one inside quotes),
// or text that did not come from valid UTF-8 (a replacement character).
std::optional<QString> execArgument(const QString &sökväg);

// The program a desktop entry starts: the first word of its Exec line with
// the string escapes and the quoting undone. Empty when there is no Exec line
// in [Desktop Entry] or it cannot be read.
std::optional<QString> execProgram(const QByteArray &desktopPost);

// The desktop entry; empty when the program's path cannot be written.
QByteArray desktopPost(const QString &namn, const QString &programSökväg, const QString &mimetyp, const QString &ikon);

// The user's mimeapps.list with our entry as the type's default application
// (ours first, any other claims kept behind it) and our entry taken off the
// type's removed associations. Every other line stays as it was.
QByteArray mimeappsMedStandard(const QByteArray &befintlig, const QString &mimetyp, const QString &desktopId);

// The same for an installed program, which leaves the user's choice alone: our
// entry becomes the default only where the type has no default yet or where
// the default is one of egna (a Vikanto7 entry); the ids in borttagna (entries
// that no longer exist) are dropped from that line. Removed associations are
// the user's and stay. Otherwise the text comes back unchanged.
QByteArray mimeappsForInstallerad(const QByteArray &befintlig, const QString &mimetyp, const QString &desktopId,
                                  const QStringList &egna, const QStringList &borttagna);

} // namespace Filtypstexter
