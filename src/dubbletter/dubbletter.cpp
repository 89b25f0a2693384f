/*
 * Two modal dialogs for duplicates: one lists the groups that Matchning::hitta finds, the other
 * lets the user pick values for one group and merges it. The merge dialog works on copies of the
 * records and runs Sammanslagning::slåIhop for each preview, so what is shown comes from the same
 * call that Ok uses. The register changes only in Ok_Click, which also hands over the undo step
 * and tells the caller's hook. Groups hold slots, which a merge frees, so the list is built anew
 * after each accepted merge.
 */
#include "dubbletter/dubbletter.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"

#include "dubbletter/core/sammanslagning.h"
#include "editing/core/infotabell.h"
#include "kontakter/core/kontaktfil.h"
#include "platform/kontroller.h"
#include "platform/plattform.h"
#include "platform/tangentbord.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"
#include "register/visning.h"
#include "telefon/telefon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTreeWidget>

QString Dubbletttexter::Antal(int säkra, int möjliga) {
    // Only exactly one takes the singular: 1 and 0 give "Säkra: 1 grupp, möjliga: 0 grupper".
    const auto grupper = [](int n) { return n == 1 ? QStringLiteral("1 grupp") : QStringLiteral("%1 grupper").arg(n); };
    return QStringLiteral("Säkra: %1, möjliga: %2").arg(grupper(säkra), grupper(möjliga));
}

QString Dubbletttexter::Ledtext(const QString &namn) {
    return QStringLiteral("Posterna slås ihop i post 1, %1; de andra tas bort. Välj det värde som ska stå kvar där "
                          "posterna skiljer sig åt. Värden du inte väljer sparas i anteckningarna.")
        .arg(namn);
}

QString Dubbletttexter::BaraIPost(int post) { return QStringLiteral("(bara i post %1)").arg(post); }

QString Dubbletttexter::FickInte(const QStringList &rader) {
    return QStringLiteral("Allt får inte plats i anteckningarna, så posterna slogs inte ihop. Det som inte får "
                          "plats:\n%1\n\nVälj andra värden eller korta anteckningarna först.")
        .arg(rader.join(u'\n'));
}

namespace {

// Holds a row's index into m_grupper. The headings carry no such data, which is how valdGrupp
// tells them from groups.
constexpr int GruppRoll = Qt::UserRole + 1;

// "Anna Svensson"; a record without names is named by its slot, so that no line is blank.
QString namnFör(const Post &p) {
    const QString namn = Kontaktfil::visningsnamn(p);
    return Visning::kopia(namn.isEmpty() ? QStringLiteral("(namnlös)") : namn, 80);
}

QString gruppRad(const RecordTable &tabell, const Matchning::Grupp &g) {
    QStringList namn;
    // At most six names are written out; a group of eight ends with " och 2 till". The subtraction
    // below is unsigned and stands behind the size test for that reason.
    for (size_t i = 0; i < g.poster.size() && i < 6; ++i)
        namn << namnFör(tabell.post(g.poster[i]));
    QString rad = namn.join(QStringLiteral(", "));
    if (g.poster.size() > 6)
        rad += QStringLiteral(" och %1 till").arg(g.poster.size() - 6);
    const QString delat = Matchning::delatText(g.delat);
    return delat.isEmpty() ? rad : rad + QStringLiteral(": ") + delat;
}

} // namespace

