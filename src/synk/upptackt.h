#pragma once

#include "synk/dav.h"
#include "synk/fel.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace Synk {

struct Adressbok {
    QUrl url;     // ends with "/"
    QString namn; // the display name, or the last part of the path when it has none
};

struct Upptäckt {
    std::vector<Adressbok> adressböcker;
    std::optional<SynkFel> fel;
};

// A typed address split in the address itself and the user information typed
// in it (http://anna:l%C3%B6sen@moln.example.se/), decoded.
struct SkrivenAdress {
    QString adress; // as typed, without the user information
    QString användare;
    QString lösenord;
    bool medInloggning = false; // the address held an "@" before its host
};
SkrivenAdress delaSkrivenAdress(const QString &skrivet);
// The address as typed, without any user information: what may be kept or shown.
QString utanInloggning(const QString &skrivet);

// A typed server address as a URL: "moln.example.se" becomes https://moln.example.se/.
// User information typed in it is left out.
QUrl serverUrl(const QString &skrivet);

// The user's address books: the address itself when it is one; else the
// principal (from the address, or from /.well-known/carddav), its
// addressbook-home-set, and the address books in that home, by display name.
// The credentials go only to the server's own scheme, host and port; for a
// redirect or an address on another server frågaOmAnnanServer is asked first
// (without it, or when it says no, discovery stops there with a message).
Upptäckt hittaAdressböcker(DavKlient &klient, const QUrl &server,
                           std::function<bool(const QUrl &)> frågaOmAnnanServer = {});

} // namespace Synk
