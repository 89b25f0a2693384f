/*
 * Shows the coming birthdays in a list, opens the record behind a row for editing and exports
 * birthdays to an iCalendar file. fyll is the hub: it gathers the records from the main window's
 * list, lets Fodelsedag::kommande pick and order them, and rebuilds the rows. It runs at the
 * start, when the number of days changes and after an edit. Rows carry the record's slot, which
 * leads back from a selected row to the register. The date is handed in once and serves both the
 * list and the export.
 */
#include "fodelsedagar/fodelsedagar.h"

#include "editing/redigering.h"
#include "fodelsedagar/core/fodelsedagar.h"
#include "grund/atomiskfil.h"
#include "platform/kontroller.h"
#include "platform/plattform.h"
#include "platform/tangentbord.h"
#include "platform/typsnitt.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace Fodelsedagstexter {

// Antal(0, 1) gives "Inga födelsedagar i dag", Antal(1, 30) gives "1 födelsedag de närmaste 30
// dagarna".
QString Antal(int antal, int dagar) {
    const QString period = dagar == 1 ? QStringLiteral("i dag") : QStringLiteral("de närmaste %1 dagarna").arg(dagar);
    if (antal == 0)
        return QStringLiteral("Inga födelsedagar ") + period;
    return (antal == 1 ? QStringLiteral("1 födelsedag ") : QStringLiteral("%1 födelsedagar ").arg(antal)) + period;
}

QString FinnsRedan(const QString &sökväg) {
    return QStringLiteral("Filen %1 finns redan.\nVill du ersätta den?").arg(QDir::toNativeSeparators(sökväg));
}

QString KundeInteSkriva(const QString &sökväg, const QString &orsak) {
    // Both texts go into one call of arg, which fills the markers in a single pass; with two
    // chained calls, a path containing "%2" would have the reason put inside it.
    return QStringLiteral("Det gick inte att skriva filen %1.\n%2\n"
                          "Kontrollera att mappen finns och att du får skriva i den, och försök igen.")
        .arg(QDir::toNativeSeparators(sökväg), orsak);
}

QString Exporterade(int antal, const QString &sökväg) {
    // arg fills the lowest marker left. In the plural the count takes %1 and the file name %2; in
    // the singular the name itself takes %1. Three birthdays saved to a.ics read "3 födelsedagar
    // exporterades till a.ics".
    return (antal == 1 ? QStringLiteral("1 födelsedag exporterades till %1")
                       : QStringLiteral("%1 födelsedagar exporterades till %2").arg(antal))
        .arg(QFileInfo(sökväg).fileName());
}

} // namespace Fodelsedagstexter

namespace {
// The item data role under which a row keeps its record's slot.
constexpr int PlatsRoll = Qt::UserRole + 1;
} // namespace

Födelsedagar::Födelsedagar(Plattform &plattform, Variabler &v, Listval &lista, QDate idag, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowSystemMenuHint),
      m_plattform(plattform), m_v(v), m_lista(lista), m_idag(idag) {
    setObjectName(QStringLiteral("Födelsedagar"));
    setWindowTitle(Fodelsedagstexter::Titel);
    setFixedSize(tw(5280), tw(4320));
    setModal(true);
    setFont(Dialogtypsnitt());

    Dagar = new QSpinBox(this);
    Dagar->setObjectName(QStringLiteral("Dagar"));
    Dagar->setRange(1, FlestDagar);
    Dagar->setValue(StandardDagar);
    placera(Dagar, 1320, 120, 855, 315);
    DagarEtikett = new QLabel(Fodelsedagstexter::Dagar, this);
    DagarEtikett->setObjectName(QStringLiteral("DagarEtikett"));
    placera(DagarEtikett, 120, 120, 1170, 315);
    DagarEtikett->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DagarEtikett->setBuddy(Dagar);

    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setAccessibleName(Fodelsedagstexter::Lista);
    placera(Lista, 120, 555, 5040, 2760);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Antal = new QLabel(this);
    Antal->setObjectName(QStringLiteral("Antal"));
    placera(Antal, 120, 3375, 5040, 285);
    Antal->setTextFormat(Qt::PlainText);

    Exportera = knapp(this, QStringLiteral("Exportera"), Fodelsedagstexter::Exportera, 120, 3780, 2415);
    Stäng = knapp(this, QStringLiteral("Stäng"), Fodelsedagstexter::Stäng, 4065, 3780, 1095);

    setTabOrder(Dagar, Lista);
    setTabOrder(Lista, Exportera);
    setTabOrder(Exportera, Stäng);

    // Connected only after setValue above, so that setting the start value does not run fyll
    // before Lista and Antal exist. The first filling is the direct call further down.
    connect(Dagar, &QSpinBox::valueChanged, this, [this] { fyll(); });
    connect(Lista, &QAbstractItemView::doubleClicked, this, [this] { Lista_DblClick(); });
    EnterSomDubbelklick(Lista, [this] { Lista_DblClick(); });
    connect(Exportera, &QPushButton::clicked, this, [this] { Exportera_Click(); });
    connect(Stäng, &QPushButton::clicked, this, [this] { reject(); });

    fyll();
    Lista->setFocus(Qt::OtherFocusReason);
    centrera(this, ägare);
}

