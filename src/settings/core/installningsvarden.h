#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The settings as the store keeps them: fourteen text values under
// "Vikanto7" / "Inställningar", and the plain values they stand for.
namespace Installningsvarden {

inline const QString App = QStringLiteral("Vikanto7");
inline const QString Sektion = QStringLiteral("Inställningar");

// Colours are 0x00BBGGRR; a value with the top bit set names a system colour
// by the index in its low byte.
constexpr quint32 Systemfärgbit = 0x80000000u;
constexpr bool ärSystemfärg(quint32 f) { return (f & Systemfärgbit) != 0; }
constexpr int Systemfärgindex(quint32 f) { return int(f & 0xFFu); }
// The desktop's colour indices run from 0 to 30.
constexpr int StörstaSystemfärg = 30;
constexpr quint32 rgbFärg(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

// "True" or "False".
QString boolText(bool b);
// Accepts the two words in any case, and a whole number as the store's
// older writers left it (0 false, anything else true).
std::optional<bool> läsBool(const QString &text);

// The size in points with the locale's decimal separator, at most four
// decimals, no trailing zeros and no group separators.
QString storlekText(double punkter, const QLocale &locale);
// Read back in the same number format; the C form "8.5" is also taken, so a
// change of locale between runs does not lose the size. Only sizes a font can
// have (above 0, at most 1638) are accepted; the result keeps four decimals.
std::optional<double> läsStorlek(const QString &text, const QLocale &locale);

// Upper-case hexadecimal without prefix or leading zeros; a system colour
// with all eight digits.
QString färgText(quint32 färg);
// The whole text as one hexadecimal number, leading zeros allowed. A value
// with the top bit set must name one of the system colours.
std::optional<quint32> läsFärg(const QString &text);

// The letter program where nothing is stored: the desktop's own opener.
QString standardBrevprogram();

struct Värden {
    bool Fontbold = false;
    bool Fontitalic = false;
    QString Fontnamn = QStringLiteral("Courier New");
    double Fontsize = 8;
    bool Fontgenom = false;
    bool Fontunder = false;
    quint32 Fontfärg = 0x000000;
    quint32 Fontbak = 0xFFFFFF;
    bool Textfet = false;
    quint32 Textfärg = 0x000000;
    quint32 Textbakgrund = 0xFFFFFF;
    QString Favorit;
    QString Brevprogram;
    QString HTMLMapp;

    bool operator==(const Värden &) const = default;
};

enum class Slag { Boolean, Storlek, Färg, Text };

struct Nyckel {
    const char16_t *namn;
    Slag slag;
    // The default text, converted exactly like a stored text; nullptr for
    // the letter program, whose default depends on the platform.
    const char16_t *standard;
    bool Värden::*boolean = nullptr;
    double Värden::*storlek = nullptr;
    quint32 Värden::*färg = nullptr;
    QString Värden::*text = nullptr;

    QString Namn() const { return QString::fromUtf16(namn); }
    QString Standard() const;
};

// The order in which the store is read at start ...
const std::array<Nyckel, 14> &läsordning();
// ... and written at the end.
const std::array<Nyckel, 14> &skrivordning();

// The key's text as it is written.
QString text(const Nyckel &n, const Värden &v, const QLocale &locale);
// Puts the text into its member; a text that cannot be read as its kind
// gives the key's default instead.
void tolka(const Nyckel &n, const QString &text, Värden &v, const QLocale &locale);

// Reads every key in the reading order through läs(nyckel, standard).
template <typename Läs> Värden läsAlla(Läs &&läs, const QLocale &locale) {
    Värden v;
    for (const Nyckel &n : läsordning())
        tolka(n, läs(n.Namn(), n.Standard()), v, locale);
    return v;
}

// Writes every key in the writing order through skriv(nyckel, text).
template <typename Skriv> void skrivAlla(Skriv &&skriv, const Värden &v, const QLocale &locale) {
    for (const Nyckel &n : skrivordning())
        skriv(n.Namn(), text(n, v, locale));
}

} // namespace Installningsvarden
