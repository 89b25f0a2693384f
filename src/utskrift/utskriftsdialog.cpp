/*
 * Takes a print job from the chosen records to a preview, a printer or a PDF, and leaves paper,
 * settings and painting to virtual methods of the derived dialogs. The constructor adds the choice
 * of records and the buttons. Further rows are claimed through rad() and nästaRad(), which share
 * m_rad, and avsluta() has to come last because it works from the widgets and rows that exist by
 * then. The three click handlers start with jobb(), which checks the settings and picks the
 * records, and pass the result on to rita(). Printing and saving paint through ritaMedFramsteg()
 * and reach efterUtskrift() only when they succeed.
 */
#include "utskrift/utskriftsdialog.h"

#include "grund/atomiskfil.h"
#include "platform/kontroller.h"
#include "platform/plattform.h"
#include "platform/procedurer.h"
#include "platform/typsnitt.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"
#include "utskrift/ritning.h"

#include <QAbstractSpinBox>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>

using namespace Utskriftslayout;

namespace {

// The columns of the dialog, in twips: labels, controls, buttons.
constexpr int LedtextX = 120, KontrollX = 2040, KnappX = 4680, KnappBredd = 1695;

} // namespace

Utskriftsdialog::Utskriftsdialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare,
                                 const QString &namn, const QString &titel)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_plattform(plattform), m_v(v),
      m_lista(lista) {
    setObjectName(namn);
    setWindowTitle(titel);
    setModal(true);
    setFont(Dialogtypsnitt());

    Urval = new QComboBox(this);
    Urval->setObjectName(QStringLiteral("Urval"));
    const bool filtrerad = lista.filtrerad();
    // Without a filter the count of shown records is passed as 0, whatever the list holds.
    const int visade = filtrerad ? int(lista.synligaPlatser().size()) : 0;
    const int markerade = int(lista.markeradePlatser().size());
    // The combo box and m_urval are filled in step, so valdaPoster() can use the current index to
    // look up the kind.
    for (const Urvalsalternativ &a : urvalsalternativ(filtrerad, visade, markerade)) {
        Urval->addItem(a.text);
        m_urval.push_back(a.typ);
    }
    rad(Urval, QStringLiteral("&Poster"));

    Förhandsgranska =
        knapp(this, QStringLiteral("Förhandsgranska"), QStringLiteral("&Förhandsgranska"), KnappX, 120, KnappBredd);
    Skrivut = knapp(this, QStringLiteral("Skrivut"), QStringLiteral("Skriv &ut..."), KnappX, 600, KnappBredd);
    SparaPdf = knapp(this, QStringLiteral("SparaPdf"), QStringLiteral("Spara som P&DF..."), KnappX, 1080, KnappBredd);
    Stäng = knapp(this, QStringLiteral("Stang"), QStringLiteral("&Stäng"), KnappX, 1560, KnappBredd);
    connect(Förhandsgranska, &QPushButton::clicked, this, [this] { Förhandsgranska_Click(); });
    connect(Skrivut, &QPushButton::clicked, this, [this] { Skrivut_Click(); });
    connect(SparaPdf, &QPushButton::clicked, this, [this] { SparaPdf_Click(); });
    connect(Stäng, &QPushButton::clicked, this, &QDialog::reject);
    // Where the PDF went stays in the status bar while the dialog is open, and
    // for a while after it closes.
    connect(this, &QDialog::finished, this, [this] {
        // Showing the message again with a timeout replaces the one without, so it goes away ten
        // seconds after the dialog closes.
        if (!m_sparadPdf.isEmpty())
            visaSparadPdf(10000);
    });
}

void Utskriftsdialog::visaSparadPdf(int ms) {
    QWidget *ägare = parentWidget();
    // Without an owner, or when the owner's window is no QMainWindow, there is no status bar to
    // use and the message is dropped.
    auto *huvud = qobject_cast<QMainWindow *>(ägare ? ägare->window() : nullptr);
    if (!huvud)
        return;
    QStatusBar *rad = huvud->statusBar();
    // On screen, a long path loses its middle rather than its end, so that
    // the file's name stays in sight; the size grip's corner is left free.
    const QFontMetrics fm(rad->font());
    // Filling the placeholder with nothing leaves just the words before the path, whose width is
    // then taken from the room for the path.
    const QString början = Utskriftstexter::PdfSparad.arg(QString());
    // Can go negative in a narrow window, hence the clamp to 0 where the path is elided.
    const int plats = rad->contentsRect().width() - fm.horizontalAdvance(början) - 3 * fm.height();
    rad->showMessage(
        början + (rad->isVisible() ? fm.elidedText(m_sparadPdf, Qt::ElideMiddle, std::max(plats, 0)) : m_sparadPdf),
        ms);
}

