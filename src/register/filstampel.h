#pragma once

#include <QString>
#include <QtGlobal>

// What a file looked like when the program last read or wrote it: enough to
// see that another program has changed it since.
struct Filstämpel {
    QString sökväg; // empty: no file is known
    qint64 storlek = -1;
    qint64 ändrad = 0;   // modification time, nanoseconds since the epoch
    qint64 inod = 0;     // a file put in the place of the old one is another file
    bool vanlig = false; // a regular file, not a FIFO, a device or a folder

    // The file at sökväg as it is now; an empty stamp when there is none.
    static Filstämpel av(const QString &sökväg);

    // True when the file at this stamp's path still exists and differs in
    // size, modification time or identity. A file that is gone has nothing
    // that a save could overwrite.
    bool ändradSedan() const;

    bool operator==(const Filstämpel &) const = default;
};
