#pragma once

#include "grund/atomiskfil.h"
#include "register/post.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <vector>

// The HTML page of a register: the head, one block per record in the order the
// list shows them, and the tail. Field texts and the title are written as
// HTML text (markup characters and quotes become entities), and every
// attribute that holds field text is quoted, so the page shows exactly what
// the fields hold and no field can add markup, script or a link of its own.
namespace HTMLSida {

struct Format {
    QString titel;
    int storlek = 1; // the base text size, 1 to 6
    // Colours as 0xRRGGBB (a QRgb; the alpha byte is ignored).
    quint32 bakgrund = 0xD4D0C8;
    quint32 textfärg = 0x000000;
    quint32 länkfärg = 0x0000FF;
};

// Six upper-case hex digits, red, green, blue: 0x0000FF gives "0000FF".
QString färgkod(quint32 rgb);

// Appends the text as HTML text: & < > " ' become entities, and a character
// that Windows-1252 cannot hold becomes a numeric character reference, so
// the page always encodes.
void läggTillText(QString &ut, const QString &text);
inline QString htmlText(const QString &text) {
    QString ut;
    läggTillText(ut, text);
    return ut;
}

// Whether a home page may stand as a link target: it has no scheme (a
// relative or scheme-less address such as "www.example.se"), or its scheme is
// http, https or ftp. The scheme is read the way a browser reads it, after
// dropping surrounding blanks and control characters and every tab and line
// break, so "java\nscript:" and " javascript:" are refused too.
// On the page, a home page that names a host without a scheme links to
// "https://" and the text, as the home-page command opens it; the text shown
// stays as stored.
bool hemsidaFårLänk(const QString &hemsida);

// The seven head lines, each ending in CR LF.
QString huvud(const Format &format);
// Appends the block of the record at position i of n (1-based): 17 lines and
// an empty one ending in CR LF, then the position line "<BR>Post i/n" without
// a line end, so the next block's rule follows on the same line.
void läggTillPost(QString &ut, const Post &post, int i, int n);
// CR LF, "</BODY>", CR LF, "</HTML>".
void läggTillSvans(QString &ut);

// The whole page text: head, blocks of the records in this order, tail.
QString sida(const std::vector<Post> &poster, const Format &format);

// The bytes of the file: the page text and one CR LF, in Windows-1252.
// Never fails for a page made here, since its text holds only characters
// that the code page can hold.
QByteArray filbytes(const QString &sidtext);

// Writes a page straight to its file: the head, then the records' blocks
// straight into Windows-1252 bytes written a round of records at a time, then
// the tail and the final CR LF. The file's bytes are those of
// filbytes(sida(...)) for the same records, but no page is ever held whole
// in memory. Atomic like every file the program writes: the file appears
// only when slutför succeeds.
class Sidskrivare {
public:
    Sidskrivare(const QString &sökväg, const Format &format);
    Sidskrivare(const Sidskrivare &) = delete;
    Sidskrivare &operator=(const Sidskrivare &) = delete;

    // One record for läggTillPoster: the Windows-1252 bytes of its fields in
    // the file's line order when the register keeps it as bytes (somBytes),
    // else its texts in post. Both give the same bytes on the page.
    struct Källpost {
        bool somBytes = false;
        std::array<QByteArrayView, AntalFält> bytes;
        Post post;
    };
    // Fills the record at a 0-based position; called from several threads at
    // once, so it may only read what does not change meanwhile.
    using Hämta = std::function<void(int position, Källpost &ut)>;
    // The blocks of the records at positions 0 to n - 1 (numbered 1 to n on
    // the page), the same bytes as läggTillPost gives each, made in rounds of `varv` records: a
    // round is made on `trådar` threads, each into bytes of its own, while the
    // round before it is written. framsteg(klara) is called on the caller's
    // thread each time a round has been written.
    void läggTillPoster(int n, const Hämta &hämta, int trådar, int varv, const std::function<void(int)> &framsteg);
    // The threads for a page of n records: one for a small register, else
    // one per processor, at most 8.
    static int trådarFör(int n);
    // The tail, then the file synced and put in place; false (with the
    // reason for the user in fel) when anything failed on the way. främmandeLänk
    // tells whether the path was refused for a link another user owns.
    bool slutför(QString *fel = nullptr, bool *främmandeLänk = nullptr);

private:
    void töm();

    AtomiskFil m_fil;
    QByteArray m_väntar;                            // the head's bytes until the records' are written
    std::array<std::vector<QByteArray>, 2> m_delar; // läggTillPoster's bytes: one per thread, two rounds
};

// The page's path: the folder, the platform's separator, the name and
// ".html", nothing trimmed or tested.
QString sökväg(const QString &mapp, const QString &namn);

} // namespace HTMLSida
