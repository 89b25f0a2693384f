// vikanto7-sok: answers the desktop's search (GNOME Shell, KRunner) from the
// favourite and the recent registers. The session bus starts it when the
// desktop first asks, and it ends after a while without a question.
#include "settings/core/installningsvarden.h"
#include "sokleverantor/core/skrivbordssok.h"
#include "sokleverantor/leverantor.h"
#include "telefon/telefon.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cstdio>

#ifndef VIKANTO_PROGRAM
#error "VIKANTO_PROGRAM is set by the build"
#endif

namespace {

// After ten minutes without a question from the desktop the registers are
// let go; the next question starts the program again.
constexpr int Vilotid = 10 * 60 * 1000;

// The program beside this one (the build tree), else where it is installed,
// else on the PATH.
QString programmet() {
    const QString bredvid = QCoreApplication::applicationDirPath() + QStringLiteral("/vikanto7");
    if (QFileInfo(bredvid).isExecutable())
        return bredvid;
    const QString installerat = QStringLiteral(VIKANTO_PROGRAM);
    if (QFileInfo(installerat).isExecutable())
        return installerat;
    return QStringLiteral("vikanto7");
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(Installningsvarden::App);
    if (app.arguments().size() > 1) {
        std::fputs("Användning: vikanto7-sok\n"
                   "Svarar på skrivbordets sökning (GNOME Shell, KRunner) över sessionsbussen;\n"
                   "sessionsbussen startar det när skrivbordet först frågar.\n",
                   app.arguments().at(1) == QStringLiteral("--help") ? stdout : stderr);
        return app.arguments().at(1) == QStringLiteral("--help") ? 0 : 2;
    }

    QDBusConnection buss = QDBusConnection::sessionBus();
    if (!buss.isConnected()) {
        qCCritical(loggSkrivbordssök).noquote() << "no session bus:" << buss.lastError().message();
        return 1;
    }

    Skrivbordssok::Inställningskälla inställningar;
    Skrivbordssok::Sökare sökare(&Telefon::inrikesSiffror, [&inställningar] { return inställningar.registren(); });

    QTimer vila;
    vila.setSingleShot(true);
    vila.setInterval(Vilotid);
    QObject::connect(&vila, &QTimer::timeout, &app, &QCoreApplication::quit);
    auto väck = [&vila] { vila.start(); };

    const QString program = programmet();
    auto öppna = [program](const Skrivbordssok::Öppning &ö) {
        QStringList argument;
        if (!ö.fil.isEmpty())
            argument << QStringLiteral("--post=%1").arg(ö.position + 1) << QStringLiteral("--") << ö.fil;
        qint64 pid = 0;
        const bool ok = QProcess::startDetached(program, argument, QString(), &pid);
        if (ok)
            qCDebug(loggSkrivbordssök).noquote()
                << "started" << program << argument.join(QLatin1Char(' ')) << "pid" << pid;
        else
            qCWarning(loggSkrivbordssök).noquote() << "could not start" << program;
        return ok;
    };

    Sokleverantor::registreraTyper();
    Sokleverantor::GnomeLeverantor gnome(sökare, öppna, väck);
    Sokleverantor::KrunnerLeverantor krunner(sökare, öppna, väck);
    if (!buss.registerObject(Sokleverantor::GnomeSökväg, &gnome, QDBusConnection::ExportAllSlots) ||
        !buss.registerObject(Sokleverantor::KrunnerSökväg, &krunner, QDBusConnection::ExportAllSlots)) {
        qCCritical(loggSkrivbordssök).noquote() << "could not put the search objects on the session bus";
        return 1;
    }
    if (!buss.registerService(Sokleverantor::Tjänst)) {
        qCCritical(loggSkrivbordssök).noquote()
            << "the name" << Sokleverantor::Tjänst << "is taken:" << buss.lastError().message();
        return 1;
    }
    // The session ends: so does the provider (the bus started it).
    buss.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                 QStringLiteral("Disconnected"), &app, SLOT(quit()));
    vila.start();
    return app.exec();
}
