#include "synk/hemlighet.h"

#include "synk/upptackt.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace Synk::Hemlighet {

static const QString Tjänst = QStringLiteral("Vikanto7 CardDAV");

QString nyckel(const QString &användare, const QString &adressbok) {
    // The key is readable by any program of the session: no password typed in the address goes into it.
    return användare + QLatin1Char('@') + utanInloggning(adressbok);
}

static Utfall utfall(QKeychain::Error fel) {
    switch (fel) {
    case QKeychain::NoError:
        return Utfall::Ok;
    case QKeychain::EntryNotFound:
        return Utfall::Saknas;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError: // on Linux: no Secret Service on the bus
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return Utfall::IngenLagring;
    default:
        return Utfall::Fel;
    }
}

// Runs a job to its end; the store may ask the user, so this can take a while.
static void kör(QKeychain::Job &jobb) {
    jobb.setAutoDelete(false);
    jobb.setInsecureFallback(false);
    QEventLoop loop;
    bool klart = false;
    QObject::connect(&jobb, &QKeychain::Job::finished, &loop, [&] {
        klart = true;
        loop.quit();
    });
    jobb.start();
    if (!klart)
        loop.exec();
}

Läsning läs(const QString &n) {
    QKeychain::ReadPasswordJob jobb(Tjänst);
    jobb.setKey(n);
    kör(jobb);
    Läsning l;
    l.utfall = utfall(jobb.error());
    if (l.utfall == Utfall::Ok)
        l.lösenord = jobb.textData();
    return l;
}

Utfall spara(const QString &n, const QString &lösenord) {
    QKeychain::WritePasswordJob jobb(Tjänst);
    jobb.setKey(n);
    jobb.setTextData(lösenord);
    kör(jobb);
    return utfall(jobb.error());
}

Utfall taBort(const QString &n) {
    QKeychain::DeletePasswordJob jobb(Tjänst);
    jobb.setKey(n);
    kör(jobb);
    const Utfall u = utfall(jobb.error());
    return u == Utfall::Saknas ? Utfall::Ok : u;
}

} // namespace Synk::Hemlighet