Dubbletter::Dubbletter(Plattform &plattform, Variabler &v, QWidget *ägare, Sammanslagningskrok krok)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowSystemMenuHint),
      m_plattform(plattform), m_v(v), m_krok(std::move(krok)) {
    setObjectName(QStringLiteral("Dubbletter"));
    setWindowTitle(Dubbletttexter::Titel);
    setFixedSize(tw(7800), tw(4800));
    setModal(true);

    Grupper = new QTreeWidget(this);
    Grupper->setObjectName(QStringLiteral("Grupper"));
    Grupper->setAccessibleName(QStringLiteral("Grupper av dubbletter"));
    placera(Grupper, 120, 120, 6015, 4200);
    Grupper->setHeaderHidden(true);
    Grupper->setRootIsDecorated(false);
    Grupper->setItemsExpandable(false);
    Grupper->setSelectionMode(QAbstractItemView::SingleSelection);
    Grupper->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grupper->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grupper->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grupper->header()->setStretchLastSection(false);

    KnappSlåIhop = knapp(this, QStringLiteral("SlåIhop"), Dubbletttexter::SlåIhop, 6255, 120, 1425);
    Stäng = knapp(this, QStringLiteral("Stäng"), Dubbletttexter::Stäng, 6255, 600, 1425);

    Antal = new QLabel(this);
    Antal->setObjectName(QStringLiteral("Antal"));
    Antal->setTextFormat(Qt::PlainText);
    placera(Antal, 120, 4380, 6015, 300);

    setTabOrder(Grupper, KnappSlåIhop);
    setTabOrder(KnappSlåIhop, Stäng);

    connect(KnappSlåIhop, &QPushButton::clicked, this, [this] { SlåIhop_Click(); });
    connect(Stäng, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(Grupper, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { Grupper_DblClick(); });
    EnterSomDubbelklick(Grupper, [this] { Grupper_DblClick(); });

    // Comes after the widgets are made, since it fills the tree and the count label and sets
    // whether the merge button is enabled.
    visaGrupper();
    Grupper->setFocus(Qt::OtherFocusReason);
    centrera(this, ägare);
}

void Dubbletter::visaGrupper() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Replaces the whole group list, so the indexes stored in the old rows mean nothing any more;
    // the tree is cleared and filled again from the new list. The wait cursor covers only the
    // search.
    m_grupper = Matchning::hitta(m_v.PostLista, m_v.kändaUid(), &Telefon::inrikesSiffror);
    QGuiApplication::restoreOverrideCursor();
    Grupper->clear();
    int antal[2] = {0, 0};
    QTreeWidgetItem *rubrik[2] = {nullptr, nullptr};
    QTreeWidgetItem *första = nullptr;
    for (size_t i = 0; i < m_grupper.size(); ++i) {
        const Matchning::Grupp &g = m_grupper[i];
        const int k = g.säker ? 0 : 1;
        // A heading is made when the first group of its kind turns up, so an empty kind shows
        // none. hitta puts the sure groups first, which places their heading on top and makes
        // första a sure group whenever there is one.
        if (!rubrik[k]) {
            rubrik[k] = new QTreeWidgetItem(Grupper, {k == 0 ? Dubbletttexter::Säkra : Dubbletttexter::Möjliga});
            // Enabled but not selectable: a heading cannot be chosen as a group.
            rubrik[k]->setFlags(Qt::ItemIsEnabled);
            QFont f = rubrik[k]->font(0);
            f.setBold(true);
            rubrik[k]->setFont(0, f);
        }
        auto *rad = new QTreeWidgetItem(rubrik[k], {gruppRad(m_v.PostLista, g)});
        rad->setData(0, GruppRoll, int(i));
        ++antal[k];
        if (!första)
            första = rad;
    }
    Grupper->expandAll();
    Antal->setText(m_grupper.empty() ? Dubbletttexter::Inga : Dubbletttexter::Antal(antal[0], antal[1]));
    KnappSlåIhop->setEnabled(!m_grupper.empty());
    if (första)
        Grupper->setCurrentItem(första);
}

// The slots of the selected group, or an empty list when there is none. The current row alone is
// not enough: it must be selected too and carry an index within m_grupper.
std::vector<int> Dubbletter::valdGrupp() const {
    const QTreeWidgetItem *rad = Grupper->currentItem();
    if (!rad || !rad->isSelected() || !rad->data(0, GruppRoll).isValid())
        return {};
    const int i = rad->data(0, GruppRoll).toInt();
    return i >= 0 && size_t(i) < m_grupper.size() ? m_grupper[size_t(i)].poster : std::vector<int>{};
}

