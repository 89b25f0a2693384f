/*
 * Runs the dialog that ties a register to one address book on a server. The constructor fills the
 * fields from the binding it is given, Hämta_Click asks the server in a background job and lists
 * the books found, and Ok_Click or TaBort_Click closes the dialog. The caller then reads
 * bindning() and lösenord(), or borttagen(), since nothing is saved here. The list widget and
 * m_böcker run in parallel, row i showing entry i, so they have to be cleared and filled together.
 */
#include "synkfonster/synkdialog.h"

#include "platform/plattform.h"
#include "register/texter.h"
#include "synk/upptackt.h"
#include "synkfonster/bakgrund.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Widgets are created and filled first and the signals connected last, so filling them sets off
// none of the handlers. An earlier consent to an unencrypted server is carried over in
// m_okrypterat, which keeps Hämta_Click from asking again.
Synkdialog::Synkdialog(Plattform &p, const Synk::Bindning &bindning, const QString &lösenord, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowSystemMenuHint),
      m_p(p), m_start(bindning), m_okrypterat(bindning.okrypteratTillåtet) {
    setObjectName(QStringLiteral("Synkronisering"));
    setWindowTitle(Synktexter::Titel);
    setModal(true);

    auto *form = new QFormLayout;
    // The pointer is taken by reference, so the call itself sets the member that later code uses.
    // An "&" in the label marks the shortcut key, and addRow makes the box the label's buddy so
    // that the key works; a screen reader should get the plain word, "&Lösenord" becoming
    // "Lösenord".
    auto fält = [&](QLineEdit *&ruta, const QString &namn, const QString &etikett, const QString &text) {
        ruta = new QLineEdit(text, this);
        ruta->setObjectName(namn);
        ruta->setAccessibleName(QString(etikett).remove(QLatin1Char('&')));
        ruta->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
        form->addRow(etikett, ruta);
    };
    fält(Serveradress, QStringLiteral("Serveradress"), Synktexter::Serveradress, bindning.server);
    Serveradress->setPlaceholderText(QStringLiteral("https://moln.example.se"));
    fält(Användarnamn, QStringLiteral("Användarnamn"), Synktexter::Användarnamn, bindning.användare);
    fält(Lösenord, QStringLiteral("Lösenord"), Synktexter::Lösenord, lösenord);
    Lösenord->setEchoMode(QLineEdit::Password);

    Hämta = new QPushButton(Synktexter::Hämta, this);
    Hämta->setObjectName(QStringLiteral("Hämta"));
    // Push buttons in a dialog are auto-default unless told otherwise, and this one would then
    // take Enter from "Ok" while it has the focus.
    Hämta->setAutoDefault(false);
    auto *hämtaRad = new QHBoxLayout;
    hämtaRad->addStretch();
    hämtaRad->addWidget(Hämta);
    form->addRow(hämtaRad);

    Adressböcker = new QListWidget(this);
    Adressböcker->setObjectName(QStringLiteral("Adressböcker"));
    Adressböcker->setAccessibleName(QString(Synktexter::Adressböcker).remove(QLatin1Char('&')));
    Adressböcker->setMinimumHeight(fontMetrics().height() * 6);
    auto *bokEtikett = new QLabel(Synktexter::Adressböcker, this);
    // Unlike the text overload used in fält, addRow with a ready-made label sets no buddy, so the
    // shortcut key in the label depends on this line.
    bokEtikett->setBuddy(Adressböcker);
    form->addRow(bokEtikett, Adressböcker);

    // The identity number stays here unless the user sends it; a binding made
    // before the choice existed keeps what it did.
    SkickaPersonnummer = new QCheckBox(QStringLiteral("Skicka &personnummer till servern"), this);
    SkickaPersonnummer->setObjectName(QStringLiteral("SkickaPersonnummer"));
    SkickaPersonnummer->setAccessibleName(QStringLiteral("Skicka personnummer till servern"));
    SkickaPersonnummer->setChecked(bindning.finns() && bindning.skickaPersonnummer);
    form->addRow(SkickaPersonnummer);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setWordWrap(true);
    // Error texts from the fetch are shown here; with Qt's automatic detection, one that looks
    // like markup would be rendered instead of shown as written.
    Status->setTextFormat(Qt::PlainText);
    // No accessible name of its own: a screen reader reads the text itself, the error included.

    Ok = new QPushButton(Synktexter::Ok, this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Avbryt = new QPushButton(Synktexter::Avbryt, this);
    Avbryt->setObjectName(QStringLiteral("Avbryt"));
    TaBort = new QPushButton(Synktexter::TaBort, this);
    TaBort->setObjectName(QStringLiteral("TaBort"));
    TaBort->setAutoDefault(false);
    // TaBort_Click works on m_start, so the button has a meaning just when there was a binding to
    // start with.
    TaBort->setVisible(bindning.finns());
    Ok->setDefault(true);
    auto *knappar = new QHBoxLayout;
    knappar->addWidget(TaBort);
    knappar->addStretch();
    knappar->addWidget(Ok);
    knappar->addWidget(Avbryt);

    auto *yta = new QVBoxLayout(this);
    yta->addLayout(form);
    yta->addWidget(Status);
    yta->addLayout(knappar);
    yta->setSizeConstraint(QLayout::SetMinimumSize);

    // An existing binding is listed without asking the server, so "Ok" can be pressed at once, for
    // instance after changing the password alone. A book without a name is shown by its URL.
    if (bindning.finns()) {
        m_böcker.push_back({bindning.adressbok, bindning.namn});
        Adressböcker->addItem(bindning.namn.isEmpty() ? bindning.adressbok.toString() : bindning.namn);
        Adressböcker->setCurrentRow(0);
    }

    connect(Hämta, &QPushButton::clicked, this, [this] { Hämta_Click(); });
    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
    connect(Avbryt, &QPushButton::clicked, this, &QDialog::reject);
    connect(TaBort, &QPushButton::clicked, this, [this] { TaBort_Click(); });
    connect(Adressböcker, &QListWidget::itemSelectionChanged, this, [this] { uppdateraKnappar(); });
    connect(Adressböcker, &QListWidget::itemDoubleClicked, this, [this] { Ok_Click(); });
    // Another server or account: the books listed were someone else's.
    for (QLineEdit *r : {Serveradress, Användarnamn})
        connect(r, &QLineEdit::textEdited, this, [this] {
            // textEdited comes from the user's typing but not from setText, so flyttaInloggning
            // can clean the address without emptying the list. The buttons listen to textChanged,
            // which covers both.
            Adressböcker->clear();
            m_böcker.clear();
            Status->clear();
            uppdateraKnappar();
        });
    for (QLineEdit *r : {Serveradress, Användarnamn, Lösenord})
        connect(r, &QLineEdit::textChanged, this, [this] { uppdateraKnappar(); });
    // Leaving the address box takes a password typed in it out of sight at once.
    connect(Serveradress, &QLineEdit::editingFinished, this, [this] { flyttaInloggning(false); });
    // The fields and the list were filled before the signals were connected, so the buttons get
    // their first state here.
    uppdateraKnappar();
    (bindning.finns() ? Lösenord : Serveradress)->setFocus(Qt::OtherFocusReason);
}

// Blanks alone count as empty. The password is not required, as an account may have an empty one.
void Synkdialog::uppdateraKnappar() {
    const bool ifyllt = !Serveradress->text().trimmed().isEmpty() && !Användarnamn->text().trimmed().isEmpty();
    // A user name still in the address counts: "Hämta adressböcker" moves it to its field.
    Hämta->setEnabled(ifyllt || !Synk::delaSkrivenAdress(Serveradress->text()).användare.isEmpty());
    Ok->setEnabled(ifyllt && valdBok() >= 0);
}

int Synkdialog::valdBok() const {
    // The book the user chose: a selected one. The list's current row alone
    // is not a choice (the list makes its first row current when it gets the
    // focus).
    const QList<QListWidgetItem *> valda = Adressböcker->selectedItems();
    const int rad = valda.isEmpty() ? -1 : Adressböcker->row(valda.first());
    // Callers use the result as an index into m_böcker after testing just for -1, so a row outside
    // the vector has to become -1 here.
    return rad >= 0 && rad < int(m_böcker.size()) ? rad : -1;
}

bool Synkdialog::flyttaInloggning(bool avgör) {
    // A user name and password typed in the address go into their own fields
    // and never stay in the address, which is kept in the sync state and shown.
    const Synk::SkrivenAdress skriven = Synk::delaSkrivenAdress(Serveradress->text());
    if (!skriven.medInloggning)
        return true;
    const QString användare = Användarnamn->text().trimmed();
    // Two logins conflict when both places hold a value and the values differ. With "user1" in the
    // address, an empty field or "user1" in it is no conflict, while "user2" is.
    const bool annanAnvändare = !skriven.användare.isEmpty() && !användare.isEmpty() && användare != skriven.användare;
    const bool annatLösen =
        !skriven.lösenord.isEmpty() && !Lösenord->text().isEmpty() && Lösenord->text() != skriven.lösenord;
    if (annanAnvändare || annatLösen) {
        // Leaving the box decides nothing; "Hämta adressböcker" refuses the address's login.
        if (!avgör)
            return false;
        Serveradress->setText(skriven.adress.trimmed());
        Status->setText(Synktexter::AnnanInloggning);
        return false;
    }
    // The address is cleaned before the fields are filled. Each setText updates the buttons
    // through textChanged, and the listed books stay.
    Serveradress->setText(skriven.adress.trimmed());
    if (!skriven.användare.isEmpty())
        Användarnamn->setText(skriven.användare);
    if (!skriven.lösenord.isEmpty())
        Lösenord->setText(skriven.lösenord);
    return true;
}

// Goes through the login in the address, the address itself and the consent to http before
// anything is sent; each of these can end the attempt with the list untouched.
void Synkdialog::Hämta_Click() {
    // After a conflict the address is already cleaned, so the next click gets past this test and
    // uses the login in the fields.
    if (!flyttaInloggning(true) || Användarnamn->text().trimmed().isEmpty()) {
        uppdateraKnappar();
        Användarnamn->setFocus();
        return;
    }
    const QUrl server = Synk::serverUrl(Serveradress->text());
    if (!server.isValid()) {
        Status->setText(QStringLiteral("Serveradressen går inte att läsa. Skriv den som https://moln.example.se."));
        Serveradress->setFocus();
        return;
    }
    // A yes is remembered for the next click, passed to the client in the login and returned in
    // bindning(). A no leaves the method before any request.
    if (server.scheme() == QLatin1String("http") && !Synk::ärLokal(server) && !m_okrypterat) {
        if (m_p.meddelande(this, Synktexter::Okrypterat.arg(server.host()), Synktexter::Titel, Plattform::Ikon::Fråga,
                           Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
            return;
        m_okrypterat = true;
    }
    Status->setText(Synktexter::Hämtar);
    // The job is waited for below, and until then the user must not change the fields or start a
    // second fetch.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Widgets may be touched in the GUI thread alone, so the login is copied out of the fields
    // before the job starts.
    const Synk::Inloggning inloggning{Användarnamn->text().trimmed(), Lösenord->text(), m_okrypterat};
    // Asked from the discovery's thread when the server sends it to another
    // server: the password goes there only if the user says so.
    const auto annanServer = [this](const QUrl &dit) {
        // Starts as no, so a question that could not be put counts as refused.
        bool ja = false;
        // The job's thread waits until the lambda has run in the dialog's thread, which is why ja
        // can be captured by reference. It requires that the dialog's thread handles events while
        // the job runs and that the caller is another thread; otherwise both would wait for ever.
        QMetaObject::invokeMethod(
            this,
            [&] {
                // The dialog has to be usable for the question. Wait cursor and disabled state are
                // put back afterwards, because override cursors are stacked and the restore after
                // the job expects one to be there.
                QApplication::restoreOverrideCursor();
                setEnabled(true);
                ja = m_p.meddelande(this, Synktexter::AnnanServer.arg(Synk::visadServer(dit)), Synktexter::Titel,
                                    Plattform::Ikon::Fråga, Plattform::Knappar::JaNej) == Plattform::Svar::Ja;
                setEnabled(false);
                QApplication::setOverrideCursor(Qt::WaitCursor);
            },
            Qt::BlockingQueuedConnection);
        return ja;
    };
    // The client is created, used and destroyed inside the job, so it belongs to that thread
    // alone.
    const Synk::Upptäckt u = körIBakgrund([&] {
        Synk::DavKlient klient(inloggning);
        klient.sättTidsgräns(15000);
        klient.sättTotalTid(60000);
        return Synk::hittaAdressböcker(klient, server, annanServer);
    });
    QApplication::restoreOverrideCursor();
    setEnabled(true);

    // Cleared before the error is looked at: after a failed fetch no book is left to choose and
    // "Ok" stays disabled until a later one succeeds.
    Adressböcker->clear();
    m_böcker.clear();
    if (u.fel) {
        Status->setText(u.fel->text);
        uppdateraKnappar();
        Hämta->setFocus();
        return;
    }
    for (const Synk::Adressbok &b : u.adressböcker) {
        m_böcker.push_back({b.url, b.namn});
        Adressböcker->addItem(b.namn);
    }
    // The only book, or the one the register is bound to, is chosen; of
    // several others the user chooses, and "Ok" waits for it.
    int vald = m_böcker.size() == 1 ? 0 : -1;
    // Books are matched by URL, so a renamed one is still found. With three books and the third
    // bound, vald becomes 2; with no match it stays -1 and nothing is selected.
    for (size_t i = 0; i < m_böcker.size(); ++i)
        if (m_böcker[i].url == m_start.adressbok)
            vald = int(i);
    // Selects the row as well as making it current, which is what valdBok looks for.
    if (vald >= 0)
        Adressböcker->setCurrentRow(vald);
    if (m_böcker.size() == 1)
        Status->setText(QStringLiteral("1 adressbok hittades."));
    else if (vald >= 0)
        Status->setText(QStringLiteral("%1 adressböcker hittades.").arg(m_böcker.size()));
    else
        Status->setText(QStringLiteral("%1 adressböcker hittades. Välj den som registret ska synkroniseras med.")
                            .arg(m_böcker.size()));
    Adressböcker->setFocus();
    uppdateraKnappar();
}

// A double click in the list comes here too, and the button's state does not stop that one.
// Without the test it could accept the dialog with an empty user name.
void Synkdialog::Ok_Click() {
    if (!Ok->isEnabled())
        return;
    accept();
}

void Synkdialog::TaBort_Click() {
    // The question names the binding the dialog was opened with, not the row selected now, since
    // that binding is the one to be removed.
    const QString namn = m_start.namn.isEmpty() ? m_start.adressbok.toString() : m_start.namn;
    if (m_p.meddelande(this, Synktexter::TaBortFråga.arg(namn), Synktexter::Titel, Plattform::Ikon::Fråga,
                       Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return;
    // Removal ends in accept() just as "Ok" does, so the caller has to ask borttagen() before it
    // uses bindning().
    m_borttagen = true;
    accept();
}

// Builds a new binding from the widgets. After "Ok" a book is selected, because the button
// requires it; after a removal there may be none, and the book's URL and name are then left at
// their defaults.
Synk::Bindning Synkdialog::bindning() const {
    Synk::Bindning b;
    // A login that conflicted with the fields may still be in the address if no fetch was made
    // since, so it is taken out here as well.
    b.server = Synk::utanInloggning(Serveradress->text()).trimmed();
    b.användare = Användarnamn->text().trimmed();
    b.okrypteratTillåtet = m_okrypterat;
    b.skickaPersonnummer = SkickaPersonnummer->isChecked();
    const int rad = valdBok();
    if (rad >= 0) {
        b.adressbok = m_böcker[size_t(rad)].url;
        b.namn = m_böcker[size_t(rad)].namn;
    }
    return b;
}

// Not trimmed, unlike the user name: blanks may be part of a password.
QString Synkdialog::lösenord() const { return Lösenord->text(); }
