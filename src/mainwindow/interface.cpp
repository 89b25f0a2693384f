#include "mainwindow/interface.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"
#include "dela/delatexter.h"
#include "dela/urklipp.h"
#include "grund/atomiskfil.h"
#include "grund/lasare.h"
#include "grund/logg.h"
#include "grund/minne.h"
#include "kontakter/uidfil.h"
#include "mainwindow/fonsterlage.h"
#include "mainwindow/huvudtexter.h"
#include "mainwindow/panelyta.h"
#include "platform/kontroller.h"
#include "platform/typsnitt.h"
#include "register/detaljtext.h"
#include "register/postlager.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/visning.h"
#include "settings/installningar.h"
#include "settings/senaste.h"
#include "settings/utseende.h"
#include "synkfonster/synkfonster.h"
#include "synkfonster/synkning.h"
#include "telefon/telefon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The detail pane shows the record's text, but its own context menu is the
// hidden "Uppgift" menu, and the main window's shortcuts Ctrl+A, Ctrl+F and
// Ctrl+V win over the pane's own select-all and paste.
class Detaljruta : public QPlainTextEdit {
public:
    Detaljruta(QMenu *&meny, QWidget *parent) : QPlainTextEdit(parent), m_meny(meny) {}

protected:
    void contextMenuEvent(QContextMenuEvent *e) override {
        if (m_meny)
            m_meny->exec(e->globalPos());
    }
    bool event(QEvent *e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->modifiers() == Qt::ControlModifier &&
                (k->key() == Qt::Key_A || k->key() == Qt::Key_F || k->key() == Qt::Key_V)) {
                e->ignore();
                return true;
            }
        }
        return QPlainTextEdit::event(e);
    }

private:
    QMenu *&m_meny;
};

// The record list. Moving to another item with the keyboard shows it in the
// detail pane like a click does, and so does a right click that selects an
// item (its menu then acts on the record the pane shows); the current item
// moving because rows came or went, or because code selected one, does not.
// Several items can be selected, with Shift and Ctrl; Ctrl+A stays the main
// window's "Ny post" here too, and "/" goes to the filter box.
class Postlista : public QTreeView {
public:
    using QTreeView::QTreeView;
    bool tangenttryck = false;
    std::function<void(const QModelIndex &)> högerval;
    // Delete, and Enter or Return, on a selected item: the commands the
    // menu's own keys run.
    std::function<void()> taBort, redigera;
    std::function<void()> tillFiltret;
    // Dragging rows out (the data, or nothing), and contacts dropped from
    // elsewhere: whether the data holds any, and taking them in.
    std::function<QMimeData *()> draUt;
    std::function<bool(const QMimeData *)> kanTaEmot;
    std::function<void(std::shared_ptr<QMimeData>)> släpp;

    // Laid over the list's area, as wide as it is.
    QWidget *överlägg = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override {
        QTreeView::resizeEvent(e);
        if (överlägg)
            överlägg->setGeometry(viewport()->rect().adjusted(6, 6, -6, -6));
    }
    void startDrag(Qt::DropActions) override {
        QMimeData *data = draUt ? draUt() : nullptr;
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
    // Rows dragged within the list are not dropped back into it.
    bool tarEmot(QDropEvent *e) const { return e->source() != this && kanTaEmot && kanTaEmot(e->mimeData()); }
    void dragEnterEvent(QDragEnterEvent *e) override { dragMoveEvent(e); }
    void dragMoveEvent(QDragMoveEvent *e) override {
        if (!tarEmot(e)) {
            e->ignore();
            return;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    void dropEvent(QDropEvent *e) override {
        if (!tarEmot(e) || !släpp) {
            e->ignore();
            return;
        }
        // The data is read while the drop lasts; the import and its messages
        // come after it, when the other program has its mouse back.
        auto kopia = std::make_shared<QMimeData>();
        for (const QString &format : e->mimeData()->formats())
            kopia->setData(format, e->mimeData()->data(format));
        e->setDropAction(Qt::CopyAction);
        e->accept();
        QTimer::singleShot(0, this, [this, kopia] { släpp(kopia); });
    }
    bool event(QEvent *e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_A) {
                e->ignore();
                return true;
            }
        }
        return QTreeView::event(e);
    }
    void keyPressEvent(QKeyEvent *e) override {
        const bool utan = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool vald = selectionModel()->hasSelection();
        if (utan && vald && e->key() == Qt::Key_Delete && taBort) {
            taBort();
            return;
        }
        if (utan && vald && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && redigera) {
            redigera();
            return;
        }
        if (e->text() == u"/" && tillFiltret) {
            tillFiltret();
            return;
        }
        if (e->matches(QKeySequence::SelectAll)) {
            e->ignore();
            return;
        }
        tangenttryck = true;
        QTreeView::keyPressEvent(e);
        tangenttryck = false;
    }
    void mousePressEvent(QMouseEvent *e) override {
        QTreeView::mousePressEvent(e);
        if (e->button() != Qt::RightButton || !högerval)
            return;
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid() && selectionModel()->isRowSelected(i.row(), i.parent()))
            högerval(i);
    }
};

