/*
 * Builds and runs the modal search dialog. The constructor makes the widgets and connects their
 * signals to the handlers; a search asks Sokning::sök for the matching slots, gathers them in
 * m_nyaTräffar and hands them to Träfflista, whose sorted lines fill the model. Each line carries
 * its slot, so opening a hit goes from the selected line through valdTräff to RedigeraPost without
 * looking the record up by name. The cancel button and reject() both end in Avbryt_Click.
 */
#include "search/sok.h"

#include "editing/redigering.h"
#include "platform/kontroller.h"
#include "platform/procedurer.h"
#include "platform/tangentbord.h"
#include "platform/typsnitt.h"
#include "register/twips.h"
#include "register/variabler.h"
#include "search/core/sokning.h"
#include "search/core/traffmodell.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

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
    placera(Sökord, 720, 120, 2895, 285);
    KopplaTextruta(Sökord, true, false);

    Etikett = new QLabel(Soktexter::Etikett, this);
    Etikett->setObjectName(QStringLiteral("Etikett"));
    placera(Etikett, 120, 120, 720 - 120 - 30, 285);
    Etikett->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Etikett->setBuddy(Sökord);

    // No default button: Enter in the search box does not search.
    KnappSök = knapp(this, QStringLiteral("Sök"), Soktexter::Sök, 3720, 120, 1215, 375);
    Avbryt = knapp(this, QStringLiteral("Avbryt"), Soktexter::Avbryt, 3720, 600, 1215, 375);

    Modell = new HitListModel(this);
    Resultat = new QListView(this);
    Resultat->setObjectName(QStringLiteral("Resultat"));
    Resultat->setAccessibleName(QStringLiteral("Träfflista"));
    placera(Resultat, 120, 480, 3495, 1320);
    // The lines are padded with blanks to a 15-character column, so the first names line up only
    // in a fixed-pitch font.
    Resultat->setFont(Fastbreddstypsnitt());
    Resultat->setModel(Modell);
    // Holds because each hit is a single line of text; the view can then measure one row for the
    // whole list.
    Resultat->setUniformItemSizes(true);
    Resultat->setSelectionMode(QAbstractItemView::SingleSelection);
    Resultat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Resultat->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Träffar = new QLabel(Soktexter::TräffarPrefix + QLatin1Char('0'), this);
    Träffar->setObjectName(QStringLiteral("Träffar"));
    placera(Träffar, 120, 1800, 3495, 225);
    Träffar->setTextFormat(Qt::PlainText);

    setTabOrder(Sökord, KnappSök);
    setTabOrder(KnappSök, Resultat);
    setTabOrder(Resultat, Avbryt);

    connect(KnappSök, &QPushButton::clicked, this, [this] { Sök_Click(); });
    connect(Avbryt, &QPushButton::clicked, this, [this] { Avbryt_Click(); });
    connect(Resultat, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { Resultat_DblClick(); });
    EnterSomDubbelklick(Resultat, [this] { Resultat_DblClick(); });

    Sökord->setFocus(Qt::OtherFocusReason);

    centrera(this, ägare);
}

void Sök::Sök_Click() {
    const auto platser = Sokning::sök(m_v.PostLista, Sökord->text());
    // Without a result the previous hits and their count stay on screen; a result with no slots
    // goes on and shows 0.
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

// The qualified call is needed: a plain reject() would come back here through the override and
// recurse without end.
void Sök::Avbryt_Click() { QDialog::reject(); }

void Sök::reject() { Avbryt_Click(); }

int Sök::valdTräff() const {
    const QModelIndexList valda = Resultat->selectionModel()->selectedIndexes();
    // Slot 0 can be a real record, so "nothing selected" has to be negative.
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
    // exec() blocks until the dialog closes, so plattform and v need only outlive this call.
    Sök dialog(plattform, v, ägare);
    dialog.exec();
}
