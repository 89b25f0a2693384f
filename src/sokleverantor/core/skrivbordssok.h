#pragma once

#include "grund/lasare.h"
#include "register/filstampel.h"
#include "search/core/filtrering.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RecordTable;

// vikanto.desktopsearch: the registers the desktop's search reads, and why one
// could not be read.
Q_DECLARE_LOGGING_CATEGORY(loggSkrivbordssök)

// The desktop's search (GNOME Shell's overview, KRunner): finds records of the
// favourite register and the recent registers by the words typed there, with
// the main list's filter. It only reads: no register and no setting is ever
// written or locked, and a register is read again only when its file changed.
namespace Skrivbordssok {

// No more hits than a desktop shows are handed over for one search.
inline constexpr int MaxTräffar = 50;

// The one place the desktop's search reads a register file's bytes: only a
// regular file, opened without blocking (a FIFO or a device gives nothing).
Lasare::Läsning läsRegisterfil(const QString &sökväg);

// The registers to search: the favourite first, then the recent ones, newest
// first, each path once and none empty.
QStringList registren(const QString &favorit, const QStringList &senaste);

// The registers the program's settings name, read from its settings store
// (the favourite, "Inställningar/Favorit", and the recent registers,
// "Senaste/Fil1" to "Fil8"). The store is read again only when one of its
// files changed; one that is no regular file, or far too large, names none.
class Inställningskälla {
public:
    QStringList registren();

private:
    std::vector<Filstämpel> m_stämplar;
    QStringList m_registren;
    bool m_läst = false;
};

// What the desktop shows of a hit.
struct Visning {
    QString namn;    // "Anna Andersson"
    QString telefon; // the first telephone number, or empty
};

// Where a hit opens: the register and the record's place in its file (0 = the first).
struct Öppning {
    QString fil;
    int position = 0;
};

class Sökare {
public:
    // läsare reads telephone numbers as the main window's filter reads them;
    // källa names the registers to search at each search.
    Sökare(Sokning::Nummerläsare läsare, std::function<QStringList()> källa);
    ~Sökare();
    Sökare(const Sökare &) = delete;
    Sökare &operator=(const Sökare &) = delete;

    // The hits of the words, each as an id that names the register, the
    // record's place and its content; at most MaxTräffar, the registers in
    // källa's order and each register's hits sorted as its main list sorts.
    QStringList sök(const QStringList &ord);
    // What a hit shows; nothing when its record is gone.
    std::optional<Visning> visning(const QString &id);
    // Where a hit opens; when the register changed since the search, the
    // record is looked for by its content. Nothing when it is gone.
    std::optional<Öppning> öppning(const QString &id);

    // How many times a register file was read (for the log and the tests).
    int läsningar() const { return m_läsningar; }

private:
    struct Register;
    struct Plats {
        Register *reg = nullptr;
        int plats = -1;
    };
    Register *register_(const QString &sökväg);
    Plats hitta(const QString &id);

    Sokning::Nummerläsare m_läsare;
    std::function<QStringList()> m_källa;
    std::vector<std::unique_ptr<Register>> m_register;
    int m_läsningar = 0;
};

} // namespace Skrivbordssok
