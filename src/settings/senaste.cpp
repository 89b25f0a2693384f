/*
 * Keeps the latest register paths in numbered settings keys; the caller holds the list between läs
 * and spara, and med returns a changed copy, so nothing is stored until spara runs.
 */
#include "settings/senaste.h"

#include "platform/plattform.h"
#include "register/texter.h"

#include <QDir>
#include <QFileInfo>

namespace Senaste {

namespace {

QString nyckel(int i) { return QStringLiteral("Fil%1").arg(i + 1); }

// A file system that does not tell capitals apart names one file both ways.
constexpr Qt::CaseSensitivity Skiftläge =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

} // namespace

QStringList läs(Plattform &p) {
    Plattform::Inställningar nycklar;
    for (int i = 0; i < Antal; ++i)
        nycklar.push_back({nyckel(i), QString()});
    QStringList ut;
    for (const QString &s : p.läsInställningar(Texter::Programtitel, Sektion, nycklar))
        if (!s.isEmpty())
            ut << s;
    return ut;
}

bool spara(Plattform &p, const QStringList &lista) {
    Plattform::Inställningar värden;
    // Every key is written each time, with empty text past the end of the list, so a list that has
    // shrunk leaves no old paths behind.
    for (int i = 0; i < Antal; ++i)
        värden.push_back({nyckel(i), i < lista.size() ? lista[i] : QString()});
    return p.sparaInställningar(Texter::Programtitel, Sektion, värden, nullptr);
}

QStringList med(QStringList lista, const QString &sökväg) {
    const QString ren = QDir::cleanPath(QFileInfo(sökväg).absoluteFilePath());
    // The path is cleaned before comparing, so "/a/../b/x" removes an earlier "/b/x" instead of
    // listing it twice.
    lista.removeIf([&](const QString &s) { return s.compare(ren, Skiftläge) == 0; });
    lista.prepend(ren);
    while (lista.size() > Antal)
        lista.removeLast();
    return lista;
}

} // namespace Senaste