// The filter box above the list. Esc empties it and gives the list the focus,
// Down moves into the list. The box keeps its own copy, cut, paste and undo;
// every other Ctrl key is the main window's (Ctrl+A "Ny post", Ctrl+Y, ...).
class Filterruta : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> esc, ner;

protected:
    bool event(QEvent *e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            auto *k = static_cast<QKeyEvent *>(e);
            const int t = k->key();
            if (k->modifiers() == Qt::ControlModifier && t >= Qt::Key_A && t <= Qt::Key_Z && t != Qt::Key_C &&
                t != Qt::Key_X && t != Qt::Key_V && t != Qt::Key_Z) {
                e->ignore();
                return true;
            }
            if (k->modifiers() == Qt::NoModifier && t == Qt::Key_Escape) {
                // Esc is the box's, before any shortcut of the window.
                e->accept();
                return true;
            }
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent *e) override {
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_Escape && esc) {
            esc();
            return;
        }
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_Down && ner) {
            ner();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// An undo or redo of at least this many records gives the freed heap back.
constexpr size_t StortSteg = 1000;

// The pane holds CR LF line ends; the text box shows them as its own line breaks.
QString förVisning(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

Interface::Interface(Variabler &variabler, Plattform &plattform, const QString &sökväg, QWidget *parent)
    : QMainWindow(parent), v(variabler), p(plattform), programSökväg(sökväg), dialog(plattform, this, true) {
    setObjectName(QStringLiteral("Interface"));
    setWindowIcon(programikon());
    // A record paired with a card of the sync is known by that card's UID.
    v.Synkuid = [] {
        QHash<PostId, QString> ut;
        if (const auto &t = Synkning::läge().tillstånd)
            for (const Synk::Kortpost &k : t->kort)
                if (k.post != 0 && !k.uid.isEmpty())
                    ut.insert(k.post, k.uid);
        return ut;
    };

    Sortering = new RecordSortProxy(v.PostLista, this);

    auto *lista = new Postlista;
    Lista = lista;
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setAccessibleName(QStringLiteral("Poster"));
    Lista->setModel(Sortering);
    Lista->setRootIsDecorated(false);
    Lista->setUniformRowHeights(true);
    Lista->setItemsExpandable(false);
    Lista->setAllColumnsShowFocus(true);
    Lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setContextMenuPolicy(Qt::CustomContextMenu);
    Lista->setDragDropMode(QAbstractItemView::DragDrop);
    Lista->setDropIndicatorShown(false);
    Lista->header()->setSectionsClickable(true);
    Lista->header()->setSortIndicatorShown(false);
    // A list pane wider than its columns is filled by the last one.
    Lista->header()->setStretchLastSection(true);
    Lista->header()->resizeSection(0, tw(1200));
    Lista->header()->resizeSection(1, tw(900));
    Sortering->sort(0, Qt::AscendingOrder);
    // Where the filter lets nothing through, the list says so.
    m_ingaTräffar = new QLabel(Lista->viewport());
    m_ingaTräffar->setObjectName(QStringLiteral("IngaTraffar"));
    m_ingaTräffar->setTextFormat(Qt::PlainText);
    m_ingaTräffar->setWordWrap(true);
    m_ingaTräffar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ingaTräffar->setForegroundRole(QPalette::PlaceholderText);
    m_ingaTräffar->hide();
    lista->överlägg = m_ingaTräffar;

    TextRight = new Detaljruta(MnuUppgift, nullptr);
    TextRight->setObjectName(QStringLiteral("TextRight"));
    TextRight->setAccessibleName(QStringLiteral("Uppgifter"));
    TextRight->setReadOnly(true);
    TextRight->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    TextRight->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextRight->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextRight->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextRight->setFont(Fastbreddstypsnitt());

    // Tab and Shift+Tab go between the list and the pane; the pane reads Tab as a move, not a character.
    TextRight->setTabChangesFocus(true);
    TextRight->setFocusPolicy(Qt::StrongFocus);
    Lista->setTabKeyNavigation(false);

    auto *filter = new Filterruta;
    Filter = filter;
    Filter->setObjectName(QStringLiteral("Filter"));
    Filter->setAccessibleName(Huvudtexter::Filtrera);
    Filter->setPlaceholderText(Huvudtexter::FiltreraPlatshållare);
    // The clear button comes with efterStarten().
    // The list pane: the filter box across the list's width, the list below it.
    auto *listruta = new QWidget;
    listruta->setObjectName(QStringLiteral("Listruta"));
    auto *lager = new QVBoxLayout(listruta);
    lager->setContentsMargins(0, 0, 0, 0);
    lager->setSpacing(2);
    lager->addWidget(Filter);
    lager->addWidget(Lista, 1);

    Paneler = new Panelyta(listruta, TextRight);
    setCentralWidget(Paneler);
    // Once all three are in the window: a tab order between widgets of
    // different windows is refused.
    setTabOrder(Filter, Lista);
    setTabOrder(Lista, TextRight);
    // The window opens with the list in focus, not the filter box above it.
    Lista->setFocus(Qt::OtherFocusReason);

    byggMenyer();
    byggVerktygsfält();
    byggStatusrad();

    connect(Lista, &QTreeView::clicked, this, [this](const QModelIndex &i) { Lista_ItemClick(i); });
    lista->högerval = [this](const QModelIndex &i) { Lista_ItemClick(i); };
    lista->taBort = [this] { findChild<QAction *>(QStringLiteral("MnuTabort"))->trigger(); };
    lista->redigera = [this] { findChild<QAction *>(QStringLiteral("MnuÄndra"))->trigger(); };
    lista->draUt = [this]() -> QMimeData * {
        QString fel;
        QMimeData *data = Urklipp::dragdata(v, markeradePlatser(), &fel);
        if (!data)
            p.meddelande(this, Delatexter::KundeInteDra + QStringLiteral("\n\n") + fel, Texter::Programtitel,
                         Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return data;
    };
    lista->kanTaEmot = &Urklipp::harKontakter;
    lista->släpp = [this](std::shared_ptr<QMimeData> data) {
        if (const int tillagda = Urklipp::importera(p, v, this, data.get()))
            StatusBar->showMessage(Delatexter::Tillagda(tillagda), 8000);
    };
    // A double-click on an item edits it, as Enter does.
    connect(Lista, &QTreeView::doubleClicked, this, [this, lista](const QModelIndex &i) {
        if (i.isValid())
            lista->redigera();
    });
    connect(Lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, lista](const QModelIndex &i) {
                if (lista->tangenttryck && !m_kodVäljer && i.isValid())
                    Lista_ItemClick(i);
            });
    connect(Lista->header(), &QHeaderView::sectionClicked, this, [this](int k) { Lista_ColumnClick(k); });
    // The list's pop-up menu is the "Register" menu with the list's own items after it.
    connect(Lista, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QList<QAction *> egna = MnuLista->actions();
        QAction *streck = MnuRegister->addSeparator();
        MnuRegister->addActions(egna);
        MnuRegister->exec(Lista->viewport()->mapToGlobal(pos));
        for (QAction *a : egna)
            MnuRegister->removeAction(a);
        MnuRegister->removeAction(streck);
        delete streck;
    });

    // Each key in the filter box narrows the list; a key typed before the
    // match has run replaces it, so typing never waits behind old matches.
    m_filterväntan = new QTimer(this);
    m_filterväntan->setSingleShot(true);
    m_filterväntan->setInterval(0);
    connect(m_filterväntan, &QTimer::timeout, this, [this] { tillämpaFilter(); });
    m_nummerminne = std::make_shared<Sokning::Nummerminne>(&Telefon::inrikesSiffror);
    m_nummerläsning = new QTimer(this);
    m_nummerläsning->setSingleShot(true);
    m_nummerläsning->setInterval(300);
    connect(m_nummerläsning, &QTimer::timeout, this, [this] { förberedNummer(); });
    connect(Filter, &QLineEdit::textChanged, this, [this] { Filter_Change(); });
    lista->tillFiltret = [this] {
        Filter->setFocus(Qt::ShortcutFocusReason);
        Filter->selectAll();
    };
    filter->esc = [this] {
        Filter->clear();
        tillämpaFilter();
        Lista->setFocus(Qt::OtherFocusReason);
    };
    filter->ner = [this] {
        tillämpaFilter();
        säkerställVal();
        Lista->setFocus(Qt::OtherFocusReason);
    };
    auto *tillFiltret = new QAction(this);
    tillFiltret->setObjectName(QStringLiteral("FiltreraGenväg"));
    tillFiltret->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    tillFiltret->setShortcutContext(Qt::WindowShortcut);
    addAction(tillFiltret);
    connect(tillFiltret, &QAction::triggered, this, lista->tillFiltret);

    // The count panel and the selection follow the table.
    auto följ = [this] {
        uppdateraAntal();
        QTimer::singleShot(0, this, [this] { säkerställVal(); });
    };
    connect(&v.PostLista, &QAbstractItemModel::rowsInserted, this, följ);
    connect(&v.PostLista, &QAbstractItemModel::rowsRemoved, this, följ);
    connect(&v.PostLista, &QAbstractItemModel::modelReset, this, följ);
    // An edited record can leave or join the filtered list.
    connect(Sortering, &QAbstractItemModel::rowsInserted, this, följ);
    connect(Sortering, &QAbstractItemModel::rowsRemoved, this, följ);

    // Creation: the table starts as the empty register, the list is empty;
    // the file type is registered with the desktop by efterStarten().
    v.PostLista.återställ();
    v.Sparad = 0;

    // Loading: the caption of the untitled register.
    setWindowTitle(Texter::Programtitel + QStringLiteral(" - ") + Texter::Namnlös);

    resize(tw(6030), tw(2850) + menuBar()->sizeHint().height());
    centrera(this, nullptr);
}

void Interface::byggStatusrad() {
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    StatusBar->setFixedHeight(tw(375));
    m_tid = new QLabel;
    m_datum = new QLabel;
    m_antal = new QLabel(PosterText(0));
    m_tid->setObjectName(QStringLiteral("Tid"));
    m_datum->setObjectName(QStringLiteral("Datum"));
    m_antal->setObjectName(QStringLiteral("Antal"));
    for (QLabel *l : {m_tid, m_datum, m_antal}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(3, 0, 3, 0);
    }
    StatusBar->addWidget(m_tid);
    StatusBar->addWidget(m_datum);
    StatusBar->addWidget(m_antal, 1);

    auto uppdatera = [this] {
        const QDateTime nu = QDateTime::currentDateTime();
        const QLocale l;
        m_tid->setText(l.toString(nu.time(), QLocale::ShortFormat));
        m_datum->setText(l.toString(nu.date(), QLocale::ShortFormat));
    };
    uppdatera();
    auto *klocka = new QTimer(this);
    klocka->setInterval(1000);
    connect(klocka, &QTimer::timeout, this, uppdatera);
    klocka->start();
}

void Interface::uppdateraAntal() {
    m_antal->setText(Sortering->filtrerad() ? Huvudtexter::PosterAv(Sortering->rowCount(), v.AntalPoster())
                                            : PosterText(v.AntalPoster()));
    const bool ingen = Sortering->filtrerad() && Sortering->rowCount() == 0;
    if (ingen) {
        const QString text = Huvudtexter::IngaTräffar(Visning::kopia(Filter->text().trimmed(), 60));
        m_ingaTräffar->setText(text);
        m_ingaTräffar->setAccessibleName(text);
        m_ingaTräffar->setGeometry(Lista->viewport()->rect().adjusted(6, 6, -6, -6));
    }
    m_ingaTräffar->setVisible(ingen);
}

void Interface::uppdateraTitel() { setWindowTitle(Titelrad(v)); }

void Interface::säkerställVal() {
    // While the list holds items, one of them is the selected item.
    if (Sortering->rowCount() == 0 || Lista->selectionModel()->hasSelection())
        return;
    const QModelIndex i = Lista->currentIndex().isValid() ? Lista->currentIndex() : Sortering->index(0, 0);
    m_kodVäljer = true;
    Lista->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_kodVäljer = false;
}

std::optional<QString> Interface::valdNyckel() const {
    // With several selected, the commands on one record act on the current one.
    const QItemSelectionModel *val = Lista->selectionModel();
    const QModelIndex aktuell = Lista->currentIndex();
    if (aktuell.isValid() && val->isRowSelected(aktuell.row(), {}))
        return aktuell.data(RecordTable::NyckelRoll).toString();
    const QModelIndexList valda = val->selectedRows();
    if (valda.isEmpty())
        return std::nullopt;
    const auto första = std::min_element(valda.begin(), valda.end(),
                                         [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    return första->data(RecordTable::NyckelRoll).toString();
}

std::vector<int> Interface::markeradePlatser() const {
    std::vector<int> rader;
    for (const QModelIndex &i : Lista->selectionModel()->selectedRows())
        rader.push_back(i.row());
    std::sort(rader.begin(), rader.end());
    std::vector<int> ut;
    ut.reserve(rader.size());
    for (int r : rader)
        ut.push_back(v.PostLista.platsFörRad(Sortering->mapToSource(Sortering->index(r, 0)).row()));
    return ut;
}

bool Interface::filtrerad() const { return Sortering->filtrerad(); }

void Interface::markera(const std::vector<int> &platser, int aktuell) {
    auto radFör = [this](int plats) {
        const int rad = v.PostLista.radFörPlats(plats);
        return rad < 0 ? -1 : Sortering->mapFromSource(v.PostLista.index(rad, 0)).row();
    };
    std::vector<int> rader;
    for (int plats : platser)
        if (const int r = radFör(plats); r >= 0)
            rader.push_back(r);
    std::sort(rader.begin(), rader.end());
    // Runs of rows as one range each, so that a list all selected is one range.
    QItemSelection val;
    for (size_t i = 0; i < rader.size();) {
        size_t j = i;
        while (j + 1 < rader.size() && rader[j + 1] == rader[j] + 1)
            ++j;
        val.select(Sortering->index(rader[i], 0), Sortering->index(rader[j], 1));
        i = j + 1;
    }
    m_kodVäljer = true;
    if (const int r = radFör(aktuell); r >= 0)
        Lista->selectionModel()->setCurrentIndex(Sortering->index(r, 0), QItemSelectionModel::NoUpdate);
    Lista->selectionModel()->select(val, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_kodVäljer = false;
}

void Interface::Filter_Change() { m_filterväntan->start(); }

void Interface::rensaFilter() {
    // Another register starts with every record shown.
    if (Filter->text().isEmpty() && !Sortering->filtrerad())
        return;
    Filter->clear();
    tillämpaFilter();
}

void Interface::förberedNummer() {
    // 4,096 slots a step: a few ms of plain national numbers, about 16 ms
    // when every number is of another kind (BM_LasNummerSteg); then the
    // events come first.
    m_nummerläst = m_nummerminne->förberedNågra(v.PostLista, m_nummerläst, 4096);
    if (m_nummerläst < size_t(v.PostLista.antalPlatser())) {
        m_nummerläsning->setInterval(0);
        m_nummerläsning->start();
    }
}

void Interface::tillämpaFilter() {
    m_filterväntan->stop();
    auto ny = std::make_shared<const Sokning::Filtrering>(Filter->text(), m_nummerminne);
    if (ny->tom() && !Sortering->filtrerad())
        return;
    // Only the numbers changed since the last keystroke are read again.
    if (ny->medNummer())
        m_nummerminne->förbered(v.PostLista);
    // Typing on at the end of a word asks again only the records shown.
    const bool smalare = m_filtrering && ny->smalareÄn(*m_filtrering);
    const std::vector<int> markerade = markeradePlatser();
    const QModelIndex aktuell = Lista->currentIndex();
    const int aktuellPlats = aktuell.isValid() ? aktuell.data(RecordTable::PlatsRoll).toInt() : -1;
    RecordSortProxy::Filter filter;
    if (!ny->tom()) {
        m_filtrering = ny;
        filter = [ny, &tabell = v.PostLista](int plats) { return ny->släpperIgenom(tabell, plats); };
    } else {
        m_filtrering.reset();
    }
    Sortering->filtrera(std::move(filter), smalare);
    // The records selected before stay selected where they are still shown.
    markera(markerade, aktuellPlats);
    säkerställVal();
    if (Lista->currentIndex().isValid())
        Lista->scrollTo(Lista->currentIndex());
    uppdateraAntal();
}

void Interface::väljPlats(int plats) {
    const int rad = v.PostLista.radFörPlats(plats);
    if (rad < 0)
        return;
    const QModelIndex i = Sortering->mapFromSource(v.PostLista.index(rad, 0));
    if (!i.isValid())
        return; // hidden by the filter
    m_kodVäljer = true;
    Lista->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_kodVäljer = false;
}

bool Interface::visaPosition(int position) {
    const PostId id = v.PostLista.idFörPosition(position);
    const int plats = id ? v.PostLista.platsFörId(id) : -1;
    if (plats < 0)
        return false;
    väljPlats(plats);
    const QModelIndex i = Lista->currentIndex();
    if (!i.isValid())
        return false;
    Lista->scrollTo(i, QAbstractItemView::PositionAtCenter);
    Lista_ItemClick(i);
    return true;
}

std::vector<int> Interface::platserIListordning() const { return Sortering->allaPlatser(); }

std::vector<int> Interface::synligaPlatser() const {
    std::vector<int> ut;
    const int n = Sortering->rowCount();
    ut.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        ut.push_back(v.PostLista.platsFörRad(Sortering->mapToSource(Sortering->index(r, 0)).row()));
    return ut;
}

void Interface::Lista_ColumnClick(int kolumn) {
    if (kolumn != Sortering->sortColumn())
        Sortering->sort(kolumn, Qt::AscendingOrder);
}

void Interface::Lista_ItemClick(const QModelIndex &index) {
    const QString nyckel = index.data(RecordTable::NyckelRoll).toString();
    if (!nyckel.isEmpty())
        VisaDetaljer(IndexFranNyckel(nyckel));
}

void Interface::VisaDetaljer(qint16 index) { TextRight->setPlainText(förVisning(Detaljtext(v.PostLista.post(index)))); }

void Interface::MnuRensa_Click() { TextRight->clear(); }

void Interface::ångraSteg(bool ångra) {
    QUndoStack &historik = Angring::historik(v.PostLista);
    if (ångra ? !historik.canUndo() : !historik.canRedo())
        return;
    const QString steg = ångra ? historik.undoText() : historik.redoText();
    ångra ? historik.undo() : historik.redo();
    // The records the step put back are selected, the first of them in the
    // list's order the current one, and the pane shows it as it is now; a
    // step that took its records away leaves the pane empty.
    const std::vector<int> platser = Angring::senastePlatser(v.PostLista);
    // A step of many records freed as many (the table's or the history's copy).
    if (platser.size() >= StortSteg)
        lämnaTillbakaMinne();
    std::vector<int> kvar;
    for (int plats : platser)
        if (plats < v.PostLista.antalPlatser() && v.PostLista.iBruk(plats))
            kvar.push_back(plats);
    if (kvar.empty()) {
        TextRight->clear();
    } else {
        int första = kvar.front();
        int förstaRad = -1;
        for (int plats : kvar) {
            const int rad = v.PostLista.radFörPlats(plats);
            const int r = rad < 0 ? -1 : Sortering->mapFromSource(v.PostLista.index(rad, 0)).row();
            if (r >= 0 && (förstaRad < 0 || r < förstaRad)) {
                förstaRad = r;
                första = plats;
            }
        }
        if (förstaRad >= 0) {
            markera(kvar, första);
            Lista->scrollTo(Lista->currentIndex());
        }
        // Shown even when the filter hides it: the pane is where the step is seen.
        VisaDetaljer(qint16(första));
    }
    StatusBar->showMessage((ångra ? Angringstexter::Ångrade : Angringstexter::GjordeOm) + QLatin1Char(' ') + steg,
                           Huvudtexter::Statustid);
}

void Interface::läsInställningar() {
    LasInstallningar(p, v);
    tillämpaUtseende();
}

void Interface::slåUppBilder() {
    // A picture's first size query asks the theme (mainwindow/ikoner.h).
    for (QAction *a : findChildren<QAction *>())
        a->icon().actualSize(QSize(16, 16));
}

QIcon Interface::programikon() { return QIcon(pngBild(QStringLiteral(":/ikoner/program.png"))); }

void Interface::efterStarten() {
    if (m_startenKlar)
        return;
    m_startenKlar = true;
    p.registreraFiltyp(programSökväg, QStringLiteral(".rgr"), Texter::Programtitel,
                       QStringLiteral("Adressfil till Vikanto7"));
    Filter->setClearButtonEnabled(true);
    slåUppBilder();
}

void Interface::showEvent(QShowEvent *e) {
    efterStarten();
    QMainWindow::showEvent(e);
}

void Interface::tillämpaUtseende() {
    Utseende::sättFärger(Lista, v.ListaTextfärg, v.ListaBakgrund);
    const double förraStorlek = Lista->font().pointSizeF();
    Lista->setFont(Utseende::påFont(Lista->font(), v.ListaTypsnitt));
    FoljTypsnittet(*Lista, förraStorlek);
    Utseende::sättFärger(TextRight, v.TextRightTextfärg, v.TextRightBakgrund);
    // The detail pane keeps its face and size.
    QFont f = TextRight->font();
    f.setBold(v.TextRightFet);
    TextRight->setFont(f);
}

bool Interface::läsRegister(const QString &sökväg, QString &orsak) {
    const Filstämpel stämpel = Filstämpel::av(sökväg);
    const Lasare::Läsning läsning = Lasare::läs(sökväg, Lasare::Tak::Register);
    if (!läsning) {
        orsak = läsning.orsak;
        qCWarning(loggRegister).noquote().nospace() << "could not open " << sökväg << ": " << orsak;
        return false;
    }
    const std::optional<QByteArray> &data = läsning.data;
    std::optional<Postlager> lager = Postlager::frånFil(*data, Registerfil::MaxPoster);
    if (!lager) {
        orsak = Registerfil::innehållsorsak(*data);
        qCWarning(loggRegister).noquote().nospace() << "could not open " << sökväg << ": " << orsak;
        return false;
    }
    v.AktuellFil = sökväg;
    v.Stämpel = stämpel;
    TextRight->clear();
    rensaFilter();
    v.PostLista.läsInLager(std::move(*lager));
    // From a third of a second after the list is shown, on this thread
    // (the memory is never read by a match while it is filled).
    m_nummerläst = 0;
    m_nummerläsning->setInterval(300);
    if (v.AntalPoster() > 0)
        m_nummerläsning->start();
    else
        m_nummerläsning->stop();
    qCDebug(loggRegister).noquote().nospace()
        << "opened " << sökväg << " (" << v.AntalPoster() << " records, " << data->size() << " bytes)";
    Angring::glöm(v.PostLista);
    kommIhåg(sökväg);
    SynkRegisterÖppnat(v, *data);
    v.ImporteradUid = Uidfil::läs(sökväg, *data, v.PostLista);
    uppdateraTitel();
    uppdateraAntal();
    return true;
}

void Interface::öppningsfel(const QString &sökväg, const QString &orsak) {
    // The message's own lines, then the file and why it did not open.
    const QString text = Texter::OppnaFel + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(sökväg) +
                         QStringLiteral("\r\n") + orsak;
    p.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

bool Interface::OppnaRegister() {
    QString orsak;
    if (läsRegister(v.AktuellFil, orsak))
        return true;
    TextRight->clear();
    v.PostLista.återställ();
    öppningsfel(v.AktuellFil, orsak);
    v.Sparad = -1;
    MnuNytt_Click();
    return false;
}

void Interface::föreSparning(std::function<bool(const QString &)> kontroll) {
    m_föreSparning.push_back(std::move(kontroll));
}

void Interface::efterSparning(std::function<void(const QString &)> krok) { m_efterSparning.push_back(std::move(krok)); }

bool Interface::SparaRegister() {
    // The file this register was read from or last saved to has been changed
    // by someone else: overwriting it is the user's choice.
    if (v.Stämpel.sökväg == v.AktuellFil && v.Stämpel.ändradSedan() &&
        p.meddelande(this, Texter::ÄndratAvAnnat, Texter::Programtitel, Plattform::Ikon::Fråga,
                     Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return false;
    // Every save goes this way: the checks, the file, then what follows it.
    for (const auto &kontroll : m_föreSparning)
        if (!kontroll(v.AktuellFil))
            return false;
    QByteArray data;
    bool kodat = true;
    for (int i = 0; i <= v.PostLista.övreGräns() && kodat; ++i)
        kodat = v.PostLista.kodaPost(i, data);
    QString orsak = Registerfil::Okodbart;
    if (!kodat || !sparaAtomiskt(v.AktuellFil, data, &orsak)) {
        // The message's own lines, then why (the writer has logged the system's words).
        if (!kodat)
            qCWarning(loggRegister).noquote().nospace()
                << "could not save " << v.AktuellFil << ": a character has no byte";
        p.meddelande(this, Texter::SparaFel + QStringLiteral("\r\n\r\n") + orsak, Texter::Programtitel,
                     Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return false;
    }
    qCDebug(loggRegister).noquote().nospace() << "saved " << v.AktuellFil << " (" << v.AntalPoster() << " records)";
    v.PostLista.markeraSparad();
    Angring::sparad(v.PostLista);
    v.Stämpel = Filstämpel::av(v.AktuellFil);
    SynkRegisterSparat(p, v, data, this);
    if (QString fel; !Uidfil::skriv(v.AktuellFil, data, v.ImporteradUid, v.PostLista, &fel))
        p.meddelande(this, Huvudtexter::ImporteradUidSparadesInte(fel), Texter::Programtitel,
                     Plattform::Ikon::Information, Plattform::Knappar::Ok);
    uppdateraTitel();
    kommIhåg(v.AktuellFil);
    for (const auto &krok : m_efterSparning)
        krok(v.AktuellFil);
    return true;
}

bool Interface::sparaFörst() {
    const auto svar = p.meddelande(this, Texter::SparaFörst, Texter::Programtitel, Plattform::Ikon::Fråga,
                                   Plattform::Knappar::JaNejAvbryt);
    if (svar == Plattform::Svar::Avbryt)
        return false;
    // A save that failed (the user has seen why) keeps the register; a
    // cancelled Save As dialog goes on as a No would.
    return svar != Plattform::Svar::Ja || spara() != Sparning::Misslyckad;
}

void Interface::MnuNytt_Click() {
    const bool frånMisslyckadÖppning = v.Sparad == -1;
    v.Sparad = 0;
    if (!frånMisslyckadÖppning && v.AntalPoster() > 0 && !sparaFörst())
        return;
    v.AktuellFil.clear();
    rensaFilter();
    v.PostLista.återställ();
    Angring::glöm(v.PostLista);
    SynkRegisterÖppnat(v, {});
    v.ImporteradUid.clear();
    uppdateraTitel();
    uppdateraAntal();
    TextRight->clear();
}

void Interface::MnuÖppna_Click() {
    // An untitled register with records is always asked about; one with a
    // file name only when it has changed since it was read or saved.
    const bool namnlös = v.AktuellFil.isEmpty();
    if (v.AntalPoster() > 0 && (namnlös || v.PostLista.ändrad()) && !sparaFörst())
        return;
    dialog.Filter = Texter::Registerfilter;
    dialog.DialogTitle.clear();
    dialog.Flags = 0;
    if (dialog.ShowOpen() != Plattform::Utfall::Valt)
        return;
    // The new file is read whole before anything changes: when it cannot be
    // read, the register that was open stays open.
    QString orsak;
    if (!läsRegister(dialog.FileName, orsak))
        öppningsfel(dialog.FileName, orsak);
}

void Interface::öppnaSenaste(const QString &sökväg) {
    // As "Öppna..." with this file chosen: the same question first, and a
    // file that cannot be read leaves the open register as it was.
    const bool namnlös = v.AktuellFil.isEmpty();
    if (v.AntalPoster() > 0 && (namnlös || v.PostLista.ändrad()) && !sparaFörst())
        return;
    QString orsak;
    if (!läsRegister(sökväg, orsak))
        öppningsfel(sökväg, orsak);
}

void Interface::MnuSpara_Click() { spara(); }

void Interface::MnuSparasom_Click() { sparaSom(); }

Interface::Sparning Interface::spara() {
    if (v.AktuellFil.isEmpty())
        return sparaSom();
    return SparaRegister() ? Sparning::Sparad : Sparning::Misslyckad;
}

Interface::Sparning Interface::sparaSom() {
    dialog.Filter = Texter::Registerfilter;
    dialog.DialogTitle = Texter::SparaRegisterTitel;
    dialog.Flags = Dialog::FlaggaFrågaFöreErsätt;
    const auto utfall = dialog.ShowSave();
    if (utfall == Plattform::Utfall::Avbrutet)
        return Sparning::Avbruten;
    if (utfall == Plattform::Utfall::Fel) {
        p.meddelande(this, Texter::AllmäntFel, Texter::Programtitel, Plattform::Ikon::Information,
                     Plattform::Knappar::Ok);
        return Sparning::Misslyckad;
    }
    // A save that fails leaves the register where the title says: Ctrl+S then
    // saves that file again, not the name that could not be written.
    const QString förra = v.AktuellFil;
    v.AktuellFil = dialog.FileName;
    if (SparaRegister())
        return Sparning::Sparad;
    v.AktuellFil = förra;
    return Sparning::Misslyckad;
}

bool Interface::QueryUnload() {
    const auto svar = p.meddelande(this, Texter::SparaInnanAvslut, Texter::Programtitel, Plattform::Ikon::Fråga,
                                   Plattform::Knappar::JaNejAvbryt);
    if (svar == Plattform::Svar::Avbryt)
        return false;
    // A save that failed would lose the register if the program ended now:
    // it stays open, and the user has seen the save message.
    if (svar == Plattform::Svar::Ja && spara() == Sparning::Misslyckad)
        return false;
    SparaInstallningar(p, v, this);
    if (m_senasteLäst)
        Senaste::spara(p, m_senaste);
    SparaFonsterlage(p, *this, *Paneler, *Lista);
    m_avslutar = true;
    p.avsluta();
    return true;
}

void Interface::MnuAvsluta_Click() { QueryUnload(); }

void Interface::återställLäge() { LasFonsterlage(p, *this, *Paneler, *Lista); }

void Interface::closeEvent(QCloseEvent *e) {
    if (m_avslutar || QueryUnload())
        e->accept();
    else
        e->ignore();
}

void Interface::resizeEvent(QResizeEvent *e) {
    QMainWindow::resizeEvent(e);
    if (Paneler)
        Paneler->sättFönsterbredd(tillTwips(frameGeometry().width()));
}
