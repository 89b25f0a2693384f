#pragma once

#include <QString>

// The texts of adding, editing, deleting, showing and printing a record.
namespace Redigeringstexter {

inline const QString TitelLäggTill = QStringLiteral("Lägg till...");
inline const QString TitelÄndra = QStringLiteral("Ändra post...");
inline const QString TitelTaBort = QStringLiteral("Ta bort post?");
inline const QString FrågaTaBort = QStringLiteral("Vill du ta bort ");
inline const QString TitelTaBortFlera = QStringLiteral("Ta bort poster?");
// The question before several records are deleted: the first three named
// in the list's order, the rest counted ("Vill du ta bort Ahl Öjvind, Berg
// Cia, Dahl Bo och 2 poster till?").
inline QString FrågaTaBortFlera(const QStringList &namn, qsizetype antal) {
    QStringList delar = namn.mid(0, 3);
    const qsizetype fler = antal - delar.size();
    if (fler > 0)
        delar << (fler == 1 ? QStringLiteral("1 post till") : QStringLiteral("%1 poster till").arg(fler));
    const QString sista = delar.takeLast();
    return FrågaTaBort + delar.join(QStringLiteral(", ")) + QStringLiteral(" och ") + sista + QLatin1Char('?');
}
inline const QString TitelUppgifter = QStringLiteral("Uppgifter för ");
inline const QString UtskriftFel = QStringLiteral("Ett fel uppstod vid utskriften\r\n"
                                                  "Kontrollera skrivaren och skrivarinställningar");

inline const QString SkrivUt = QStringLiteral("&Skriv ut post");
inline const QString Ok = QStringLiteral("&Ok");
inline const QString Avbryt = QStringLiteral("&Avbryt");
inline const QString Stäng = QStringLiteral("&Stäng");

inline const QString RamPersonuppgifter = QStringLiteral("Personuppgifter");
inline const QString RamAdress = QStringLiteral("Adress");
inline const QString RamAnteckningar = QStringLiteral("Anteckningar");

// Why a box turned down what was typed or pasted.
inline QString KanInteSparas(const QString &tecken) {
    return QStringLiteral("Tecknet \u201D%1\u201D kan inte sparas i registret.").arg(tecken);
}
// A letter the register cannot store, typed or pasted, and the letter it became.
inline QString Ersatt(const QString &tecken, const QString &blev) {
    return QStringLiteral("Tecknet \u201D%1\u201D kan inte sparas i registret och blev \u201D%2\u201D.")
        .arg(tecken, blev);
}
inline const QString RadbrytningKanInteSparas = QStringLiteral("Radbrytningar kan inte sparas i registret.");
inline QString HögstTecken(int antal) { return QStringLiteral("Rutan rymmer högst %1 tecken.").arg(antal); }
inline const QString KanInteÄndrasHär =
    QStringLiteral("Texten har radbrytningar eller är för lång för att ändras här. Den sparas som den är.");

} // namespace Redigeringstexter
