#include "angra/angring.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace Ångring {

namespace {

// The table's history is a child of the table, found by its name.
constexpr auto Historiknamn = "Historik";

struct Historik : QUndoStack {
    using QUndoStack::QUndoStack;
    std::vector<int> senaste;
};

Historik &historikFör(RecordTable &tabell) {
    if (auto *h = tabell.findChild<QUndoStack *>(QLatin1StringView(Historiknamn), Qt::FindDirectChildrenOnly))
        return *static_cast<Historik *>(h);
    auto *h = new Historik(&tabell);
    h->setObjectName(QLatin1StringView(Historiknamn));
    // Undoing past a save makes the register changed again; coming back to
    // the step that was saved makes it the file's again.
    QObject::connect(h, &QUndoStack::cleanChanged, &tabell, [&tabell](bool ren) { tabell.sättÄndrad(!ren); });
    return *h;
}

// Puts the slots back as the state says: first frees those that are to be
// free, then stores the records with their ids, each as one change of the list.
void tillämpa(RecordTable &tabell, const Läge &l) {
    std::vector<int> fria;
    std::vector<RecordTable::Insättning> poster;
    poster.reserve(l.poster.size());
    size_t n = 0;
    for (size_t i = 0; i < l.platser.size(); ++i) {
        if (l.ider[i] == 0) {
            if (l.platser[i] < tabell.antalPlatser() && tabell.iBruk(l.platser[i]))
                fria.push_back(l.platser[i]);
            continue;
        }
        poster.push_back({l.platser[i], l.poster[n++], l.ider[i]});
    }
    if (!fria.empty())
        tabell.taBortAlla(fria);
    if (!poster.empty())
        tabell.sättAlla(poster);
}

bool lika(const RecordTable &tabell, const Läge &l) {
    size_t n = 0;
    for (size_t i = 0; i < l.platser.size(); ++i) {
        const int plats = l.platser[i];
        if (tabell.id(plats) != l.ider[i])
            return false;
        if (l.ider[i] != 0 && tabell.post(plats) != l.poster[n++])
            return false;
    }
    return true;
}

// The step keeps the side that is not in the table: the state before while
// it is done, the state after while it is undone. Undo and redo are then the
// same exchange.
class Steg : public QUndoCommand {
public:
    Steg(RecordTable &tabell, const QString &namn, Läge andra, std::function<void(bool)> bredvid)
        : QUndoCommand(namn), m_tabell(tabell), m_andra(std::move(andra)), m_bredvid(std::move(bredvid)) {}

    void undo() override {
        byt();
        if (m_bredvid)
            m_bredvid(true);
    }
    void redo() override {
        // The change was made before the step was recorded.
        if (m_förstaGången) {
            m_förstaGången = false;
            return;
        }
        byt();
        if (m_bredvid)
            m_bredvid(false);
    }

private:
    void byt() {
        Läge nu = läge(m_tabell, m_andra.platser);
        tillämpa(m_tabell, m_andra);
        historikFör(m_tabell).senaste = m_andra.platser;
        m_andra = std::move(nu);
    }

    RecordTable &m_tabell;
    Läge m_andra;
    std::function<void(bool)> m_bredvid;
    bool m_förstaGången = true;
};

} // namespace

Läge läge(const RecordTable &tabell, const std::vector<int> &platser) {
    Läge l;
    l.platser = platser;
    l.ider.reserve(platser.size());
    for (int plats : platser) {
        const PostId id = tabell.id(plats);
        l.ider.push_back(id);
        if (id != 0)
            l.poster.push_back(tabell.post(plats));
    }
    return l;
}

Läge fria(const std::vector<int> &platser) {
    Läge l;
    l.platser = platser;
    l.ider.assign(platser.size(), 0);
    return l;
}

void ändra(RecordTable &tabell, const QString &namn, Läge före, std::function<void(bool)> bredvid) {
    if (före.platser.empty() || lika(tabell, före))
        return;
    Historik &h = historikFör(tabell);
    h.push(new Steg(tabell, namn, std::move(före), std::move(bredvid)));
}

QUndoStack &historik(RecordTable &tabell) { return historikFör(tabell); }

void glöm(RecordTable &tabell) {
    Historik &h = historikFör(tabell);
    h.clear();
    h.senaste.clear();
    h.setClean();
}

void sparad(RecordTable &tabell) { historikFör(tabell).setClean(); }

std::vector<int> senastePlatser(RecordTable &tabell) { return historikFör(tabell).senaste; }

} // namespace Ångring
