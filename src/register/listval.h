#pragma once

#include <QString>
#include <optional>
#include <vector>

// What a window may ask of the main record list: which item is selected, the
// slots in the order the list shows them, and to select the item of a slot.
// The main window implements it; a window that needs the list gets this, not
// the main window.
class Listval {
public:
    virtual ~Listval() = default;

    // The key of the selected list item, if one is selected.
    virtual std::optional<QString> valdNyckel() const = 0;
    // The slots in the order the list shows them.
    virtual std::vector<int> platserIListordning() const = 0;
    // Selects the list item of this slot, without touching the detail pane.
    virtual void väljPlats(int plats) = 0;
    // The slots of the records the list shows now, in its order: every record,
    // or the ones a filter lets through.
    virtual std::vector<int> synligaPlatser() const { return platserIListordning(); }
    // The slots of the selected records, in the list's order (one, or none,
    // until several can be selected).
    virtual std::vector<int> markeradePlatser() const {
        const auto nyckel = valdNyckel();
        return nyckel ? std::vector<int>{IndexFranNyckelTillPlats(*nyckel)} : std::vector<int>{};
    }
    // Whether a filter hides some records.
    virtual bool filtrerad() const { return false; }

protected:
    static int IndexFranNyckelTillPlats(const QString &nyckel) { return QStringView(nyckel).mid(1).toInt(); }
    Listval() = default;
    Listval(const Listval &) = default;
    Listval &operator=(const Listval &) = default;
};
