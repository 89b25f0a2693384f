#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Windows-1252, the single-byte code page of the register file, the HTML page
// and the letter template. Every byte decodes to one character and encodes
// back to the same byte (the five bytes the code page leaves undefined map to
// the C1 control characters of the same number), so a register read and
// written back keeps its bytes.
namespace Cp1252 {

QString avkoda(const char *data, qsizetype längd);
inline QString avkoda(const QByteArray &b) { return avkoda(b.constData(), b.size()); }
// The same into ut, which keeps its buffer when it is large enough and not shared.
void avkodaTill(const char *data, qsizetype längd, QString &ut);

// The character of a byte.
char16_t tecken(unsigned char b);

// Appends the encoded text to ut. Returns false, leaving ut unchanged, when a
// character has no byte in the code page.
bool koda(const QString &text, QByteArray &ut);

// The encoded text, or nothing when a character has no byte.
std::optional<QByteArray> koda(const QString &text);

// Whether the code page can hold the character.
bool kanKodas(QChar c);

// The byte of a character outside ASCII and Latin-1's upper half, or -1.
int övreByte(char16_t u);

// The character's byte in the code page, or -1 when it has none.
inline int byte(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? int(u) : övreByte(u);
}

// The first character of the text that the code page cannot hold, or -1.
qsizetype förstaOkodbara(const QString &text);

} // namespace Cp1252
