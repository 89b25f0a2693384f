/*
 * Shows one selected record's vCard as a QR code in a modal dialog and saves it as a PNG picture.
 * VisaQrKod fetches the record and its UID through the export, and the dialog lets Delning::qrkort
 * try ever smaller cards against Qr::koda. The matrix of the accepted card is drawn in two ways:
 * QrYta fits it to the window, while Qr::bild renders it at a fixed module size for the file. When
 * no card fits, the dialog still opens, with a text that says so and saving disabled.
 */
#include "dela/qrkod.h"

#include "dela/delatexter.h"
#include "grund/atomiskfil.h"
#include "kontakter/core/kontaktfil.h"
#include "kontakter/exportera.h"
#include "platform/kontroller.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/variabler.h"

#include <QAccessibleWidget>
#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <qrencode.h>

std::optional<Qrmatris> Qr::koda(QByteArrayView data) {
    // The upper bound also keeps the size within an int for the conversion below.
    if (data.isEmpty() || data.size() > 7089)
        return std::nullopt;
    // Byte mode over the bytes as they are (UTF-8): no character set guessed.
    QRcode *kod =
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.data()), 0, QR_ECLEVEL_M);
    // Version 0 lets the library choose the smallest version that holds the data at error
    // correction level M; null means that it could not make a code.
    if (!kod)
        return std::nullopt;
    Qrmatris m;
    m.sida = kod->width;
    m.version = kod->version;
    m.mörk.resize(size_t(m.sida) * size_t(m.sida));
    // Only the lowest bit of each byte tells dark from light; the library uses the other bits to
    // mark what the module belongs to.
    for (size_t i = 0; i < m.mörk.size(); ++i)
        m.mörk[i] = kod->data[i] & 1;
    // Freed as soon as the modules are copied, before the version is tested, so that both returns
    // below leave nothing allocated.
    QRcode_free(kod);
    // A code above MaxVersion counts as not fitting, which makes Delning::qrkort go on to a
    // smaller card.
    if (m.version > MaxVersion)
        return std::nullopt;
    return m;
}

QImage Qr::bild(const Qrmatris &m, int modul) {
    // The margin is counted on both sides: 21 modules at 8 pixels give 168 pixels, plus 16 for
    // each module of Marginal.
    const int sida = (m.sida + 2 * Marginal) * modul;
    QImage bild(sida, sida, QImage::Format_Grayscale8);
    // White everywhere first, which gives both the margin and the light modules; the loops then
    // fill in only the dark ones.
    bild.fill(255);
    for (int y = 0; y < m.sida; ++y)
        for (int x = 0; x < m.sida; ++x)
            if (m.mörkAt(x, y))
                for (int dy = 0; dy < modul; ++dy) {
                    // The format has one byte a pixel, so a pixel's column is also its offset in
                    // the row. Each row is fetched by scanLine because rows may be padded.
                    uchar *rad = bild.scanLine((y + Marginal) * modul + dy);
                    std::fill_n(rad + (x + Marginal) * modul, modul, uchar(0));
                }
    return bild;
}

QString Delatexter::QrKodFör(const QString &namn) { return QStringLiteral("QR-kod för %1").arg(namn); }

