#pragma once

#include <QString>

// The texts the HTML export shows, each in one place.
namespace HTMLTexter {

inline const QString DialogTitel = QStringLiteral("Skapa HTMLdokument");
inline const QString MätareTitel = QStringLiteral("Skapar HTMLdokument...");
inline const QString MappTitel = QStringLiteral("Spara HTMLfil i mapp...");

inline const QString IngaPoster = QStringLiteral("Det finns inga poster i registret");
inline const QString IngetNamn = QStringLiteral("Du måste ange ett namn för ditt HTMLdokument");
inline const QString IngenMapp = QStringLiteral("Du måste ange i vilken mapp ditt HTMLdokument ska sparas");
inline const QString Skapat = QStringLiteral("Dokumentet har skapats");

// The page could not be written: the first line, then the path, then why
// (the writer's reason, grund/filfel.h), then what to do.
inline const QString KundeInteSkapas = QStringLiteral("Dokumentet kunde inte skapas.");
inline const QString FörsökIgen = QStringLiteral("Kontrollera mappen och filnamnet och försök igen.");

} // namespace HTMLTexter
