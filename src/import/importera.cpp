#include "import/importera.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"
#include "dubbletter/core/matchning.h"
#include "grund/lasare.h"
#include "grund/minne.h"

#include "editing/redigering.h"
#include "kontakter/core/kontaktfil.h"
#include "platform/kontroller.h"
#include "platform/tangentbord.h"
#include "platform/typsnitt.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"
#include "search/core/traffmodell.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <iterator>

namespace {

// A file name is outside input: a tool tip renders anything that looks like
// markup, so such a name is shown escaped and reads exactly as it is.
QString alsText(const QString &text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

Importera::Importera(Plattform &plattform, Variabler &v, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dialog(plattform, this, true),
      m_plattform(plattform), m_v(v) {
    setObjectName(QStringLiteral("Importera"));
    setWindowTitle(Importeratexter::Titel);
    setFixedSize(tw(4920), tw(3225));
    setModal(true);

    Modell = new HitListModel(this);
    Lista = new QListView(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setAccessibleName(QStringLiteral("Poster i filen"));
    Lista->setGeometry(0, 0, tw(3375), tw(2820));
    Lista->setFont(Fastbreddstypsnitt());
    Lista->setModel(Modell);
    Lista->setUniformItemSizes(true);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Öppna = knapp(this, QStringLiteral("Öppna"), Importeratexter::Öppna, 3480, 120, 1335);
    ImportEn = knapp(this, QStringLiteral("ImportEn"), Importeratexter::ImportEn, 3480, 600, 1335);
    ImportAlla = knapp(this, QStringLiteral("ImportAlla"), Importeratexter::ImportAlla, 3480, 1080, 1335);
    Visa = knapp(this, QStringLiteral("Visa"), Importeratexter::Visa, 3480, 1560, 1335);
    Avbryt = knapp(this, QStringLiteral("Avbryt"), Importeratexter::Avbryt, 3480, 2160, 1335);

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    Status->setGeometry(0, tw(3225) - tw(375), tw(4920), tw(375));
    Panel1 = new QLabel(Status);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QLabel(Status);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    for (QLabel *panel : {Panel1, Panel2}) {
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    // A long file name is cut by its panel, not allowed to push the count away;
    // the tool tip shows it whole.
    Panel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Panel2->setMinimumWidth(Panel2->fontMetrics().horizontalAdvance(PosterText(32768)) + 12);
    Status->addWidget(Panel1, 3);
    Status->addWidget(Panel2, 2);

    connect(Öppna, &QPushButton::clicked, this, [this] { Öppna_Click(); });
    connect(ImportEn, &QPushButton::clicked, this, [this] { ImportEn_Click(); });
    connect(ImportAlla, &QPushButton::clicked, this, [this] { ImportAlla_Click(); });
    connect(Visa, &QPushButton::clicked, this, [this] { Visa_Click(); });
    connect(Avbryt, &QPushButton::clicked, this, [this] { Avbryt_Click(); });
    connect(Lista, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { Lista_DblClick(); });
    EnterSomDubbelklick(Lista, [this] { Lista_DblClick(); });

    dialog.Filter = Importeratexter::Filter;

    setTabOrder(Lista, Öppna);
    setTabOrder(Öppna, ImportEn);
    setTabOrder(ImportEn, ImportAlla);
    setTabOrder(ImportAlla, Visa);
    setTabOrder(Visa, Avbryt);
    Öppna->setFocus(Qt::OtherFocusReason);

    centrera(this, ägare);
}

void Importera::Öppna_Click() {
    dialog.DialogTitle.clear();
    if (dialog.ShowOpen() != Plattform::Utfall::Valt)
        return;
    Panel1->setText(Importeratexter::FilnamnPrefix + dialog.FileTitle);
    Panel1->setToolTip(alsText(dialog.FileTitle));

    ImportPoster.clear();
    Modell->clear();
    // A FIFO, a device or a file larger than any register is not read at all,
    // and the user is told, as the main open does (by the reader's own rule).
    if (!Lasare::slagfel(dialog.FileName, Kontaktfil::MaxFil).isEmpty()) {
        m_plattform.meddelande(this, Texter::OppnaFel, Texter::Programtitel, Plattform::Ikon::Information,
                               Plattform::Knappar::Ok);
        return;
    }
    // A register file is read by the same rules as the register itself; a
    // failure stops quietly and keeps the records read whole before it. A
    // vCard or CSV file that could not be read whole says why.
    Kontaktfil::Import läsning;
    std::vector<Träff> rader;
    läsMedFörlopp(dialog.FileName, läsning, rader);
    ImportPoster = std::move(läsning.poster);
    Ersatt = std::move(läsning.ersatt);
    UtanPlats = std::move(läsning.utanPlats);
    Kortuppgifter = std::move(läsning.kortuppgifter);
    Uid = std::move(läsning.uid);
    Modell->setLines(std::move(rader));
    if (läsning.format == Kontaktfil::Format::Register) {
        if (läsning.ok)
            Panel2->setText(PosterText(Modell->rowCount()));
        return;
    }
    Panel2->setText(PosterText(Modell->rowCount()));
    if (const QString text = Importeratexter::OmLäsningen(läsning, ImportPoster.size(), dialog.FileTitle);
        !text.isEmpty())
        m_plattform.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

QString Importeratexter::OmLäsningen(const Kontaktfil::Import &läsning, size_t poster, const QString &fil) {
    if (läsning.format == Kontaktfil::Format::Register)
        return {};
    if (läsning.oläslig)
        return Importeratexter::KundeInteLäsa(fil, läsning.fel);
    if (poster == 0)
        return (QStringList(Importeratexter::IngaKontakter) +
                (läsning.fel.isEmpty() ? QStringList() : QStringList(läsning.fel)) + läsning.varningar)
            .join(u'\n');
    if (!läsning.fel.isEmpty())
        return Importeratexter::LästesDelvis(fil, QStringList(läsning.fel) + läsning.varningar);
    if (!läsning.varningar.isEmpty())
        return Importeratexter::LästesMedAnmärkningar(fil, läsning.varningar);
    return {};
}

void Importera::läsMedFörlopp(const QString &sökväg, Kontaktfil::Import &läsning, std::vector<Träff> &rader) {
    LäsMedFörlopp(this, sökväg, läsning, &rader);
}

void LäsMedFörlopp(QWidget *ägare, const QString &sökväg, Kontaktfil::Import &läsning, std::vector<Träff> *rader) {
    // A large file (a million cards) takes seconds to read and sort: that is
    // done on a thread of its own while the window stays drawn, with the busy
    // pointer and, past a moment, a progress window over the dialog.
    std::atomic<qint64> förlopp{0};
    const qint64 storlek = QFileInfo(sökväg).size();
    QThread *tråd = QThread::create([&] {
        läsning = Kontaktfil::läsFil(sökväg, &förlopp);
        if (rader)
            *rader = Träfflista(läsning.poster);
    });
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QProgressDialog fönster(Importeratexter::Läser(QFileInfo(sökväg).fileName()), QString(), 0, 1000, ägare);
    fönster.setObjectName(QStringLiteral("Läser"));
    fönster.setWindowTitle(Texter::Programtitel);
    fönster.setCancelButton(nullptr);
    fönster.setWindowModality(Qt::WindowModal);
    fönster.setAutoClose(false);
    fönster.setAutoReset(false);
    fönster.setMinimumDuration(400);
    fönster.setValue(0);
    QEventLoop väntan;
    QTimer klocka;
    klocka.setInterval(50);
    QObject::connect(&klocka, &QTimer::timeout, &fönster, [&] {
        const qint64 lästa = förlopp.load(std::memory_order_relaxed);
        // The sort after the reading shows as the last part of the bar.
        fönster.setValue(storlek > 0 ? int(std::min<qint64>(950, lästa * 950 / storlek)) : 0);
    });
    QObject::connect(tråd, &QThread::finished, &väntan, &QEventLoop::quit);
    tråd->start();
    klocka.start();
    // Input to the dialog waits while the file is read; the window is repainted.
    väntan.exec(QEventLoop::ExcludeUserInputEvents);
    tråd->wait();
    delete tråd;
    klocka.stop();
    fönster.hide();
    QGuiApplication::restoreOverrideCursor();
}

QString Importeratexter::Läser(const QString &fil) { return QStringLiteral("Läser %1...").arg(fil); }

QString Importeratexter::LästesDelvis(const QString &fil, const QStringList &orsaker) {
    return QStringLiteral("Filen %1 kunde inte läsas helt.\n%2").arg(fil, orsaker.join(u'\n'));
}

QString Importeratexter::LästesMedAnmärkningar(const QString &fil, const QStringList &anmärkningar) {
    return QStringLiteral("Filen %1 lästes, men inte allt i den var som det skulle:\n%2")
        .arg(fil, anmärkningar.join(u'\n'));
}

QString Importeratexter::KundeInteLäsa(const QString &fil, const QString &orsak) {
    return QStringLiteral("Filen %1 kunde inte läsas.%2\nKontrollera att den finns, att du får läsa den och att den "
                          "är högst %3 MB.")
        .arg(fil, orsak.isEmpty() ? QString() : QStringLiteral(" ") + orsak)
        .arg(Kontaktfil::MaxFil >> 20);
}

QString Importeratexter::FulltRegister(int utelämnade, int listade) {
    return Texter::RegistretFullt + QStringLiteral(" %1 av de %2 posterna i listan fick inte plats och "
                                                   "importerades inte.")
                                        .arg(utelämnade)
                                        .arg(listade);
}

QString Importeratexter::TeckenErsatta(int antal) {
    return (antal == 1 ? QStringLiteral("1 importerad post hade")
                       : QStringLiteral("%1 importerade poster hade").arg(antal)) +
           QStringLiteral(" tecken som registret inte kan lagra. De har ersatts med närmaste bokstav, "
                          "eller med \"?\" där ingen sådan finns.");
}

QString Importeratexter::FickIntePlats(const QStringList &namn) {
    QString lista = QStringList(namn.mid(0, 10)).join(QStringLiteral(", "));
    if (namn.size() > 10)
        lista += QStringLiteral(" och %1 till").arg(namn.size() - 10);
    return QStringLiteral("Allt i filen fick inte plats i Not1 och Not2 för: %1. "
                          "Det som inte fick plats (till exempel bilder) importerades inte.")
        .arg(lista);
}

QString Importeratexter::Kortuppgifter(int poster, const QStringList &namn) {
    return (poster == 1 ? QStringLiteral("1 post hade") : QStringLiteral("%1 poster hade").arg(poster)) +
           QStringLiteral(" uppgifter om själva kortet (%1), som inte importerades.")
               .arg(namn.join(QStringLiteral(", ")));
}

QString Importeratexter::FannsRedan(int antal) {
    return antal == 1 ? QStringLiteral("1 post fanns redan och importerades inte.")
                      : QStringLiteral("%1 poster fanns redan och importerades inte.").arg(antal);
}

QString Importeratexter::AllaFannsRedan(int antal) {
    return antal == 1 ? QStringLiteral("Posten fanns redan i registret och importerades inte.")
                      : QStringLiteral("Alla %1 posterna fanns redan i registret och importerades inte.").arg(antal);
}

QString Importeratexter::Liknar(int antal) {
    return (antal == 1 ? QStringLiteral("1 importerad post liknar en post som redan fanns.")
                       : QStringLiteral("%1 importerade poster liknar poster som redan fanns.").arg(antal)) +
           QStringLiteral(" Välj Register > Hitta dubbletter... för att slå ihop dem.");
}

namespace {

// What the records just imported (indexes into the records read) lost on the
// way: replaced characters, what did not fit, what the cards said of themselves.
QStringList omÄndringar(const std::vector<int> &importerade, const std::vector<Post> &poster,
                        const std::vector<bool> &ersatt, const std::vector<QStringList> &utanPlats,
                        const std::vector<QStringList> &kortuppgifter) {
    int ersatta = 0, medKortuppgifter = 0;
    QStringList förlorat, kort, stycken;
    for (int i : importerade) {
        if (size_t(i) < kortuppgifter.size() && !kortuppgifter[size_t(i)].isEmpty()) {
            ++medKortuppgifter;
            for (const QString &namn : kortuppgifter[size_t(i)])
                if (!kort.contains(namn))
                    kort << namn;
        }
        if (size_t(i) < ersatt.size() && ersatt[size_t(i)])
            ++ersatta;
        if (size_t(i) < utanPlats.size() && !utanPlats[size_t(i)].isEmpty())
            förlorat << Kontaktfil::visningsnamn(poster[size_t(i)]);
    }
    if (ersatta > 0)
        stycken << Importeratexter::TeckenErsatta(ersatta);
    if (!förlorat.isEmpty())
        stycken << Importeratexter::FickIntePlats(förlorat);
    if (medKortuppgifter > 0)
        stycken << Importeratexter::Kortuppgifter(medKortuppgifter, kort);
    return stycken;
}

struct Tillagda {
    std::vector<int> index; // the records added, as indexes into those given
    QStringList stycken;    // what the user is told of those left out and alike
};

// "Importera alla": the records of these indexes, in this order, each into
// the lowest free slot, as one step of the undo history. A record the register
// already holds alike in every field is left out (importing the same file
// twice adds nothing the second time); a register that fills up keeps what
// fitted. Each added record keeps its card's UID.
Tillagda läggTillAlla(Variabler &v, const std::vector<Post> &lästa, const std::vector<QString> &uid,
                      const std::vector<int> &ordning) {
    // A record the register already holds, alike in every field, is left out:
    // importing the same file twice adds nothing the second time. Every
    // listed record is looked at, so that the message counts them all, and
    // of the others only as many are copied as there are free slots (a file
    // may list a million).
    const size_t fria = size_t(std::max(0, Registerfil::MaxPoster - v.AntalPoster()));
    const std::vector<bool> finns = Matchning::finnsRedan(v.PostLista, lästa);
    // Into an empty register no record can be like one that was there before.
    const bool fannsPoster = v.AntalPoster() > 0;
    int fannsRedan = 0;
    // The records themselves stay where they are; the table copies each once.
    std::vector<const Post *> poster;
    std::vector<int> index;
    poster.reserve(std::min(ordning.size(), fria));
    for (int i : ordning) {
        if (finns[size_t(i)]) {
            ++fannsRedan;
            continue;
        }
        if (poster.size() >= fria)
            continue;
        poster.push_back(&lästa[size_t(i)]);
        index.push_back(i);
    }
    // The new records are those with the ids handed out from here on: one step for all of them.
    RecordTable &tabell = v.PostLista;
    const PostId förstaNya = tabell.nästaId();
    const int tillagda = tabell.läggTillAlla(poster);
    std::vector<int> nya;
    nya.reserve(size_t(tillagda));
    for (int plats = 0; plats < tabell.antalPlatser() && tillagda > 0; ++plats)
        if (tabell.id(plats) >= förstaNya)
            nya.push_back(plats);
    // Each record went into the next free slot, in order.
    for (size_t j = 0; j < nya.size(); ++j)
        if (const size_t i = size_t(index[j]); i < uid.size() && !uid[i].isEmpty())
            v.ImporteradUid.insert(tabell.id(nya[j]), uid[i]);
    Angring::ändra(tabell, Angringstexter::Import, Angring::fria(nya));
    index.resize(size_t(tillagda));
    Tillagda ut;
    const int listadeNya = int(ordning.size()) - fannsRedan;
    if (const int utelämnade = listadeNya - tillagda; utelämnade > 0)
        ut.stycken << Importeratexter::FulltRegister(utelämnade, listadeNya);
    if (fannsRedan > 0 && fannsRedan == int(ordning.size()))
        ut.stycken << Importeratexter::AllaFannsRedan(fannsRedan);
    else if (fannsRedan > 0)
        ut.stycken << Importeratexter::FannsRedan(fannsRedan);
    // A card exported from here and imported back is known by its UID, however it was changed on the way.
    if (const int liknar =
            tillagda > 0 && fannsPoster ? Matchning::liknarBefintliga(v.PostLista, förstaNya, v.kändaUid()) : 0)
        ut.stycken << Importeratexter::Liknar(liknar);
    ut.index = std::move(index);
    return ut;
}

} // namespace

void Importera::berättaOmÄndringar(const std::vector<int> &importerade, QStringList stycken) {
    stycken += omÄndringar(importerade, ImportPoster, Ersatt, UtanPlats, Kortuppgifter);
    if (!stycken.isEmpty())
        m_plattform.meddelande(this, stycken.join(QStringLiteral("\n\n")), Texter::Programtitel,
                               Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

void Importera::behållUid(int plats, int index) {
    if (size_t(index) < Uid.size() && !Uid[size_t(index)].isEmpty())
        m_v.ImporteradUid.insert(m_v.PostLista.id(plats), Uid[size_t(index)]);
}

int Importera::valdPost() const {
    const QModelIndexList valda = Lista->selectionModel()->selectedIndexes();
    if (valda.isEmpty())
        return -1;
    const int i = valda.front().data(HitListModel::IndexRoll).toInt();
    return (i >= 0 && size_t(i) < ImportPoster.size()) ? i : -1;
}

void Importera::ingenPostVald() {
    m_plattform.meddelande(this, Importeratexter::IngenPostVald, Texter::Programtitel, Plattform::Ikon::Information,
                           Plattform::Knappar::Ok);
}

void Importera::VisaImportPost(int index) {
    if (index < 0 || size_t(index) >= ImportPoster.size())
        return;
    VisaUppgifter(m_plattform, this, ImportPoster[size_t(index)]);
}

void Importera::Visa_Click() {
    const int i = valdPost();
    if (i < 0) {
        ingenPostVald();
        return;
    }
    VisaImportPost(i);
}

void Importera::Lista_DblClick() {
    const int i = valdPost();
    if (i >= 0)
        VisaImportPost(i);
}

void Importera::ImportEn_Click() {
    const int i = valdPost();
    if (i < 0) {
        ingenPostVald();
        return;
    }
    PostTabell &tabell = m_v.PostLista;
    const int plats = tabell.LedigPlats();
    if (plats < 0) {
        VisaFulltRegister(m_plattform, parentWidget());
        return;
    }
    // A copy of the record goes into the slot and its line into the main
    // list, whose count panel follows the table.
    tabell.sättPost(plats, ImportPoster[size_t(i)]);
    behållUid(plats, i);
    Angring::ändra(tabell, Angringstexter::Import, Angring::fria({plats}));
    berättaOmÄndringar({i});
}

void Importera::ImportAlla_Click() {
    if (Modell->rowCount() == 0) {
        m_plattform.meddelande(this, Importeratexter::IngaPoster, Texter::Programtitel, Plattform::Ikon::Information,
                               Plattform::Knappar::Ok);
        return;
    }
    // In list order.
    std::vector<int> ordning;
    ordning.reserve(Modell->träffar().size());
    for (const Träff &t : Modell->träffar())
        ordning.push_back(t.index);
    Tillagda t = läggTillAlla(m_v, ImportPoster, Uid, ordning);
    berättaOmÄndringar(t.index, std::move(t.stycken));
}

void Importera::Avbryt_Click() {
    ImportPoster.clear();
    Ersatt.clear();
    UtanPlats.clear();
    Kortuppgifter.clear();
    Uid.clear();
    Modell->clear();
    QDialog::reject();
}

void Importera::reject() { Avbryt_Click(); }

void Importera::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Importera::closeEvent(QCloseEvent *e) { e->ignore(); }

void ImporteraPoster(Plattform &plattform, Variabler &v, QWidget *ägare) {
    {
        Importera dialog(plattform, v, ägare);
        dialog.exec();
    }
    // The window's copy of the file it read is gone.
    lämnaTillbakaMinne();
}

void ImporteraKontakter(Plattform &plattform, Variabler &v, QWidget *ägare) {
    {
        Importera dialog(plattform, v, ägare);
        dialog.dialog.Filterval = Importeratexter::AllaKontaktfiler;
        dialog.exec();
    }
    lämnaTillbakaMinne();
}

QString Importeratexter::OmLäsningen(const Kontaktfil::Import &läsning, size_t poster) {
    if (poster == 0)
        return (QStringList(Importeratexter::IngaKontakterITexten) +
                (läsning.fel.isEmpty() ? QStringList() : QStringList(läsning.fel)) + läsning.varningar)
            .join(u'\n');
    if (!läsning.fel.isEmpty())
        return (QStringList{Importeratexter::TextenDelvis, läsning.fel} + läsning.varningar).join(u'\n');
    if (!läsning.varningar.isEmpty())
        return (QStringList(Importeratexter::TextenMedAnmärkningar) + läsning.varningar).join(u'\n');
    return {};
}

Kontaktläsning LäsKontaktfil(QWidget *ägare, const QString &sökväg) {
    Kontaktläsning l;
    l.namn = QFileInfo(sökväg).fileName();
    if (const QString fel = Lasare::slagfel(sökväg, Kontaktfil::MaxFil); !fel.isEmpty()) {
        l.import.oläslig = true;
        l.import.format = Kontaktfil::Format::Vcard;
        l.import.fel = fel;
        return l;
    }
    LäsMedFörlopp(ägare, sökväg, l.import, nullptr);
    return l;
}

Kontaktläsning LäsKontakttext(QByteArrayView text) {
    Kontaktläsning l;
    l.import.format = Kontaktfil::Format::Vcard;
    Kontaktfil::läsVcard(text, l.import);
    return l;
}

int ImporteraLästa(Plattform &plattform, Variabler &v, QWidget *ägare, std::vector<Kontaktläsning> läsningar) {
    // What each reading found first, as the dialog tells it after opening a file.
    QStringList stycken;
    std::vector<Post> poster;
    std::vector<bool> ersatt;
    std::vector<QStringList> utanPlats, kortuppgifter;
    std::vector<QString> uid;
    for (Kontaktläsning &l : läsningar) {
        Kontaktfil::Import &i = l.import;
        QString om;
        if (l.namn.isEmpty())
            om = Importeratexter::OmLäsningen(i, i.poster.size());
        else if (i.oläslig)
            om = Importeratexter::KundeInteLäsa(l.namn, i.fel);
        else if (i.format == Kontaktfil::Format::Register && !i.ok)
            om = Importeratexter::LästesDelvis(l.namn, {Importeratexter::SlutarIPost});
        else
            om = Importeratexter::OmLäsningen(i, i.poster.size(), l.namn);
        if (!om.isEmpty())
            stycken << om;
        const size_t n = i.poster.size();
        i.ersatt.resize(n);
        i.utanPlats.resize(n);
        i.kortuppgifter.resize(n);
        i.uid.resize(n);
        std::move(i.poster.begin(), i.poster.end(), std::back_inserter(poster));
        ersatt.insert(ersatt.end(), i.ersatt.begin(), i.ersatt.end());
        std::move(i.utanPlats.begin(), i.utanPlats.end(), std::back_inserter(utanPlats));
        std::move(i.kortuppgifter.begin(), i.kortuppgifter.end(), std::back_inserter(kortuppgifter));
        std::move(i.uid.begin(), i.uid.end(), std::back_inserter(uid));
    }
    std::vector<int> ordning(poster.size());
    for (size_t i = 0; i < ordning.size(); ++i)
        ordning[i] = int(i);
    int tillagda = 0;
    if (!poster.empty()) {
        Tillagda t = läggTillAlla(v, poster, uid, ordning);
        tillagda = int(t.index.size());
        stycken += t.stycken;
        stycken += omÄndringar(t.index, poster, ersatt, utanPlats, kortuppgifter);
    }
    if (!stycken.isEmpty())
        plattform.meddelande(ägare, stycken.join(QStringLiteral("\n\n")), Texter::Programtitel,
                             Plattform::Ikon::Information, Plattform::Knappar::Ok);
    return tillagda;
}
