#include "mainwindow/interface.h"
#include "grund/atomiskfil.h"
#include "kontakter/exportera.h"

#include "register/detaljtext.h"
#include "mainwindow/ikoner.h"
#include "mainwindow/kommandon.h"
#include "synkfonster/synkfonster.h"
#include "mainwindow/panelyta.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "register/twips.h"
#include "platform/typsnitt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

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
// detail pane like a click does; the current item moving because rows came or
// went, or because code selected one, does not.
class Postlista : public QTreeView {
public:
    using QTreeView::QTreeView;
    bool tangenttryck = false;

protected:
    void keyPressEvent(QKeyEvent *e) override {
        tangenttryck = true;
        QTreeView::keyPressEvent(e);
        tangenttryck = false;
    }
};

// The pane holds CR LF line ends; the text box shows them as its own line breaks.
QString förVisning(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

Interface::Interface(Variabler &variabler, Plattform &plattform, const QString &sökväg, QWidget *parent)
    : QMainWindow(parent), v(variabler), p(plattform), dialog(plattform, this, true), programSökväg(sökväg) {
    setObjectName(QStringLiteral("Interface"));
    setWindowIcon(QIcon(QStringLiteral(":/ikoner/program.png")));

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
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setContextMenuPolicy(Qt::CustomContextMenu);
    Lista->header()->setSectionsClickable(true);
    Lista->header()->setSortIndicatorShown(false);
    Lista->header()->setStretchLastSection(false);
    Lista->header()->resizeSection(0, tw(1200));
    Lista->header()->resizeSection(1, tw(900));
    Sortering->sort(0, Qt::AscendingOrder);

    TextRight = new Detaljruta(MnuUppgift, nullptr);
    TextRight->setObjectName(QStringLiteral("TextRight"));
    TextRight->setAccessibleName(QStringLiteral("Uppgifter"));
    TextRight->setReadOnly(true);
    TextRight->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    TextRight->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextRight->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextRight->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextRight->setFont(Fastbreddstypsnitt());

    Paneler = new Panelyta(Lista, TextRight);
    setCentralWidget(Paneler);

    byggMenyer();
    byggVerktygsfält();
    byggStatusrad();

    connect(Lista, &QTreeView::clicked, this, [this](const QModelIndex &i) { Lista_ItemClick(i); });
    connect(Lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, lista](const QModelIndex &i) {
                if (lista->tangenttryck && !m_kodVäljer && i.isValid())
                    Lista_ItemClick(i);
            });
    connect(Lista->header(), &QHeaderView::sectionClicked, this, [this](int k) { Lista_ColumnClick(k); });
    connect(Lista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { MnuRegister->exec(Lista->viewport()->mapToGlobal(pos)); });

    // The count panel and the selection follow the table.
    auto följ = [this] {
        uppdateraAntal();
        QTimer::singleShot(0, this, [this] { säkerställVal(); });
    };
    connect(&v.PostLista, &QAbstractItemModel::rowsInserted, this, följ);
    connect(&v.PostLista, &QAbstractItemModel::rowsRemoved, this, följ);
    connect(&v.PostLista, &QAbstractItemModel::modelReset, this, följ);

    // Creation: the table starts as the empty register, the file type is
    // registered with the desktop, the list is empty.
    v.PostLista.återställ();
    v.Sparad = 0;
    RegistreraFiltyp(p, programSökväg, QStringLiteral(".rgr"), Texter::Programtitel,
                     QStringLiteral("Adressfil till Vikanto7"));

    // Loading: the caption of the untitled register.
    setWindowTitle(Texter::Programtitel + QStringLiteral(" - ") + Texter::Namnlös);

    resize(tw(6030), tw(2850) + menuBar()->sizeHint().height());
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void Interface::byggMenyer() {
    auto *mb = menuBar();
    auto punkt = [this](QMenu *meny, QAction *&a, const QString &namn, const QString &text, const QKeySequence &kort,
                        const QIcon &ikon, auto handling) {
        a = meny->addAction(text);
        a->setObjectName(namn);
        if (!kort.isEmpty()) {
            a->setShortcut(kort);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (!ikon.isNull())
            a->setIcon(ikon);
        a->setIconVisibleInMenu(true);
        connect(a, &QAction::triggered, this, handling);
    };

    MnuArkiv = mb->addMenu(QStringLiteral("&Arkiv"));
    MnuArkiv->setObjectName(QStringLiteral("MnuArkiv"));
    punkt(MnuArkiv, MnuNytt, QStringLiteral("MnuNytt"), QStringLiteral("&Nytt register"), QKeySequence(Qt::CTRL | Qt::Key_N),
          Ikon(QStringLiteral("document-new"), QStringLiteral("IkonNytt")), [this] { MnuNytt_Click(); });
    punkt(MnuArkiv, MnuÖppna, QStringLiteral("MnuÖppna"), QStringLiteral("&Öppna..."), QKeySequence(Qt::CTRL | Qt::Key_O),
          Ikon(QStringLiteral("document-open"), QStringLiteral("IkonOppna")), [this] { MnuÖppna_Click(); });
    punkt(MnuArkiv, MnuSpara, QStringLiteral("MnuSpara"), QStringLiteral("&Spara"), QKeySequence(Qt::CTRL | Qt::Key_S),
          Ikon(QStringLiteral("document-save"), QStringLiteral("IkonSpara")), [this] { MnuSpara_Click(); });
    punkt(MnuArkiv, MnuSparasom, QStringLiteral("MnuSparasom"), QStringLiteral("S&para som..."),
          QKeySequence(Qt::CTRL | Qt::Key_F1), QIcon(), [this] { MnuSparasom_Click(); });
    punkt(MnuArkiv, MnuExportera, QStringLiteral("MnuExportera"), QStringLiteral("&Exportera..."),
          QKeySequence(Qt::CTRL | Qt::Key_E), QIcon(), [this] {
              std::vector<Post> poster;
              for (int plats : platserIListordning())
                  poster.push_back(v.PostLista.post(plats));
              if (const auto text = Export::exporteraPoster(p, this, poster))
                  StatusBar->showMessage(*text, 8000);
          });
    QAction *synk = nullptr;
    const Synkvärd värd{[this] { return spara() == Sparning::Sparad; },
                        [this](const QString &text) { StatusBar->showMessage(text, 15000); }};
    punkt(MnuArkiv, synk, QStringLiteral("MnuSynkronisera"), QStringLiteral("S&ynkronisera"),
          QKeySequence(Qt::CTRL | Qt::Key_Y), QIcon(), [this, värd] { Synkronisera(p, v, värd, this); });
    punkt(MnuArkiv, synk, QStringLiteral("MnuSynkInstallning"), QStringLiteral("Synkroniser&ingsinställningar..."),
          QKeySequence(), QIcon(), [this, värd] { SynkInställningar(p, v, värd, this); });
    MnuArkiv->addSeparator()->setObjectName(QStringLiteral("MnuArkivStreck"));
    punkt(MnuArkiv, MnuAvsluta, QStringLiteral("MnuAvsluta"), QStringLiteral("&Avsluta"), QKeySequence(Qt::CTRL | Qt::Key_Q),
          Ikon(QStringLiteral("application-exit"), QStringLiteral("IkonAvsluta")), [this] { MnuAvsluta_Click(); });

    MnuRegister = mb->addMenu(QStringLiteral("&Register"));
    MnuRegister->setObjectName(QStringLiteral("MnuRegister"));
    punkt(MnuRegister, MnuAdd, QStringLiteral("MnuAdd"), QStringLiteral("&Ny post..."), QKeySequence(Qt::CTRL | Qt::Key_A),
          Ikon(QStringLiteral("contact-new"), QStringLiteral("IkonNypost")), [this] { MnuAdd_Click(*this); });
    punkt(MnuRegister, MnuÄndra, QStringLiteral("MnuÄndra"), QStringLiteral("&Redigera post..."),
          QKeySequence(Qt::CTRL | Qt::Key_R), QIcon(), [this] { MnuÄndra_Click(*this); });
    punkt(MnuRegister, MnuTabort, QStringLiteral("MnuTabort"), QStringLiteral("&Ta bort post"),
          QKeySequence(Qt::CTRL | Qt::Key_T), Ikon(QStringLiteral("edit-delete"), QStringLiteral("IkonTabort")),
          [this] { MnuTabort_Click(*this); });
    punkt(MnuRegister, MnuSök, QStringLiteral("MnuSök"), QStringLiteral("&Sök..."), QKeySequence(Qt::CTRL | Qt::Key_F),
          QIcon(), [this] { MnuSök_Click(*this); });
    punkt(MnuRegister, MnuSkrivut, QStringLiteral("MnuSkrivut"), QStringLiteral("S&kriv ut post"),
          QKeySequence(Qt::CTRL | Qt::Key_F2), QIcon(), [this] { MnuSkrivut_Click(*this); });
    MnuRegister->addSeparator()->setObjectName(QStringLiteral("MnuRegisterStreck"));
    punkt(MnuRegister, MnuVisaHemsida, QStringLiteral("MnuVisaHemsida"), QStringLiteral("&Visa hemsida..."),
          QKeySequence(Qt::CTRL | Qt::Key_V), QIcon(), [this] { MnuVisaHemsida_Click(*this); });
    punkt(MnuRegister, MnuSkickaEmail, QStringLiteral("MnuSkickaEmail"), QStringLiteral("&Skicka e-mail..."),
          QKeySequence(Qt::CTRL | Qt::Key_M), Ikon(QStringLiteral("mail-message-new"), QStringLiteral("IkonMail")),
          [this] { MnuSkickaEmail_Click(*this); });
    punkt(MnuRegister, MnuBrevmall, QStringLiteral("MnuBrevmall"), QStringLiteral("&Brevmall..."),
          QKeySequence(Qt::CTRL | Qt::Key_B), QIcon(), [this] { MnuBrevmall_Click(*this); });
    MnuRegister->addSeparator()->setObjectName(QStringLiteral("MnuRegisterStreck3"));
    punkt(MnuRegister, MnuSkapaHTML, QStringLiteral("MnuSkapaHTML"), QStringLiteral("&Skapa HTML-dokument..."),
          QKeySequence(Qt::CTRL | Qt::Key_H), QIcon(), [this] { MnuSkapaHTML_Click(*this); });
    MnuRegister->addSeparator()->setObjectName(QStringLiteral("MnuRegisterStreck2"));
    punkt(MnuRegister, MnuImportera, QStringLiteral("MnuImportera"), QStringLiteral("&Importera post..."),
          QKeySequence(Qt::CTRL | Qt::Key_I), Ikon(QString(), QStringLiteral("IkonImportera")),
          [this] { MnuImportera_Click(*this); });

    MnuVisa = mb->addMenu(QStringLiteral("&Visa"));
    MnuVisa->setObjectName(QStringLiteral("MnuVisa"));
    punkt(MnuVisa, MnuInställningar, QStringLiteral("MnuInställningar"), QStringLiteral("&Inställningar..."),
          QKeySequence(Qt::Key_F1), Ikon(QStringLiteral("preferences-system"), QStringLiteral("IkonInstallningar")),
          [this] { MnuInställningar_Click(*this); });

    MnuHjälp = mb->addMenu(QStringLiteral("&Hjälp"));
    MnuHjälp->setObjectName(QStringLiteral("MnuHjälp"));
    punkt(MnuHjälp, MnuHjälpavsnitt, QStringLiteral("MnuHjälpavsnitt"), QStringLiteral("H&jälpavsnitt..."),
          QKeySequence(), Ikon(QStringLiteral("help-contents"), QStringLiteral("IkonHjalp")),
          [this] { MnuHjälpavsnitt_Click(*this); });
    MnuHjälp->addSeparator()->setObjectName(QStringLiteral("MnuHjälpStreck"));
    punkt(MnuHjälp, MnuOm, QStringLiteral("MnuOm"), QStringLiteral("&Om programmet..."), QKeySequence(),
          Ikon(QStringLiteral("help-about"), QStringLiteral("IkonOm")), [this] { MnuOm_Click(*this); });

    // "Uppgift" never shows in the menu bar; it is the detail pane's pop-up menu.
    MnuUppgift = new QMenu(QStringLiteral("Uppgift"), this);
    MnuUppgift->setObjectName(QStringLiteral("MnuUppgift"));
    punkt(MnuUppgift, MnuRensa, QStringLiteral("MnuRensa"), QStringLiteral("&Rensa listan"), QKeySequence(), QIcon(),
          [this] { MnuRensa_Click(); });
}

void Interface::byggVerktygsfält() {
    Toolbar = new QToolBar(QStringLiteral("Verktygsfält"), this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(16, 16));
    Toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar);

    struct Knapp {
        const char16_t *nyckel;
        const char16_t *tips;
        const char16_t *tema;
        const char16_t *eget;
    };
    static const Knapp knappar[] = {
        {u"NYTT", u"Nytt register", u"document-new", u"NYTT"},
        {u"ÖPPNA", u"Öppna register", u"document-open", u"OPPNA"},
        {u"SPARA", u"Spara", u"document-save", u"SPARA"},
        {nullptr, nullptr, nullptr, nullptr},
        {u"NYPOST", u"Ny post", u"contact-new", u"NYPOST"},
        {u"REDIGERA", u"Redigera", u"document-properties", u"REDIGERA"},
        {u"TABORT", u"Ta bort", u"edit-delete", u"TABORT"},
        {u"SÖK", u"Sök", u"edit-find", u"SOK"},
        {u"SKRIVUT", u"Skriv ut vald post", u"document-print", u"SKRIVUT"},
        {nullptr, nullptr, nullptr, nullptr},
        {u"EMAIL", u"Skicka e-mail", u"mail-message-new", u"EMAIL"},
        {u"HEMSIDA", u"Visa hemsida", u"applications-internet", u"HEMSIDA"},
    };
    for (const Knapp &k : knappar) {
        if (!k.nyckel) {
            Toolbar->addSeparator();
            continue;
        }
        const QString nyckel = QString::fromUtf16(k.nyckel);
        const QString tips = QString::fromUtf16(k.tips);
        QAction *a = Toolbar->addAction(Ikon(QString::fromUtf16(k.tema), QString::fromUtf16(k.eget)), tips);
        a->setObjectName(QStringLiteral("Toolbar_") + nyckel);
        a->setToolTip(tips);
        a->setData(nyckel);
        connect(a, &QAction::triggered, this, [this, nyckel] { Toolbar_ButtonClick(nyckel); });
    }
}

void Interface::byggStatusrad() {
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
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

void Interface::uppdateraAntal() { m_antal->setText(PosterText(v.AntalPoster())); }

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
    const QModelIndexList valda = Lista->selectionModel()->selectedRows();
    if (valda.isEmpty())
        return std::nullopt;
    return valda.first().data(RecordTable::NyckelRoll).toString();
}

void Interface::väljPlats(int plats) {
    const int rad = v.PostLista.radFörPlats(plats);
    if (rad < 0)
        return;
    const QModelIndex i = Sortering->mapFromSource(v.PostLista.index(rad, 0));
    m_kodVäljer = true;
    Lista->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_kodVäljer = false;
}

std::vector<int> Interface::platserIListordning() const {
    std::vector<int> ut;
    const int n = Sortering->rowCount();
    ut.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        ut.push_back(v.PostLista.platsFörRad(Sortering->mapToSource(Sortering->index(r, 0)).row()));
    return ut;
}

int Interface::sortkolumn() const { return Sortering->sortColumn(); }

void Interface::Lista_ColumnClick(int kolumn) {
    if (kolumn != Sortering->sortColumn())
        Sortering->sort(kolumn, Qt::AscendingOrder);
}

void Interface::Lista_ItemClick(const QModelIndex &index) {
    const QString nyckel = index.data(RecordTable::NyckelRoll).toString();
    if (!nyckel.isEmpty())
        VisaDetaljer(IndexFranNyckel(nyckel));
}

void Interface::VisaDetaljer(qint16 index) {
    TextRight->setPlainText(förVisning(Detaljtext(v.PostLista.post(index))));
}

void Interface::MnuRensa_Click() { TextRight->clear(); }

void Interface::visaFulltRegister() {
    p.meddelande(this, Texter::RegistretFullt, Texter::Programtitel, Plattform::Ikon::Information,
                 Plattform::Knappar::Ok);
}

bool Interface::OppnaRegister() {
    TextRight->clear();
    Registerfil::Läsning l = Registerfil::läsFil(v.AktuellFil);
    if (!l.ok) {
        v.PostLista.återställ();
        p.meddelande(this, Texter::OppnaFel, Texter::Programtitel, Plattform::Ikon::Information,
                     Plattform::Knappar::Ok);
        v.Sparad = -1;
        MnuNytt_Click();
        return false;
    }
    v.PostLista.läsIn(std::move(l.poster));
    SynkRegisterÖppnat(v);
    uppdateraTitel();
    uppdateraAntal();
    return true;
}

bool Interface::SparaRegister() {
    QByteArray data;
    bool kodat = true;
    for (int i = 0; i <= v.PostLista.övreGräns() && kodat; ++i)
        if (v.PostLista.post(i).Aktiv == -1)
            kodat = Registerfil::kodaPost(v.PostLista.post(i), data);
    bool främmandeLänk = false;
    if (!kodat || !sparaAtomiskt(v.AktuellFil, data, nullptr, &främmandeLänk)) {
        const QString text =
            främmandeLänk ? Texter::SparaFel + QStringLiteral("\r\n\r\n") + FrämmandeLänkText : Texter::SparaFel;
        p.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return false;
    }
    v.PostLista.sättOändrad();
    SynkRegisterSparat(p, v, data, this);
    uppdateraTitel();
    return true;
}

void Interface::MnuNytt_Click() {
    const bool frånMisslyckadÖppning = v.Sparad == -1;
    v.Sparad = 0;
    if (!frånMisslyckadÖppning && v.AntalPoster() > 0) {
        const auto svar = p.meddelande(this, Texter::SparaFörst, Texter::Programtitel, Plattform::Ikon::Fråga,
                                       Plattform::Knappar::JaNejAvbryt);
        if (svar == Plattform::Svar::Avbryt)
            return;
        // A save that failed (the user has seen why) keeps the register; a
        // cancelled Save As dialog goes on as a No would.
        if (svar == Plattform::Svar::Ja && spara() == Sparning::Misslyckad)
            return;
    }
    v.AktuellFil.clear();
    v.PostLista.återställ();
    SynkRegisterÖppnat(v);
    uppdateraTitel();
    uppdateraAntal();
    TextRight->clear();
}

void Interface::MnuÖppna_Click() {
    // An untitled register with records is always asked about; one with a
    // file name only when it has changed since it was read or saved.
    const bool namnlös = v.AktuellFil.isEmpty();
    if (v.AntalPoster() > 0 && (namnlös || v.PostLista.ändrad())) {
        const auto svar = p.meddelande(this, Texter::SparaFörst, Texter::Programtitel, Plattform::Ikon::Fråga,
                                       Plattform::Knappar::JaNejAvbryt);
        if (svar == Plattform::Svar::Avbryt)
            return;
        if (svar == Plattform::Svar::Ja && spara() == Sparning::Misslyckad)
            return;
    }
    dialog.Filter = Texter::Registerfilter;
    dialog.DialogTitle.clear();
    dialog.Flags = 0;
    if (dialog.ShowOpen() != Plattform::Utfall::Valt)
        return;
    // The new file is read into a fresh table first: when it cannot be read,
    // the register that was open stays open.
    Registerfil::Läsning l = Registerfil::läsFil(dialog.FileName);
    if (!l.ok) {
        p.meddelande(this, Texter::OppnaFel, Texter::Programtitel, Plattform::Ikon::Information,
                     Plattform::Knappar::Ok);
        return;
    }
    v.AktuellFil = dialog.FileName;
    TextRight->clear();
    v.PostLista.läsIn(std::move(l.poster));
    SynkRegisterÖppnat(v);
    uppdateraTitel();
    uppdateraAntal();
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
    v.AktuellFil = dialog.FileName;
    return SparaRegister() ? Sparning::Sparad : Sparning::Misslyckad;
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
    SparaInstallningar(*this);
    m_avslutar = true;
    p.avsluta();
    return true;
}

void Interface::MnuAvsluta_Click() { QueryUnload(); }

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

void Interface::Toolbar_ButtonClick(const QString &nyckel) {
    struct Rad {
        const char16_t *nyckel;
        QAction *Interface::*punkt;
    };
    static const Rad rader[] = {
        {u"NYTT", &Interface::MnuNytt},       {u"ÖPPNA", &Interface::MnuÖppna},
        {u"SPARA", &Interface::MnuSpara},     {u"NYPOST", &Interface::MnuAdd},
        {u"REDIGERA", &Interface::MnuÄndra},  {u"TABORT", &Interface::MnuTabort},
        {u"SÖK", &Interface::MnuSök},         {u"SKRIVUT", &Interface::MnuSkrivut},
        {u"EMAIL", &Interface::MnuSkickaEmail}, {u"HEMSIDA", &Interface::MnuVisaHemsida},
    };
    for (const Rad &r : rader)
        if (nyckel == QStringView(r.nyckel)) {
            (this->*r.punkt)->trigger();
            return;
        }
}
