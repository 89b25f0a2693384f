#pragma once

#include "synk/dav.h"
#include "synk/fel.h"

#include <QString>
#include <QUrl>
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

// A typed server address as a URL: "moln.example.se" becomes https://moln.example.se/.
QUrl serverUrl(const QString &skrivet);

// The user's address books: the address itself when it is one; else the
// principal (from the address, or from /.well-known/carddav), its
// addressbook-home-set, and the address books in that home, by display name.
Upptäckt hittaAdressböcker(DavKlient &klient, const QUrl &server);

} // namespace Synk
