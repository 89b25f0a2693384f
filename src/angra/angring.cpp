#include "angra/angring.h"

#include <QStringList>
#include <QUndoCommand>
#include <QUndoStack>

#include "angra/angringstexter.h"
#include "register/cp1252.h"
#include "register/visning.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Angring {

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
    std::vector<RecordTable::Insättning> var;
    for (size_t i = 0; i < l.platser.size(); ++i) {
        if (l.ider[i] != 0)
            var.push_back({l.platser[i], l.ider[i]});
        else if (l.platser[i] < tabell.antalPlatser() && tabell.iBruk(l.platser[i]))
            fria.push_back(l.platser[i]);
    }
    if (!fria.empty())
        tabell.taBortAlla(fria);
    if (!var.empty())
        tabell.sättAlla(var, [&l](size_t n, Post &ut) { l.post(n, ut); });
}

bool lika(const RecordTable &tabell, const Läge &l) {
    size_t n = 0;
    Post post;
    for (size_t i = 0; i < l.platser.size(); ++i) {
        const int plats = l.platser[i];
        if (tabell.id(plats) != l.ider[i])
            return false;
        if (l.ider[i] == 0)
            continue;
        l.post(n++, post);
        post.Aktiv = -1;
        if (tabell.post(plats) != post)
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

public:
    std::size_t minne() const { return sizeof(*this) + m_andra.minne(); }

private:
    RecordTable &m_tabell;
    Läge m_andra;
    std::function<void(bool)> m_bredvid;
    bool m_förstaGången = true;
};

} // namespace

void Läge::läggTill(const RecordTable &tabell, int plats) {
    std::array<QByteArrayView, AntalFält> fält;
    if (tabell.postbytes(plats, fält)) {
        m_text.push_back(-1);
        for (const QByteArrayView &f : fält) {
            m_start.push_back(std::uint32_t(m_bytes.size()));
            m_bytes.append(f);
            m_bytes.append('\r');
        }
        return;
    }
    m_text.push_back(std::int32_t(m_texter.size()));
    m_texter.push_back(tabell.post(plats));
    m_start.insert(m_start.end(), AntalFält, 0);
}

void Läge::post(size_t n, Post &ut) const {
    if (m_text[n] >= 0) {
        ut = m_texter[size_t(m_text[n])];
        return;
    }
    const std::uint32_t *start = &m_start[n * AntalFält];
    for (int f = 0; f < AntalFält; ++f) {
        // Each field ends where the next one starts, less its CR; the last
        // field of the record before the CR that ends it.
        const char *från = m_bytes.constData() + start[f];
        const char *cr = static_cast<const char *>(std::memchr(från, '\r', size_t(m_bytes.size() - start[f])));
        Cp1252::avkodaTill(från, cr - från, ut.*FilOrdning[size_t(f)]);
    }
    ut.Aktiv = -1;
}

void Läge::packa() {
    m_bytes.squeeze();
    m_start.shrink_to_fit();
    m_text.shrink_to_fit();
    m_texter.shrink_to_fit();
}

std::size_t Läge::minne() const {
    std::size_t n = platser.capacity() * sizeof(int) + ider.capacity() * sizeof(PostId) +
                    std::size_t(m_bytes.capacity()) + m_start.capacity() * sizeof(std::uint32_t) +
                    m_text.capacity() * sizeof(std::int32_t) + m_texter.capacity() * sizeof(Post);
    for (const Post &p : m_texter)
        for (Fält f : FilOrdning)
            n += std::size_t((p.*f).capacity()) * sizeof(QChar);
    return n;
}

Läge läge(const RecordTable &tabell, const std::vector<int> &platser) {
    Läge l;
    l.platser = platser;
    l.ider.reserve(platser.size());
    for (int plats : platser) {
        const PostId id = tabell.id(plats);
        l.ider.push_back(id);
        if (id != 0)
            l.läggTill(tabell, plats);
    }
    l.packa();
    return l;
}

Läge fria(const std::vector<int> &platser) {
    Läge l;
    l.platser = platser;
    l.ider.assign(platser.size(), 0);
    return l;
}

namespace {

// A step's name in the menus: the record it changed, as the list and the
// delete question name it (surname first), or the number of records.
QString stegtext(const RecordTable &tabell, const QString &namn, const Läge &före) {
    const size_t antal = före.platser.size();
    QString vem;
    if (antal == 1) {
        const int plats = före.platser.front();
        Post post;
        if (plats < tabell.antalPlatser() && tabell.iBruk(plats))
            post = tabell.post(plats);
        else if (före.ider.front() != 0)
            före.post(0, post);
        QStringList delar;
        for (const QString *namn : {&post.Efternamn, &post.Förnamn})
            if (!ärTomt(*namn) && !namn->trimmed().isEmpty())
                delar << namn->trimmed();
        // A menu item of a readable length, whatever the names hold.
        vem = Visning::kopia(delar.join(QLatin1Char(' ')), 40);
    }
    return Angringstexter::Steg(namn, qsizetype(antal), vem);
}

} // namespace

void ändra(RecordTable &tabell, const QString &namn, Läge före, std::function<void(bool)> bredvid) {
    if (före.platser.empty() || lika(tabell, före))
        return;
    Historik &h = historikFör(tabell);
    const QString text = stegtext(tabell, namn, före);
    h.push(new Steg(tabell, text, std::move(före), std::move(bredvid)));
}

QUndoStack &historik(RecordTable &tabell) { return historikFör(tabell); }

void glöm(RecordTable &tabell) {
    Historik &h = historikFör(tabell);
    h.clear();
    h.senaste.clear();
    h.setClean();
}

void sparad(RecordTable &tabell) { historikFör(tabell).setClean(); }

std::size_t minne(RecordTable &tabell) {
    const Historik &h = historikFör(tabell);
    std::size_t n = 0;
    for (int i = 0; i < h.count(); ++i)
        n += static_cast<const Steg *>(h.command(i))->minne();
    return n;
}

std::vector<int> senastePlatser(RecordTable &tabell) { return historikFör(tabell).senaste; }

} // namespace Angring