void Dubbletter::SlåIhop_Click() {
    const std::vector<int> platser = valdGrupp();
    if (platser.empty()) {
        m_plattform.meddelande(this, Dubbletttexter::IngenGruppVald, Texter::Programtitel, Plattform::Ikon::Information,
                               Plattform::Knappar::Ok);
        return;
    }
    SlåIhopPoster fönster(m_plattform, m_v, platser, this, m_krok);
    // A merge has freed slots that the old groups still name, so they are searched for again.
    // After a cancel the register is as it was and the list stands.
    if (fönster.exec() == QDialog::Accepted)
        visaGrupper();
}

void Dubbletter::Grupper_DblClick() {
    // Double-clicking a heading does nothing, whereas the button without a chosen group gives a
    // message.
    if (!valdGrupp().empty())
        SlåIhop_Click();
}

SlåIhopPoster::SlåIhopPoster(Plattform &plattform, Variabler &v, std::vector<int> platser, QWidget *ägare,
                             Sammanslagningskrok krok)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowSystemMenuHint),
      m_plattform(plattform), m_v(v), m_krok(std::move(krok)), m_platser(std::move(platser)) {
    setObjectName(QStringLiteral("SlåIhopPoster"));
    setWindowTitle(Dubbletttexter::SlåIhopTitel);
    setModal(true);
    // m_poster runs parallel to m_platser, and record k is called post k + 1 in every text. The
    // list must not be empty, as front() is read below; SlåIhop_Click returns before this when no
    // group is chosen. The choices are made on these copies, so cancelling has nothing to restore.
    for (int plats : m_platser)
        m_poster.push_back(m_v.PostLista.post(plats));

    // A column for the record as it will be saved, then one per record, as
    // wide as the screen allows; more scroll.
    const int kolumn = 2700, etikett = 1200;
    const QScreen *skärm = ägare && ägare->screen() ? ägare->screen() : QGuiApplication::primaryScreen();
    const int störst = skärm ? skärm->availableGeometry().width() * 9 / 10 : 1200;
    const int högst = skärm ? skärm->availableGeometry().height() * 9 / 10 : 800;
    // For two records this is 240 + 1200 + 3 × 2700 + 300 = 9840 twips, unless nine tenths of the
    // screen is less.
    const int bredd = std::min(tw(240 + etikett + kolumn * int(m_poster.size() + 1) + 300), störst);
    // At twice the scale the fields scroll, and the buttons stay on the screen.
    const int höjd = std::min(tw(6900), högst);
    setFixedSize(bredd, höjd);

    auto *ledtext = new QLabel(Dubbletttexter::Ledtext(namnFör(m_poster.front())), this);
    ledtext->setObjectName(QStringLiteral("Ledtext"));
    ledtext->setTextFormat(Qt::PlainText);
    ledtext->setWordWrap(true);
    ledtext->setGeometry(tw(120), tw(60), bredd - tw(240), tw(600));

    auto *yta = new QScrollArea(this);
    yta->setObjectName(QStringLiteral("Fält"));
    yta->setAccessibleName(QStringLiteral("Posternas fält"));
    // The area ends 615 twips above the bottom edge and the buttons start at 495, which leaves 120
    // between them.
    yta->setGeometry(tw(120), tw(720), bredd - tw(240), höjd - tw(720) - tw(615));
    yta->setWidgetResizable(true);
    auto *innehåll = new QWidget(yta);
    auto *rutnät = new QGridLayout(innehåll);
    rutnät->setHorizontalSpacing(tw(120));
    rutnät->setVerticalSpacing(tw(30));

    const auto fet = [](QLabel *l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    };
    auto *resultatRubrik = new QLabel(Dubbletttexter::SparasSom, innehåll);
    resultatRubrik->setObjectName(QStringLiteral("Resultatrubrik"));
    resultatRubrik->setTextFormat(Qt::PlainText);
    fet(resultatRubrik);
    rutnät->addWidget(resultatRubrik, 0, 1);
    for (size_t k = 0; k < m_poster.size(); ++k) {
        auto *rubrik = new QLabel(QStringLiteral("Post %1: %2").arg(k + 1).arg(namnFör(m_poster[k])), innehåll);
        rubrik->setTextFormat(Qt::PlainText);
        fet(rubrik);
        rutnät->addWidget(rubrik, 0, int(k) + 2);
    }

    // The proposals are indexes into the lists that värdenMedPoster gives below, so both calls
    // take the same records and the same reader of numbers. With another reader, two spellings
    // might be one value here and two there, and the wrong button would be checked.
    const Sammanslagning::Val förval = Sammanslagning::förvalFör(m_poster, &Telefon::inrikesSiffror);
    int rad = 1;
    // The fields in the edit dialog's order and by its labels, the notes last.
    std::vector<Fält> fältlista;
    for (const Infotabell::Ruta &r : Infotabell::Rutor)
        fältlista.push_back(r.fält);
    // The notes are added only if the table does not list them already, so that no field gets two
    // rows.
    for (Fält f : {&Post::Notering1, &Post::Notering2})
        if (std::find(fältlista.begin(), fältlista.end(), f) == fältlista.end())
            fältlista.push_back(f);
    for (const Fält f : fältlista) {
        // Rows follow the dialog's order, but Resultat, Val and förval are indexed by the field's
        // number in the file's order. That lets valda and visaResultat go through the fields
        // without knowing the rows.
        const int fält = fältnummer(f);
        const QString namn = Sammanslagning::fältnamn(f);
        auto *etikettText = new QLabel(namn, innehåll);
        etikettText->setTextFormat(Qt::PlainText);
        rutnät->addWidget(etikettText, rad, 0, Qt::AlignLeft | Qt::AlignTop);
        auto *resultat = new QLabel(innehåll);
        resultat->setObjectName(QStringLiteral("Resultat_%1").arg(fält));
        resultat->setTextFormat(Qt::PlainText);
        resultat->setWordWrap(true);
        resultat->setMinimumWidth(tw(kolumn) * 2 / 3);
        Resultat[size_t(fält)] = resultat;
        rutnät->addWidget(resultat, rad, 1, Qt::AlignLeft | Qt::AlignTop);
        const std::vector<Sammanslagning::Värde> värden =
            Sammanslagning::värdenMedPoster(m_poster, f, &Telefon::inrikesSiffror);
        QButtonGroup *grupp = nullptr;
        // A field with one value or none leaves nothing to choose and gets no button group; valda
        // reads the missing group as index 0.
        if (värden.size() > 1) {
            grupp = new QButtonGroup(this);
            grupp->setExclusive(true);
            Val[size_t(fält)] = grupp;
        }
        for (size_t k = 0; k < m_poster.size(); ++k) {
            const QString &värde = m_poster[k].*f;
            const QString visas = Visning::kopia(värde, 200);
            // The value this record holds, as one of the field's values (a
            // number written another way is the same value).
            const auto it = std::find_if(värden.begin(), värden.end(), [k](const Sammanslagning::Värde &x) {
                return std::find(x.poster.begin(), x.poster.end(), int(k)) != x.poster.end();
            });
            // Each distinct value gets one button, in the column of its first holder. If records 1
            // and 3 share a number and record 2 has another, columns 1 and 2 get buttons with ids
            // 0 and 1, and column 3 gets a greyed label.
            const bool förstMedVärdet = it != värden.end() && it->poster.front() == int(k);
            if (grupp && förstMedVärdet) {
                auto *val = new QRadioButton(visas, innehåll);
                val->setObjectName(QStringLiteral("Val_%1_%2").arg(fält).arg(k));
                val->setAccessibleName(QStringLiteral("%1 från post %2: %3").arg(namn).arg(k + 1).arg(visas));
                const int index = int(it - värden.begin());
                // The id is the value's position in värden, which is what slåIhop expects in a
                // Val.
                grupp->addButton(val, index);
                // Checked before idToggled is connected below. Otherwise visaResultat would run
                // while FårInte and the later rows' labels are still to be made.
                if (index == förval[size_t(fält)])
                    val->setChecked(true);
                rutnät->addWidget(val, rad, int(k) + 2, Qt::AlignLeft | Qt::AlignTop);
            } else {
                // A value another record holds too, written so or otherwise,
                // is picked there; the empty marker shows as nothing.
                auto *text = new QLabel(ärTomt(värde) ? QString() : visas, innehåll);
                text->setTextFormat(Qt::PlainText);
                text->setWordWrap(ärTomt(värde) || f == &Post::Notering1 || f == &Post::Notering2);
                text->setAccessibleName(QStringLiteral("%1 i post %2").arg(namn).arg(k + 1));
                if (grupp)
                    text->setEnabled(false);
                rutnät->addWidget(text, rad, int(k) + 2, Qt::AlignLeft | Qt::AlignTop);
            }
        }
        // A change of choice toggles two buttons, the old one off and the new one on; only the
        // second recomputes the preview.
        if (grupp)
            connect(grupp, &QButtonGroup::idToggled, this, [this](int, bool på) {
                if (på)
                    visaResultat();
            });
        ++rad;
    }
    FårInte = new QLabel(innehåll);
    FårInte->setObjectName(QStringLiteral("FårInte"));
    FårInte->setTextFormat(Qt::PlainText);
    FårInte->setWordWrap(true);
    // The message starts under the result column and spans the records' columns too. The row and
    // column after the last ones take the stretch, so that the fields stay together at the top
    // left.
    rutnät->addWidget(FårInte, rad++, 1, 1, int(m_poster.size()) + 1);
    rutnät->setRowStretch(rad, 1);
    rutnät->setColumnStretch(int(m_poster.size()) + 2, 1);
    yta->setWidget(innehåll);

    Ok = knapp(this, QStringLiteral("Ok"), Dubbletttexter::Ok, 0, 0, 1215);
    Avbryt = knapp(this, QStringLiteral("Avbryt"), Dubbletttexter::Avbryt, 0, 0, 1215);
    // Placed from the right edge inwards, since Ok's position depends on Avbryt's and on the
    // widths the buttons got when made.
    Avbryt->move(bredd - tw(120) - Avbryt->width(), höjd - tw(495));
    Ok->move(Avbryt->x() - tw(120) - Ok->width(), höjd - tw(495));

    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
    connect(Avbryt, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    // Tab goes through the choices, field by field and record by record,
    // then to the buttons; the area scrolls to the one with the focus.
    yta->setFocusPolicy(Qt::NoFocus);
    QWidget *förra = nullptr;
    // Relies on the children coming in the order they were created, which is field by field and,
    // within a field, record by record. If the rows were built in another order, Tab would follow
    // that one.
    for (QRadioButton *val : innehåll->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
        if (förra)
            setTabOrder(förra, val);
        förra = val;
    }
    // With no choices at all, the tab order is just the two buttons.
    if (förra)
        setTabOrder(förra, Ok);
    setTabOrder(Ok, Avbryt);
    // Tab from the buttons into the fields too.
    connect(qApp, &QApplication::focusChanged, this, [yta, innehåll](QWidget *, QWidget *ny) {
        if (ny && innehåll->isAncestorOf(ny))
            yta->ensureWidgetVisible(ny);
    });
    // The proposals were checked without any signal connected, so the first preview has to be
    // asked for.
    visaResultat();
    Ok->setFocus(Qt::OtherFocusReason);
    centrera(this, ägare);
}

// The choices as slåIhop takes them. The 0 for a field without a group is its only value; if the
// field has none, slåIhop finds the index out of range and leaves the field empty. A group with no
// button checked gives -1, which falls back on the proposal.
Sammanslagning::Val SlåIhopPoster::valda() const {
    Sammanslagning::Val val{};
    for (int i = 0; i < AntalFält; ++i)
        val[size_t(i)] = Val[size_t(i)] ? Val[size_t(i)]->checkedId() : 0;
    return val;
}

void SlåIhopPoster::visaResultat() {
    // A full merge of the copies on every change, because one pick can alter other fields: each
    // value not picked becomes a line in the notes, and may take the room another line needs.
    const Sammanslagning::Resultat r = Sammanslagning::slåIhop(m_poster, valda(), &Telefon::inrikesSiffror);
    for (int i = 0; i < AntalFält; ++i) {
        QLabel *l = Resultat[size_t(i)];
        if (!l)
            continue;
        const Fält f = FilOrdning[size_t(i)];
        const QString &värde = r.post.*f;
        const std::vector<int> &källor = r.källor[size_t(i)];
        QString text = ärTomt(värde) ? QString() : Visning::kopia(värde, 1000);
        QString tillägg;
        // Shown when a single record supplied the value: källor {1} gives "(bara i post 2)". A
        // note that has also taken lines from another record has more sources and loses the
        // remark.
        if (källor.size() == 1 && m_poster.size() > 1)
            tillägg = Dubbletttexter::BaraIPost(källor.front() + 1);
        l->setText(tillägg.isEmpty() ? text : text + u'\n' + tillägg);
        l->setAccessibleName(QStringLiteral("%1 som sparas").arg(Sammanslagning::fältnamn(f)));
        // An empty field has no text to show, so the description says so in words for a screen
        // reader.
        l->setAccessibleDescription((ärTomt(värde) ? Dubbletttexter::Tomt : text) +
                                    (tillägg.isEmpty() ? QString() : u' ' + tillägg));
    }
    FårInte->setText(r.fickInte.isEmpty() ? QString() : Dubbletttexter::FårInteRubrik + u'\n' + r.fickInte.join(u'\n'));
    FårInte->setVisible(!r.fickInte.isEmpty());
}

void SlåIhopPoster::Ok_Click() {
    const Sammanslagning::Resultat r = Sammanslagning::slåIhop(m_poster, valda(), &Telefon::inrikesSiffror);
    // Stops before anything is changed. The dialog stays open with the choices as they were, so
    // that the user can pick otherwise.
    if (!r.fickInte.isEmpty()) {
        m_plattform.meddelande(this, Dubbletttexter::FickInte(r.fickInte), Texter::Programtitel,
                               Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return;
    }
    // The first record of the group stays, with its place and identity; the others go.
    const std::vector<int> borttagna(m_platser.begin() + 1, m_platser.end());
    // One step to undo: every record of the group comes back as it was.
    Angring::Läge före = Angring::läge(m_v.PostLista, m_platser);
    const PostId behållen = före.ider.front();
    const std::vector<PostId> sammanslagna(före.ider.begin() + 1, före.ider.end());
    Sammanslagning::SlåIhop(m_v, m_platser.front(), r.post, borttagna);
    // A kept record known by no card's UID takes that of the first merged
    // record imported from a card, so that the next export goes on naming the
    // contact as the other address book knows it. The merged record keeps its
    // own entry, for an undo that brings it back.
    QString övertagenUid;
    // The merged records are tried in the group's order and the first with an entry wins. If none
    // has one, övertagenUid stays empty and taUid does nothing, neither now nor on undo.
    if (!m_v.kändaUid().contains(behållen))
        for (const PostId id : sammanslagna)
            if (const auto it = m_v.ImporteradUid.constFind(id); it != m_v.ImporteradUid.cend()) {
                övertagenUid = *it;
                break;
            }
    // The functions below can run after this dialog is gone, when the user undoes. They therefore
    // hold v and copies of the ids and the hook, not this.
    Variabler &v = m_v;
    const auto taUid = [&v, behållen, övertagenUid](bool ihop) {
        if (övertagenUid.isEmpty())
            return;
        if (ihop)
            v.ImporteradUid.insert(behållen, övertagenUid);
        else
            v.ImporteradUid.remove(behållen);
    };
    taUid(true);
    if (m_krok)
        m_krok(behållen, sammanslagna, true);
    // Undo calls this with true, which takes the UID back and passes false to the hook; redo calls
    // it with false and does again what was done above.
    std::function<void(bool)> bredvid = [krok = m_krok, taUid, behållen, sammanslagna](bool ångrad) {
        taUid(!ångrad);
        if (krok)
            krok(behållen, sammanslagna, !ångrad);
    };
    Angring::ändra(m_v.PostLista, Angringstexter::Sammanslagning, std::move(före), std::move(bredvid));
    // The accepted result is what makes SlåIhop_Click search for the groups again.
    accept();
}

void HittaDubbletter(Plattform &plattform, Variabler &v, QWidget *ägare, Sammanslagningskrok krok) {
    // exec returns when the user closes the list, so the dialog can live on the stack; plattform
    // and v are used by reference for that time.
    Dubbletter fönster(plattform, v, ägare, std::move(krok));
    fönster.exec();
}