// Rebuilds all rows and tries to keep the selection on the same record. The slot has to be read
// before clear, which removes the selection along with the items; it is -1 on the first call.
void Födelsedagar::fyll() {
    const int förra = valdPlats();
    std::vector<Fodelsedag::Postplats> poster;
    for (int plats : m_lista.platserIListordning())
        poster.push_back({plats, m_v.PostLista.post(plats)});
    const auto rader = Fodelsedag::kommande(poster, m_idag, Dagar->value());
    Lista->clear();
    for (const auto &r : rader) {
        // Giving Lista as parent appends the item and makes the list its owner, so clear deletes
        // it.
        auto *rad = new QListWidgetItem(r.text, Lista);
        rad->setData(PlatsRoll, r.plats);
        if (r.iDag()) {
            QFont fet = Lista->font();
            fet.setBold(true);
            rad->setFont(fet);
        }
        if (r.plats == förra)
            Lista->setCurrentItem(rad);
    }
    // Reached when nothing was selected before, or when the selected record no longer has a
    // birthday within the chosen days.
    if (!Lista->currentItem() && Lista->count() > 0)
        Lista->setCurrentRow(0);
    Antal->setText(Fodelsedagstexter::Antal(int(rader.size()), Dagar->value()));
}

// The record's slot in the register, not the row number; -1 when no row is selected.
int Födelsedagar::valdPlats() const {
    const QList<QListWidgetItem *> valda = Lista->selectedItems();
    if (valda.isEmpty())
        return -1;
    return valda.front()->data(PlatsRoll).toInt();
}

// Runs on a double click and on Enter, which can also come while the list is empty, hence the
// test. The record is selected in the main list too before it is edited. RedigeraPost returns only
// when its dialog has closed, so the refill sees what was stored.
void Födelsedagar::Lista_DblClick() {
    const int plats = valdPlats();
    if (plats < 0)
        return;
    m_lista.väljPlats(plats);
    RedigeraPost(m_plattform, m_v, plats, this);
    // The record may have a new name or birthday now.
    fyll();
}

// Exports the birthdays of all records the main list hands out, whatever number of days is chosen.
// The test for none comes first, so the user is not asked for a file name in vain.
void Födelsedagar::Exportera_Click() {
    std::vector<Post> poster;
    for (int plats : m_lista.platserIListordning())
        poster.push_back(m_v.PostLista.post(plats));
    if (Fodelsedag::antalMedFödelsedag(poster, m_idag) == 0) {
        m_plattform.meddelande(this, Fodelsedagstexter::IngaAttExportera, Texter::Programtitel,
                               Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return;
    }
    Plattform::FilFråga fråga;
    fråga.typ = Plattform::Filtyp::Spara;
    fråga.titel = Fodelsedagstexter::SparaTitel;
    fråga.filter = Fodelsedagstexter::Filter;
    fråga.startnamn = Fodelsedagstexter::Filnamn;
    // The question before replacing is asked below, once the extension is known.
    fråga.frågaFöreErsätt = false;
    const Plattform::Val<QString> val = m_plattform.filDialog(this, fråga);
    if (!val.valt() || val.värde.isEmpty())
        return;
    QString sökväg = val.värde;
    // A name without an extension gets one, "lista" becoming "lista.ics", while "lista.txt" is
    // kept. This comes before the exists test, so that the question concerns the file that will be
    // written.
    if (QFileInfo(sökväg).suffix().isEmpty())
        sökväg += QStringLiteral(".ics");
    if (QFileInfo::exists(sökväg) &&
        m_plattform.meddelande(this, Fodelsedagstexter::FinnsRedan(sökväg), Texter::Programtitel,
                               Plattform::Ikon::Fråga, Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray ics = Fodelsedag::kalender(poster, QDateTime::currentDateTimeUtc(), m_idag);
    QString fel;
    bool främmande = false;
    const bool ok = sparaAtomiskt(sökväg, ics, &fel, &främmande);
    // Restored before the result is looked at, so that the failure message does not appear under a
    // wait cursor and both outcomes leave the cursor stack balanced.
    QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        m_plattform.meddelande(this, Fodelsedagstexter::KundeInteSkriva(sökväg, främmande ? FrämmandeLänkText : fel),
                               Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return;
    }
    // The same records and date as in kalender give the number of events written. The text stays
    // until the next fyll puts the list's count back.
    Antal->setText(Fodelsedagstexter::Exporterade(Fodelsedag::antalMedFödelsedag(poster, m_idag), sökväg));
}

// Today's date is read once here, so a window left open past midnight keeps counting from the day
// it was opened.
void VisaFödelsedagar(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare) {
    Födelsedagar fönster(plattform, v, lista, QDate::currentDate(), ägare);
    fönster.exec();
}
