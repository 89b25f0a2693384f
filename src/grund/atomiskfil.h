#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// Every file the program writes goes through here: the bytes go to a
// temporary file beside the target, every write is checked as it happens (no
// buffer that could hide a full disk), the data is synced to disk, and only
// then does the temporary file replace the target. A failure at any step
// leaves the old file whole and says why in fel().
//
// The new file replaces the old one: a hard link to the old file keeps the old
// content. A symbolic link at the path is followed, as long as it is the
// user's own; a link that another user planted in a shared folder (sticky and
// writable by all, such as /tmp) is refused, as the kernel's protected-symlinks
// rule does. The replaced file's permissions are kept, and its owner and group
// too where the user may set them (as root); a private file is readable and
// writable by its owner only, whatever the old file allowed.
//
// Every step is logged in vikanto.register: a failure as a warning with the
// system's words, a finished file at debug level. Only the path is logged.
class AtomiskFil {
public:
    enum class Åtkomst {
        SomFörut,   // the replaced file's permissions, or the usual ones for a new file
        BaraÄgaren, // 0600: the file holds what only its owner may read
    };

    explicit AtomiskFil(const QString &sökväg, Åtkomst åtkomst = Åtkomst::SomFörut);
    ~AtomiskFil(); // a file that was not finished is thrown away
    AtomiskFil(const AtomiskFil &) = delete;
    AtomiskFil &operator=(const AtomiskFil &) = delete;

    bool öppna();
    // May be called many times, so a large file can be written in blocks.
    bool skriv(QByteArrayView data);
    // Syncs and replaces the target; false when anything failed on the way.
    bool slutför();
    void avbryt();

    const QString &sökväg() const { return m_sökväg; }
    // The reason of the first failure, in Swedish for the user (Filfel).
    const QString &fel() const { return m_fel; }
    // The same failure in the system's words, for the log.
    const QString &systemfel() const { return m_systemfel; }
    // True when the path was refused because of a link another user owns.
    bool främmandeLänk() const { return m_främmandeLänk; }

private:
    bool misslyckas(const char *steg, const QString &systemetsOrd, int felkod);
    bool främmande();
    void behållÄgare();

    QString m_sökväg;
    Åtkomst m_åtkomst;
    QSaveFile m_fil;
    QString m_fel;
    QString m_systemfel;
    bool m_öppen = false;
    bool m_felat = false;
    bool m_främmandeLänk = false;
    qint64 m_skrivet = 0; // bytes written so far
    qint64 m_påväg = 0;   // bytes already sent on their way to the disk
};

// Why a save was refused over a link another user owns, for the user.
inline const QString FrämmandeLänkText =
    QStringLiteral("Filen är en länk som en annan användare har lagt i en delad mapp. Av säkerhetsskäl skrivs den "
                   "inte över. Välj ett annat filnamn eller en annan mapp.");

// A link another user owns on the way to sökväg, in a folder that is sticky and
// writable by everyone, and whose owner is not the folder's owner.
bool ärFrämmandeLänk(const QString &sökväg);

// The whole file at once.
// fel gets the reason for the user; främmandeLänk, when given, whether a
// foreign link was refused.
bool sparaAtomiskt(const QString &sökväg, QByteArrayView data, QString *fel = nullptr, bool *främmandeLänk = nullptr,
                   AtomiskFil::Åtkomst åtkomst = AtomiskFil::Åtkomst::SomFörut);

// Makes the folder and any folder missing on the way to it, each readable by
// the user only (0700), and narrows the folder itself to 0700 when it is the
// user's own and already there. fel gets the reason for the user.
bool skapaPrivatMapp(const QString &mapp, QString *fel = nullptr);
