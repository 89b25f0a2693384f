#include "html/htmlmatare.h"

#include "html/core/htmlsida.h"
#include "html/core/htmltexter.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "html/skapahtml.h"
#include "register/texter.h"
#include "register/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QTimer>

namespace {

// The bar is redrawn at most this often, so a big register spends its time
// on the page and not on repainting.
constexpr qint64 VisningsintervallMs = 50;

quint32 rgb(const QColor &c) { return quint32(c.rgb()) & 0xFFFFFFu; }

} // namespace

HTMLMätare::HTMLMätare(SkapaHTML &formulär)
    : QDialog(&formulär, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_formulär(formulär) {
    setObjectName(QStringLiteral("HTMLMätare"));
    setWindowTitle(HTMLTexter::MätareTitel);
    setModal(true);
    setFixedSize(tw(4695), tw(750));

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(tw(120), tw(120), tw(4455), tw(495));
    Progress->setTextVisible(false);
    Progress->setMinimum(0);
    Progress->setMaximum(m_formulär.huvud.v.AntalPoster());
    Progress->setValue(0);

    // Lets the window appear with its empty bar before the work starts.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();

    if (QScreen *skärm = m_formulär.huvud.screen())
        move(skärm->availableGeometry().center() - rect().center());
}

void HTMLMätare::Timer1_Timer() {
    Timer1->stop();
    SkapaDokument();
}

void HTMLMätare::SkapaDokument() {
    Interface &huvud = m_formulär.huvud;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Let the window and the pointer show before the long work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    HTMLSida::Format format;
    format.storlek = m_formulär.Storlek->value();
    format.titel = m_formulär.Sidtitel->text();
    // System colours are taken as the system gives them now.
    format.bakgrund = rgb(m_formulär.bakgrundNu());
    format.textfärg = rgb(m_formulär.textfärgNu());
    format.länkfärg = rgb(m_formulär.länkfärgNu());

    const std::vector<int> platser = huvud.platserIListordning();
    const int n = int(platser.size());
    const QString sökväg = HTMLSida::sökväg(m_formulär.Mapp->text(), m_formulär.Filnamn->text());
    // The page goes to its file as it is made.
    HTMLSida::Sidskrivare sida(sökväg, format);

    QElapsedTimer sedan;
    sedan.start();
    for (int i = 1; i <= n; ++i) {
        sida.läggTillPost(huvud.v.PostLista.post(platser[size_t(i - 1)]), i, n);
        if ((i & 63) == 0 && sedan.elapsed() >= VisningsintervallMs) {
            Progress->setValue(i);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sedan.restart();
        }
    }
    Progress->setValue(n);
    // Each item became the selected one in turn; only the last one shows in the
    // end, so it alone is selected.
    if (n > 0)
        huvud.väljPlats(platser.back());

    QString fel;
    m_skapat = sida.slutför(&fel);
    QApplication::restoreOverrideCursor();

    if (m_skapat) {
        huvud.p.meddelande(this, HTMLTexter::Skapat, Texter::Programtitel, Plattform::Ikon::Information,
                           Plattform::Knappar::Ok);
    } else {
        const QString text = HTMLTexter::KundeInteSkapas + QStringLiteral("\n\n") + QDir::toNativeSeparators(sökväg) +
                             QStringLiteral("\n\n") + HTMLSida::skrivfelorsak(sökväg) + QLatin1Char(' ') +
                             HTMLTexter::FörsökIgen;
        huvud.p.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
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