// The code drawn as large as the window lets it, in whole logical pixels a
// module, so that every module stays square and sharp at any scale.
class QrYta : public QWidget {
public:
    QrYta(std::optional<Qrmatris> m, QWidget *förälder) : QWidget(förälder), m_m(std::move(m)) {
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override {
        const int moduler = m_m ? m_m->sida + 2 * Qr::Marginal : 0;
        if (moduler == 0)
            return {0, 0};
        // About half the screen's height, at least two pixels a module.
        const QScreen *s = screen();
        const int höjd = s ? s->availableGeometry().height() : 768;
        // Whole-number division rounds down: with 1040 pixels available and 65 modules, margins
        // included, 520 / 65 gives 8 pixels a module and a side of 520.
        const int modul = std::max(2, höjd / 2 / moduler);
        return {moduler * modul, moduler * modul};
    }
    QSize minimumSizeHint() const override {
        const int moduler = m_m ? m_m->sida + 2 * Qr::Marginal : 0;
        return {moduler * 2, moduler * 2};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (!m_m)
            return;
        QPainter p(this);
        // In the screen's own pixels: at any scale a module is a whole number of them.
        const qreal skala = devicePixelRatioF();
        // Undoes the scaling Qt applies, so that the coordinates below count device pixels: a
        // widget 300 wide at scale 1.5 is 450 here.
        p.scale(1 / skala, 1 / skala);
        const int bredd = int(width() * skala), höjd = int(height() * skala);
        const int moduler = m_m->sida + 2 * Qr::Marginal;
        // Rounded down so that the margin fits too: 450 pixels for 65 modules give 6 each, a side
        // of 390, and the 60 left over are split evenly by x0 and y0.
        const int modul = std::max(1, std::min(bredd, höjd) / moduler);
        const int sida = moduler * modul;
        const int x0 = (bredd - sida) / 2, y0 = (höjd - sida) / 2;
        // The margin is painted white as well, whatever the window's colours, since a reader needs
        // a light border to find the code.
        p.fillRect(x0, y0, sida, sida, Qt::white);
        for (int y = 0; y < m_m->sida; ++y)
            for (int x = 0; x < m_m->sida; ++x)
                if (m_m->mörkAt(x, y))
                    p.fillRect(x0 + (x + Qr::Marginal) * modul, y0 + (y + Qr::Marginal) * modul, modul, modul,
                               Qt::black);
    }

private:
    const std::optional<Qrmatris> m_m;
};

namespace {

// A screen reader meets the code as a picture with its name, not as an empty filler.
QAccessibleInterface *somBild(const QString &, QObject *o) {
    // QrYta declares no Q_OBJECT, so qobject_cast cannot be used to recognise it.
    if (auto *yta = dynamic_cast<QrYta *>(o))
        return new QAccessibleWidget(yta, QAccessible::Graphic);
    // Null leaves other objects to Qt's remaining factories.
    return nullptr;
}

} // namespace

QrKod::QrKod(Plattform &plattform, const Post &post, const QString &uid, QWidget *ägare)
    : QDialog(ägare), m_plattform(plattform) {
    // A static's initialiser runs once, so the factory is installed a single time however many
    // dialogs are opened.
    static const bool fabrik = (QAccessible::installFactory(&somBild), true);
    Q_UNUSED(fabrik);
    setObjectName(QStringLiteral("QrKod"));
    setWindowTitle(Delatexter::QrTitel);
    setModal(true);

    kort = Delning::qrkort(post, uid, [](QByteArrayView data) { return Qr::koda(data).has_value(); });
    // qrkort hands back the accepted card's bytes but not its matrix, so the card is encoded once
    // more to keep the result.
    if (!kort.vcard.isEmpty())
        matris = Qr::koda(kort.vcard);
    m_namn = Kontaktfil::visningsnamn(post);
    // The name a dragged card gets, as a picture.
    m_bildnamn = QFileInfo(Delning::filnamn({post})).completeBaseName() + QStringLiteral(".png");

    Kod = new QrYta(matris, this);
    Kod->setObjectName(QStringLiteral("Kod"));
    Kod->setAccessibleName(Delatexter::QrKodFör(m_namn));
    Namn = new QLabel(m_namn, this);
    Namn->setObjectName(QStringLiteral("Namn"));
    // Plain text, so that a name holding "<" or "&" is shown as written and not read as markup.
    Namn->setTextFormat(Qt::PlainText);
    Namn->setAlignment(Qt::AlignCenter);
    Namn->setWordWrap(true);
    QFont stor = Namn->font();
    stor.setPointSizeF(stor.pointSizeF() * 1.25);
    stor.setBold(true);
    Namn->setFont(stor);

    QStringList om;
    // The empty card has to be tested first: qrkort marks it NoteringarOchAdress too, and the
    // later branch would then speak of a code that does not exist.
    if (kort.vcard.isEmpty())
        om << Delatexter::FörStor;
    else if (kort.utelämnat == Delning::Utelämnat::Noteringar)
        om << Delatexter::UtanNoteringar;
    else if (kort.utelämnat == Delning::Utelämnat::NoteringarOchAdress)
        om << Delatexter::UtanNoteringarOchAdress;
    // Tested apart from the chain above, so this sentence can stand on a line of its own below one
    // about omitted fields.
    if (!ärTomt(post.Personnummer) && !post.Personnummer.trimmed().isEmpty())
        om << Delatexter::UtanPersonnummer;
    Utelämnat = new QLabel(om.join(u'\n'), this);
    Utelämnat->setObjectName(QStringLiteral("Utelamnat"));
    Utelämnat->setTextFormat(Qt::PlainText);
    Utelämnat->setAlignment(Qt::AlignCenter);
    Utelämnat->setWordWrap(true);
    Utelämnat->setVisible(!om.isEmpty());

    SparaBild = new QPushButton(Delatexter::SparaBild, this);
    SparaBild->setObjectName(QStringLiteral("SparaBild"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one that does not have the focus.
    SparaBild->setAutoDefault(false);
    SparaBild->setEnabled(matris.has_value());
    Stäng = new QPushButton(Delatexter::Stäng, this);
    Stäng->setObjectName(QStringLiteral("Stang"));
    Stäng->setAutoDefault(false);

    auto *knappar = new QHBoxLayout;
    knappar->addStretch(1);
    knappar->addWidget(SparaBild);
    knappar->addWidget(Stäng);
    auto *lager = new QVBoxLayout(this);
    lager->addWidget(Kod, 1);
    lager->addWidget(Namn);
    lager->addWidget(Utelämnat);
    lager->addLayout(knappar);
    // A long name or note text wraps instead of widening the window past the screen.
    Namn->setMaximumWidth(std::max(Kod->sizeHint().width(), 400));
    Utelämnat->setMaximumWidth(std::max(Kod->sizeHint().width(), 400));

    connect(SparaBild, &QPushButton::clicked, this, [this] { SparaBild_Click(); });
    connect(Stäng, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(SparaBild, Stäng);
    (matris ? SparaBild : Stäng)->setFocus(Qt::OtherFocusReason);
    // Its size first, so that the whole window stands in the middle of the screen.
    adjustSize();
    centrera(this, ägare);
}

void QrKod::SparaBild_Click() {
    // Qr::bild below needs a matrix to read.
    if (!matris)
        return;
    Plattform::FilFråga fråga;
    fråga.typ = Plattform::Filtyp::Spara;
    fråga.titel = Delatexter::SparaBildTitel;
    fråga.filter = Delatexter::BildFilter;
    fråga.startnamn = m_bildnamn;
    // The question before replacing is asked below, once the extension is known.
    fråga.frågaFöreErsätt = false;
    const Plattform::Val<QString> val = m_plattform.filDialog(this, fråga);
    if (!val.valt() || val.värde.isEmpty())
        return;
    // The extension is added before the file is looked for, so that the question concerns the file
    // really written: "Anna" becomes "Anna.png", and it is that name which may already exist.
    QString sökväg = val.värde;
    if (QFileInfo(sökväg).suffix().isEmpty())
        sökväg += QStringLiteral(".png");
    if (QFileInfo::exists(sökväg) &&
        m_plattform.meddelande(this, Exporttexter::FinnsRedan(sökväg), Texter::Programtitel, Plattform::Ikon::Fråga,
                               Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return;
    // Eight pixels a module: sharp when printed and read by any camera.
    QByteArray png;
    // The picture is encoded in memory first, so the chosen file is not touched until all its
    // bytes are ready.
    QBuffer buffert(&png);
    buffert.open(QIODevice::WriteOnly);
    Qr::bild(*matris, 8).save(&buffert, "PNG");
    QString fel;
    // A failed write is reported with its reason and the dialog stays open, so the user can try
    // another place.
    if (!sparaAtomiskt(sökväg, png, &fel))
        m_plattform.meddelande(this, Exporttexter::KundeInteSkriva(sökväg, fel), Texter::Programtitel,
                               Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

void VisaQrKod(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    const auto nyckel = lista.valdNyckel();
    if (!nyckel || v.AntalPoster() == 0) {
        plattform.meddelande(ägare, Texter::MarkeraFörst, Texter::Programtitel, Plattform::Ikon::Information,
                             Plattform::Knappar::Ok);
        return;
    }
    const int plats = IndexFranNyckel(*nyckel);
    // The card's UID, the one the export and the clipboard give the record too.
    const QHash<PostId, QString> kända = v.kändaUid();
    const Export::Kontakter k =
        Export::kontakterFör(v.PostLista, {plats}, [&kända](PostId id) { return kända.value(id); });
    // The dialog keeps a reference to plattform, which must outlive it; exec returns only when the
    // window is closed.
    QrKod fönster(plattform, k.poster.front(), k.uid.front(), ägare);
    fönster.exec();
}
