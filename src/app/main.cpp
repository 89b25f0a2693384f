#include "app/kommandorad.h"
#include "grund/logg.h"
#include "help/about.h"
#include "mainwindow/interface.h"
#include "platform/qtplattform.h"
#include "platform/svenska.h"
#include "platform/tangentbord.h"
#include "platform/typsnitt.h"
#include "register/texter.h"
#include "settings/core/filtypstexter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// The program's path as the desktop starts it: its full path on this platform.
QString programSökväg() {
    return QDir::toNativeSeparators(QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
}

// Every window that opens takes the keyboard focus, and when a dialog closes
// the window below it gets it back. Window managers do this themselves; on a
// bare X server nobody else would, and keystrokes would go to a window that a
// modal dialog blocks.
class Fokusvakt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !w->isWindow() || (w->windowFlags() & Qt::Popup) == Qt::Popup || w->windowType() == Qt::ToolTip)
            return false;
        QTimer::singleShot(0, this, [] {
            QWidget *mål = QApplication::activeModalWidget();
            if (!mål)
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (t->isVisible() && qobject_cast<QMainWindow *>(t))
                        mål = t;
            if (mål && mål->isVisible() && !mål->isActiveWindow())
                mål->activateWindow();
        });
        return false;
    }
};

// Runs a task once a window's first paint is done and on its way to the
// screen: at the event loop's next turn after it.
class EfterFörstaMålningen : public QObject {
public:
    EfterFörstaMålningen(QWidget *fönster, std::function<void()> uppgift)
        : QObject(fönster), m_uppgift(std::move(uppgift)) {
        fönster->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, this, m_uppgift);
        }
        return false;
    }

private:
    std::function<void()> m_uppgift;
};

} // namespace

int main(int argc, char *argv[]) {
    // --help and --version answer without a window (and without a display).
    {
        QStringList argument;
        for (int i = 0; i < argc; ++i)
            argument << QString::fromLocal8Bit(argv[i]);
        const Kommandorad::Tolkning svar = Kommandorad::tolka(argument);
        if (svar.åtgärd != Kommandorad::Åtgärd::Starta) {
            FILE *ut = svar.åtgärd == Kommandorad::Åtgärd::Fel ? stderr : stdout;
            const bool skrivet = std::fputs(svar.text.toLocal8Bit().constData(), ut) >= 0;
            // The help or the version that did not reach a full disk or a
            // closed pipe is a failure, as in every command-line tool.
            if ((!skrivet || std::fflush(ut) != 0 || std::ferror(ut)) && ut == stdout) {
                std::fputs("vikanto7: kunde inte skriva till standard ut\n", stderr);
                return 1;
            }
            return svar.slutkod;
        }
    }

    // The font configuration is read while Qt connects to the display.
    Typsnittsinläsning typsnitt;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vikanto7"));
    QApplication::setOrganizationName(QStringLiteral("Vikanto7"));
    // The installed program's windows belong to the installed desktop entry
    // (its id is the one the desktop shows them under on Wayland).
    const bool installerad =
        QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/applications/") +
                          Filtypstexter::InstalleratId + QStringLiteral(".desktop"));
    QApplication::setDesktopFileName(installerad ? Filtypstexter::InstalleratId : QStringLiteral("vikanto7"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own texts (file, colour and font dialogs, text box menus) in Swedish.
    InstalleraSvenska();

    // The layouts are made for these faces; Liberation's are metric twins of them.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QApplication::setFont(Dialogtypsnitt());

    Fokusvakt fokusvakt;
    app.installEventFilter(&fokusvakt);
    Knapptangent knapptangent;
    app.installEventFilter(&knapptangent);

    QtPlattform plattform;
    Variabler v;
    // The About box lays out text at once: it waits for the rest of the font
    // configuration rather than have fontconfig read it a second time.
    typsnitt.vänta();
    // The main window is made, hidden, once the About box (which shows the
    // window's icon) has painted, while the user reads it; or after it, when
    // the box is closed before that.
    std::optional<Interface> huvudfönster;
    auto byggHuvudfönster = [&] {
        if (!huvudfönster)
            huvudfönster.emplace(v, plattform, programSökväg());
        // What the window's creation left for later (the file type, the theme pictures).
        huvudfönster->efterStarten();
    };
    {
        About om(plattform, Interface::programikon());
        new EfterFörstaMålningen(&om, byggHuvudfönster);
        om.exec();
    }
    byggHuvudfönster();
    Interface &huvud = *huvudfönster;

    // Read again after Qt took its own options (-platform, -display ...) off.
    const Kommandorad::Tolkning start = Kommandorad::tolka(QCoreApplication::arguments());
    const QString &fil = start.fil;
    bool öppnat = false;
    if (!fil.isEmpty()) {
        v.AktuellFil = fil;
        öppnat = huvud.OppnaRegister();
    } else {
        v.Favorit = plattform.läsInställning(Texter::Programtitel, QStringLiteral("Inställningar"),
                                             QStringLiteral("Favorit"), QString());
        if (!v.Favorit.isEmpty()) {
            v.AktuellFil = v.Favorit;
            öppnat = huvud.OppnaRegister();
        }
    }
    huvud.läsInställningar();
    huvud.återställLäge();

    // Logging out asks the same question as closing the window.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &huvud, [&huvud](QSessionManager &sm) {
        if (!sm.allowsInteraction())
            return;
        if (!huvud.QueryUnload())
            sm.cancel();
        sm.release();
    });

    huvud.show();
    // A record named by --post (a hit of the desktop's search) is shown
    // selected, once the list has its size; a register that no longer holds it opens as it is.
    if (öppnat && start.post > 0 && !huvud.visaPosition(start.post - 1))
        qCWarning(loggRegister).noquote() << "the register holds no record" << start.post << "to show";
    return app.exec();
}
