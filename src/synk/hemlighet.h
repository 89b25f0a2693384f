#pragma once

#include <QString>
#include <optional>

// The password of a binding, in the desktop's secret store (Secret Service of
// GNOME Keyring or KWallet, the Windows credential store) through QtKeychain.
// Never written anywhere else; where no store answers, the caller asks for the
// password at each sync and keeps it only in memory.
namespace Synk::Hemlighet {

enum class Utfall { Ok, Saknas, IngenLagring, Fel };

struct Läsning {
    Utfall utfall = Utfall::Fel;
    QString lösenord;
};

// The key names the account: user name and address book (without any user
// information in its address).
QString nyckel(const QString &användare, const QString &adressbok);

Läsning läs(const QString &nyckel);
Utfall spara(const QString &nyckel, const QString &lösenord);
Utfall taBort(const QString &nyckel);

} // namespace Synk::Hemlighet