// Returns the top as it was before the move: with m_rad at 120, the first call gives 120 and
// leaves 480 for the next.
int Utskriftsdialog::nästaRad(int höjd) {
    const int topp = m_rad;
    m_rad += höjd;
    return topp;
}

// The control needs its object name before this call, since the label's own name is built from it.
void Utskriftsdialog::rad(QWidget *kontroll, const QString &ledtext, int bredd) {
    const int topp = nästaRad();
    auto *etikett = new QLabel(ledtext, this);
    etikett->setObjectName(QStringLiteral("Etikett") + kontroll->objectName());
    placera(etikett, LedtextX, topp, KontrollX - LedtextX - 60, 315);
    // The buddy makes the label's & shortcut move the focus to the control.
    etikett->setBuddy(kontroll);
    placera(kontroll, KontrollX, topp, bredd, 315);
    QString namn = ledtext;
    // Drops the shortcut mark, so "&Poster" is announced as "Poster".
    kontroll->setAccessibleName(namn.remove(QLatin1Char('&')));
}

void Utskriftsdialog::avsluta() {
    // The bottom of the lowest button is the least height. With a single row m_rad is 480, so the
    // buttons decide: 1935 + 120 = 2055 twips.
    const int höjd = std::max(m_rad, 1560 + 375) + 120;
    setFixedSize(tw(KnappX + KnappBredd + 120), tw(höjd));
    // Tab runs down the settings, then along the buttons.
    QWidget *förra = nullptr;
    QList<QWidget *> ordning;
    // The search goes down into frames too, so the sender's boxes join the chain. A control added
    // after this call would not get a place in it.
    for (QWidget *w : findChildren<QWidget *>()) {
        // The boxes inside a spin box or a combo box are theirs, not the dialog's.
        QWidget *förälder = w->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(förälder) || qobject_cast<QComboBox *>(förälder))
            continue;
        if (w->focusPolicy() & Qt::TabFocus && !qobject_cast<QPushButton *>(w))
            ordning << w;
    }
    // The loop above skips push buttons, so they are added here in a fixed order after the
    // settings.
    ordning << Förhandsgranska << Skrivut << SparaPdf << Stäng;
    for (QWidget *w : ordning) {
        if (förra)
            setTabOrder(förra, w);
        förra = w;
    }
    Urval->setFocus();
}

// The index order is first name, surname, address, town, postcode. The arrays below and
// avsändare() depend on it, so a change has to be made in all of them.
QGroupBox *Utskriftsdialog::avsändarram(std::array<QLineEdit *, 5> &rutor) {
    auto *ram = new QGroupBox(QStringLiteral("Avsändare"), this);
    ram->setObjectName(QStringLiteral("Avsandare"));
    // Five rows of boxes below the frame's title.
    const int topp = nästaRad(2160 + 120);
    placera(ram, LedtextX, topp, KnappX - LedtextX - 120, 2160);
    static const char16_t *const namn[5] = {u"FörnamnAv", u"EfternamnAv", u"AdressAv", u"OrtAv", u"PostnrAv"};
    static const char16_t *const ledtexter[5] = {u"Fö&rnamn", u"Efterna&mn", u"Postadr&ess", u"&Ort", u"Pos&tnummer"};
    static const char16_t *const tillgängliga[5] = {u"Avsändarens förnamn", u"Avsändarens efternamn",
                                                    u"Avsändarens postadress", u"Avsändarens ort",
                                                    u"Avsändarens postnummer"};
    const Avsändare sparad = läsAvsändare(m_plattform);
    const QString värden[5] = {sparad.Förnamn, sparad.Efternamn, sparad.Adress, sparad.Ort, sparad.Postnr};
    for (int i = 0; i < 5; ++i) {
        auto *etikett = new QLabel(QString::fromUtf16(ledtexter[i]), ram);
        placera(etikett, 120, 300 + 360 * i, KontrollX - 2 * LedtextX - 120, 315);
        auto *r = new QLineEdit(ram);
        r->setObjectName(QString::fromUtf16(namn[i]));
        r->setAccessibleName(QString::fromUtf16(tillgängliga[i]));
        // Positions are relative to the frame, which itself starts at LedtextX. Taking that off
        // puts the boxes at 120 + 1920 = 2040, in line with the dialog's other controls.
        placera(r, KontrollX - LedtextX, 300 + 360 * i, i == 4 ? 975 : 2400, 315);
        etikett->setBuddy(r);
        r->setText(värden[i]);
        if (i != 4)
            KopplaTextruta(r, true, true);
        rutor[size_t(i)] = r;
    }
    return ram;
}

