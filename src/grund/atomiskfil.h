#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// Every file the program writes goes through here: the bytes go to a
// temporary file beside the target, every write is checked as it happens (no
// buffer that could hide a full disk), the data is synced to disk, and only
// then does the temporary file replace the target. A failure at any step
// leaves the old file whole and says why in fel().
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

private:
    bool misslyckas(const QString &fel);

    QString m_sökväg;
    QSaveFile m_fil;
    QString m_fel;
    bool m_öppen = false;
    bool m_felat = false;
    qint64 m_skrivet = 0;    // bytes written so far
    qint64 m_påväg = 0;      // bytes already sent on their way to the disk
};

// The whole file at once.
bool sparaAtomiskt(const QString &sökväg, QByteArrayView data, QString *fel = nullptr);
