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
// too where the user may set them (as root).
class AtomiskFil {
public:
    explicit AtomiskFil(const QString &sökväg);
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
    // The reason of the first failure, in the system's words.
    const QString &fel() const { return m_fel; }
    // True when the path was refused because of a link another user owns.
    bool främmandeLänk() const { return m_främmandeLänk; }

private:
    bool misslyckas(const QString &fel);
    void behållÄgare();

    QString m_sökväg;
    QSaveFile m_fil;
    QString m_fel;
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
// fel gets the reason; främmandeLänk, when given, whether a foreign link was refused.
bool sparaAtomiskt(const QString &sökväg, QByteArrayView data, QString *fel = nullptr, bool *främmandeLänk = nullptr);