Avsändare Utskriftsdialog::avsändare(const std::array<QLineEdit *, 5> &r) const {
    return {r[0]->text(), r[1]->text(), r[2]->text(), r[3]->text(), r[4]->text()};
}

void Utskriftsdialog::sparaAvsändaren(const Avsändare &a) {
    // An unchanged sender is not written again, so no error about the settings can come up for it.
    if (läsAvsändare(m_plattform) == a)
        return;
    QString varför;
    if (!sparaAvsändare(m_plattform, a, &varför))
        meddela(Utskriftstexter::AvsändareEjSparad.arg(varför));
}

// Only the face, bold and italic follow the settings; the size is the caller's, in points. With no
// face set, Courier New is used.
QFont Utskriftsdialog::typsnitt(double punkter) const {
    // The list's font face and style from the settings, in a size for paper.
    QFont f(m_v.ListaTypsnitt.namn.isEmpty() ? QStringLiteral("Courier New") : m_v.ListaTypsnitt.namn);
    f.setPointSizeF(punkter);
    f.setBold(m_v.ListaTypsnitt.fet);
    f.setItalic(m_v.ListaTypsnitt.kursiv);
    return f;
}

void Utskriftsdialog::meddela(const QString &text) {
    m_plattform.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

std::vector<Post> Utskriftsdialog::valdaPoster() const {
    const int i = Urval->currentIndex();
    // With nothing selected the index is -1, and all records are taken.
    const Urvalstyp typ = i >= 0 && size_t(i) < m_urval.size() ? m_urval[size_t(i)] : Urvalstyp::Alla;
    const std::vector<int> platser = typ == Urvalstyp::Markerade ? m_lista.markeradePlatser()
                                     : typ == Urvalstyp::Visade  ? m_lista.synligaPlatser()
                                                                 : m_lista.platserIListordning();
    std::vector<Post> poster;
    poster.reserve(platser.size());
    for (int plats : platser)
        poster.push_back(m_v.PostLista.post(plats));
    return poster;
}

std::optional<std::vector<Post>> Utskriftsdialog::jobb() {
    // The settings are checked first, so a wrong one is reported before any records are gathered.
    if (const QString varför = fel(); !varför.isEmpty()) {
        meddela(varför);
        return std::nullopt;
    }
    std::vector<Post> poster = valdaPoster();
    if (kräverAdress()) {
        QStringList utan;
        std::vector<Post> med;
        for (Post &p : poster) {
            // A record is moved only in this branch; the other one still reads its name from p.
            if (harPostadress(p))
                med.push_back(std::move(p));
            else
                utan << (namn(p).isEmpty() ? QStringLiteral("(utan namn)") : namn(p));
        }
        poster = std::move(med);
        if (!utan.isEmpty())
            meddela(saknarAdress(utan));
    }
    // Tested after the address filter. If every record lacked an address, the user gets both
    // messages, first the names and then that nothing is left to print.
    if (poster.empty()) {
        meddela(Utskriftstexter::IngaPoster);
        return std::nullopt;
    }
    return poster;
}

bool Utskriftsdialog::ritaMedFramsteg(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
                                      const QString &vad) {
    QProgressDialog framsteg(vad, Utskriftstexter::Avbryt, 0, int(poster.size()), this);
    framsteg.setObjectName(QStringLiteral("Framsteg"));
    framsteg.setWindowTitle(windowTitle());
    // For a window-modal progress dialog setValue() also processes events, which is what lets a
    // click on the cancel button through while the painting runs.
    framsteg.setWindowModality(Qt::WindowModal);
    framsteg.setMinimumDuration(500);
    // With auto reset, reaching the maximum would call reset(), which also clears the cancelled
    // state read at the end.
    framsteg.setAutoReset(false);
    rita(enhet, målare, poster, [&framsteg](int gjort, int totalt) {
        // The painter's own total takes over from the record count given at the start.
        framsteg.setMaximum(totalt);
        framsteg.setValue(gjort);
        return !framsteg.wasCanceled();
    });
    // rita() returns nothing, so the dialog is asked again whether the job was stopped.
    return !framsteg.wasCanceled();
}

void Utskriftsdialog::Förhandsgranska_Click() {
    const auto poster = jobb();
    if (!poster)
        return;
    QPrinter skrivare(QPrinter::HighResolution);
    // Puts the origin at the paper's corner, as the painting in Ritning expects.
    skrivare.setFullPage(true);
    skrivare.setPageLayout(sidlayout());
    skrivare.setDocName(windowTitle());
    // The callback refers to the local poster and can therefore only be run before
    // förhandsgranska() returns. The empty progress function means the preview has no progress
    // window.
    m_plattform.förhandsgranska(this, skrivare, [this, &poster](QPrinter *p) {
        QPainter målare(p);
        rita(*p, målare, *poster, {});
    });
}

void Utskriftsdialog::Skrivut_Click() {
    const auto poster = jobb();
    if (!poster)
        return;
    QPrinter skrivare(QPrinter::HighResolution);
    skrivare.setFullPage(true);
    skrivare.setPageLayout(sidlayout());
    skrivare.setDocName(windowTitle());
    if (!m_plattform.skrivardialog(this, skrivare))
        return;
    QPainter målare;
    // begin() is called separately from the construction so that a printer that cannot be opened
    // is reported instead of painted on.
    if (!skrivare.isValid() || !målare.begin(&skrivare)) {
        meddela(Utskriftstexter::UtskriftFel);
        return;
    }
    if (!ritaMedFramsteg(skrivare, målare, *poster, Utskriftstexter::SkriverUt)) {
        // Stopped: the job is withdrawn rather than printed in part.
        skrivare.abort();
        // Comes after abort(), because ending the painter first would finish the job and send the
        // pages already painted.
        målare.end();
        return;
    }
    // Some errors show only when the document is finished, so the result of end() and the
    // printer's state are both looked at before the job counts as done.
    if (!målare.end() || skrivare.printerState() == QPrinter::Error) {
        meddela(Utskriftstexter::UtskriftFel);
        return;
    }
    efterUtskrift();
}

void Utskriftsdialog::SparaPdf_Click() {
    // The records are settled before the file dialog opens, so nobody picks a name for a job that
    // cannot be made.
    const auto poster = jobb();
    if (!poster)
        return;
    Plattform::FilFråga fråga;
    fråga.typ = Plattform::Filtyp::Spara;
    fråga.titel = Utskriftstexter::PdfTitel;
    fråga.filter = Utskriftstexter::PdfFilter;
    fråga.startnamn = pdfnamn();
    fråga.frågaFöreErsätt = true;
    const Plattform::Val<QString> val = m_plattform.filDialog(this, fråga);
    if (!val.valt())
        return;
    QString sökväg = val.värde;
    // A name typed without extension gets ".pdf"; the dialog only asked about
    // the name as typed, so a file of the longer name is asked about here.
    if (QFileInfo(sökväg).suffix().isEmpty()) {
        // "lista" becomes "lista.pdf", while "lista.maj" already has a suffix and is kept as
        // typed.
        sökväg += QStringLiteral(".pdf");
        if (QFileInfo::exists(sökväg) &&
            m_plattform.meddelande(this, Utskriftstexter::FinnsRedan.arg(sökväg), Texter::Programtitel,
                                   Plattform::Ikon::Fråga, Plattform::Knappar::JaNejFörvalNej) != Plattform::Svar::Ja)
            return;
    }

    // The document is made in memory and then written in one go, so that a
    // failed write leaves any old file whole.
    QBuffer buffert;
    buffert.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration.
        // The PDF is completed only then, so buffert must not be read earlier.
        QPdfWriter pdf(&buffert);
        pdf.setResolution(1200);
        pdf.setTitle(windowTitle());
        pdf.setCreator(Texter::Programtitel);
        // Set before the painter starts, since that opens the first page.
        pdf.setPageLayout(sidlayout());
        QPainter målare(&pdf);
        // Stopped: nothing is written.
        if (!ritaMedFramsteg(pdf, målare, *poster, Utskriftstexter::SkaparPdf))
            return;
    }
    QString varför;
    if (!sparaAtomiskt(sökväg, buffert.data(), &varför)) {
        // The path stands in when the write failed without giving a reason.
        meddela(Utskriftstexter::PdfFel.arg(varför.isEmpty() ? sökväg : varför));
        return;
    }
    // Set only after a successful write; a later attempt that fails or is stopped leaves the
    // earlier path in place.
    m_sparadPdf = QDir::toNativeSeparators(sökväg);
    visaSparadPdf(0);
    efterUtskrift();
}
