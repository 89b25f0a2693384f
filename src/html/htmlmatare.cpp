#include "html/htmlmatare.h"
#include "platform/kontroller.h"

#include "html/core/htmlsida.h"
#include "html/core/htmltexter.h"
#include "register/texter.h"
#include "register/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

namespace {

// The bar is redrawn at most this often, so a big register spends its time
// on the page and not on repainting.
constexpr qint64 VisningsintervallMs = 50;

quint32 rgb(const QColor &c) { return quint32(c.rgb()) & 0xFFFFFFu; }

} // namespace

HTMLMätare::HTMLMätare(Plattform &plattform, const PostTabell &tabell, std::vector<int> platser, Sidformat format,
                       QString sökväg, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_plattform(plattform),
      m_tabell(tabell), m_platser(std::move(platser)), m_format(std::move(format)), m_sökväg(std::move(sökväg)) {
    setObjectName(QStringLiteral("HTMLMätare"));
    setWindowTitle(HTMLTexter::MätareTitel);
    setModal(true);
    setFixedSize(tw(4695), tw(750));

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    placera(Progress, 120, 120, 4455, 495);
    Progress->setTextVisible(false);
    Progress->setMinimum(0);
    Progress->setMaximum(int(m_platser.size()));
    Progress->setValue(0);

    // Lets the window appear with its empty bar before the work starts.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();

    centrera(this, ägare);
}

void HTMLMätare::Timer1_Timer() {
    Timer1->stop();
    SkapaDokument();
}

void HTMLMätare::SkapaDokument() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Let the window and the pointer show before the long work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    HTMLSida::Format format;
    format.storlek = m_format.storlek;
    format.titel = m_format.titel;
    // System colours are taken as the system gives them now.
    format.bakgrund = rgb(m_format.bakgrund.nu(m_plattform));
    format.textfärg = rgb(m_format.text.nu(m_plattform));
    format.länkfärg = rgb(m_format.länk.nu(m_plattform));

    const int n = int(m_platser.size());
    const QString &sökväg = m_sökväg;
    // The page goes to its file as it is made.
    HTMLSida::Sidskrivare sida(sökväg, format);

    // The page is made in rounds of records, each round's blocks on several
    // threads while the round before is written; the bar moves between rounds.
    const auto hämta = [this](int position, HTMLSida::Sidskrivare::Källpost &ut) {
        const int plats = m_platser[size_t(position)];
        ut.somBytes = m_tabell.postbytes(plats, ut.bytes);
        if (!ut.somBytes)
            m_tabell.läsTill(plats, ut.post);
    };
    QElapsedTimer sedan;
    sedan.start();
    sida.läggTillPoster(n, hämta, HTMLSida::Sidskrivare::trådarFör(n), 4096, [this, &sedan](int klara) {
        if (sedan.elapsed() >= VisningsintervallMs) {
            Progress->setValue(klara);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sedan.restart();
        }
    });
    Progress->setValue(n);
    QString fel;
    m_skapat = sida.slutför(&fel);
    QApplication::restoreOverrideCursor();

    if (m_skapat) {
        m_plattform.meddelande(this, HTMLTexter::Skapat, Texter::Programtitel, Plattform::Ikon::Information,
                               Plattform::Knappar::Ok);
    } else {
        // fel is the writer's reason for the user, the foreign link's included.
        const QString text = HTMLTexter::KundeInteSkapas + QStringLiteral("\n\n") + QDir::toNativeSeparators(sökväg) +
                             QStringLiteral("\n\n") + fel + QLatin1Char(' ') + HTMLTexter::FörsökIgen;
        m_plattform.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    }
    m_klar = true;
    QDialog::done(m_skapat ? Accepted : Rejected);
}

// The user cannot close the window; it closes itself when the page is done.
void HTMLMätare::reject() {
    if (m_klar)
        QDialog::reject();
}

void HTMLMätare::closeEvent(QCloseEvent *e) {
    if (!m_klar)
        e->ignore();
    else
        QDialog::closeEvent(e);
}
