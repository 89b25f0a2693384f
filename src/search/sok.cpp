#include "search/sok.h"

#include "platform/procedurer.h"
#include "editing/redigering.h"
#include "search/core/sokning.h"
#include "search/core/traffmodell.h"
#include "register/twips.h"
#include "register/variabler.h"
#include "platform/typsnitt.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>

namespace {

QPushButton *knapp(const QString &text, const QString &namn, QWidget *förälder, int x, int y, int b, int h) {
    auto *k = new QPushButton(text, förälder);
    k->setObjectName(namn);
    k->setGeometry(tw(x), tw(y), tw(b), tw(h));
    // No default button: Enter in the search box does not search.
    k->setAutoDefault(false);
    k->setDefault(false);
    return k;
}

} // namespace

Sök::Sök(Plattform &plattform, Variabler &v, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowSystemMenuHint),
      m_plattform(plattform), m_v(v) {
    setObjectName(QStringLiteral("Sök"));
    setWindowTitle(Soktexter::Titel);
    setFixedSize(tw(5040), tw(2040));
    setModal(true);

    Sökord = new QLineEdit(this);
    Sökord->setObjectName(QStringLiteral("Sökord"));
    Sökord->setGeometry(tw(720), tw(120), tw(2895), tw(285));
    KopplaTextruta(Sökord, true, false);

    Etikett = new QLabel(Soktexter::Etikett, this);
    Etikett->setObjectName(QStringLiteral("Etikett"));
    Etikett->setGeometry(tw(120), tw(120), tw(720 - 120 - 30), tw(285));
    Etikett->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Etikett->setBuddy(Sökord);

    KnappSök = knapp(Soktexter::Sök, QStringLiteral("Sök"), this, 3720, 120, 1215, 375);
    Avbryt = knapp(Soktexter::Avbryt, QStringLiteral("Avbryt"), this, 3720, 600, 1215, 375);

    Modell = new HitListModel(this);
    Resultat = new QListView(this);
    Resultat->setObjectName(QStringLiteral("Resultat"));
    Resultat->setGeometry(tw(120), tw(480), tw(3495), tw(1320));
    Resultat->setFont(Fastbreddstypsnitt());
    Resultat->setModel(Modell);
    Resultat->setUniformItemSizes(true);
    Resultat->setSelectionMode(QAbstractItemView::SingleSelection);
    Resultat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Resultat->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Träffar = new QLabel(Soktexter::TräffarPrefix + QLatin1Char('0'), this);
    Träffar->setObjectName(QStringLiteral("Träffar"));
    Träffar->setGeometry(tw(120), tw(1800), tw(3495), tw(225));
    Träffar->setTextFormat(Qt::PlainText);

    setTabOrder(Sökord, KnappSök);
    setTabOrder(KnappSök, Resultat);
    setTabOrder(Resultat, Avbryt);

    connect(KnappSök, &QPushButton::clicked, this, [this] { Sök_Click(); });
    connect(Avbryt, &QPushButton::clicked, this, [this] { Avbryt_Click(); });
    connect(Resultat, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { Resultat_DblClick(); });

    Sökord->setFocus(Qt::OtherFocusReason);

    if (const QScreen *s = ägare ? ägare->screen() : QGuiApplication::primaryScreen()) {
        QRect ram = frameGeometry();
        ram.moveCenter(s->availableGeometry().center());
        move(ram.topLeft());
    }
}

void Sök::Sök_Click() {
    const auto platser = Sokning::sök(m_v.PostLista, Sökord->text());
    if (!platser)
        return;
    m_nyaTräffar.clear();
    for (int plats : *platser)
        LaggTillTraff(plats);
    Modell->setLines(Träfflista(m_v.PostLista, m_nyaTräffar));
    m_nyaTräffar.clear();
    Träffar->setText(Soktexter::TräffarPrefix + QString::number(Modell->rowCount()));
}

void Sök::LaggTillTraff(int index) { m_nyaTräffar.push_back(index); }

void Sök::Avbryt_Click() { QDialog::reject(); }

void Sök::reject() { Avbryt_Click(); }

int Sök::valdTräff() const {
    const QModelIndexList valda = Resultat->selectionModel()->selectedIndexes();
    if (valda.isEmpty())
        return -1;
    return valda.front().data(HitListModel::IndexRoll).toInt();
}

void Sök::Resultat_DblClick() {
    const int plats = valdTräff();
    if (plats < 0)
        return;
    // The hit list keeps the names as found until the next search.
    RedigeraPost(m_plattform, m_v, plats, this);
}

void SökPoster(Plattform &plattform, Variabler &v, QWidget *ägare) {
    Sök dialog(plattform, v, ägare);
    dialog.exec();
}
