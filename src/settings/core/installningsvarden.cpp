/*
 * Converts the settings between their typed values and the texts they are stored as. Each Nyckel
 * ties a name to a kind, a default and one member of Värden; text and tolka switch on the kind and
 * call the matching pair of writer and reader. The readers return nullopt for what they cannot
 * accept, and tolka then falls back on the default. The two order functions list the same keys for
 * reading and for writing.
 */
#include "settings/core/installningsvarden.h"

#include <QStandardPaths>
#include <cmath>

namespace Installningsvarden {

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

std::optional<bool> läsBool(const QString &text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Whole numbers count too: "-1" and "1" are true and "0" is false, while "1.5" and a blank
    // text are neither.
    const qlonglong tal = t.toLongLong(&ok);
    if (ok)
        return tal != 0;
    return std::nullopt;
}

namespace {
constexpr double StörstaStorlek = 1638;

double fyraDecimaler(double x) { return std::round(x * 10000.0) / 10000.0; }
} // namespace

QString storlekText(double punkter, const QLocale &locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = l.toString(fyraDecimaler(punkter), 'f', 4);
    const QString decimal = l.decimalPoint();
    // Zeros are cut only behind a decimal separator, so "8.2500" becomes "8.25" and "10.0000"
    // becomes "10", never "1".
    if (t.contains(decimal)) {
        while (t.endsWith(l.zeroDigit()))
            t.chop(l.zeroDigit().size());
        if (t.endsWith(decimal))
            t.chop(decimal.size());
    }
    return t;
}

std::optional<double> läsStorlek(const QString &text, const QLocale &locale) {
    const QString t = text.trimmed();
    bool ok = false;
    // The user's locale is tried first and the C locale second, so under Swedish settings both
    // "8,25" and "8.25" read as 8.25.
    double x = locale.toDouble(t, &ok);
    if (!ok)
        x = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(x))
        return std::nullopt;
    // Rounding comes before the range check: 0.00004 turns into 0 and is refused, while 1638.00004
    // turns into 1638 and passes.
    x = fyraDecimaler(x);
    if (x <= 0 || x > StörstaStorlek)
        return std::nullopt;
    return x;
}

QString färgText(quint32 färg) {
    // System colours are padded to eight digits; others are written without leading zeros, so
    // 0x0000FF gives "FF".
    if (ärSystemfärg(färg))
        return QStringLiteral("%1").arg(färg, 8, 16, QLatin1Char('0')).toUpper();
    return QString::number(färg, 16).toUpper();
}

std::optional<quint32> läsFärg(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Checked by hand because toULongLong in base 16 would also accept a plus sign or a "0x"
    // prefix.
    for (QChar c : t)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    bool ok = false;
    const qulonglong tal = t.toULongLong(&ok, 16);
    if (!ok || tal > 0xFFFFFFFFull)
        return std::nullopt;
    const quint32 färg = quint32(tal);
    // A system colour may hold only its marker bit and an index in the lowest byte, no higher than
    // StörstaSystemfärg.
    if (ärSystemfärg(färg) && ((färg & 0x7FFFFF00u) != 0 || Systemfärgindex(färg) > StörstaSystemfärg))
        return std::nullopt;
    return färg;
}

QString standardBrevprogram() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Windows\\Notepad.exe");
#else
    // The desktop's opener hands the letter to the user's own text editor.
    const QString funnen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return funnen.isEmpty() ? QStringLiteral("/usr/bin/xdg-open") : funnen;
#endif
}

// A null default means that it depends on the platform and is worked out on each call; Brevprogram
// is the key that uses this.
QString Nyckel::Standard() const { return standard ? QString::fromUtf16(standard) : standardBrevprogram(); }

namespace {

// These helpers set the one member pointer that belongs to the kind and leave the others null.
// text and tolka follow the pointer for the kind without checking it, so the two must always
// match.
constexpr Nyckel b(const char16_t *namn, bool Värden::*m) { return {namn, Slag::Boolean, u"False", m}; }
constexpr Nyckel f(const char16_t *namn, const char16_t *standard, quint32 Värden::*m) {
    return {namn, Slag::Färg, standard, nullptr, nullptr, m};
}
constexpr Nyckel t(const char16_t *namn, const char16_t *standard, QString Värden::*m) {
    return {namn, Slag::Text, standard, nullptr, nullptr, nullptr, m};
}

const Nyckel Fontbold = b(u"Fontbold", &Värden::Fontbold);
const Nyckel Fontitalic = b(u"Fontitalic", &Värden::Fontitalic);
const Nyckel Fontnamn = t(u"Fontnamn", u"Courier New", &Värden::Fontnamn);
const Nyckel Fontsize = {u"Fontsize", Slag::Storlek, u"8", nullptr, &Värden::Fontsize};
const Nyckel Fontgenom = b(u"Fontgenom", &Värden::Fontgenom);
const Nyckel Fontunder = b(u"Fontunder", &Värden::Fontunder);
const Nyckel Fontfärg = f(u"Fontfärg", u"0", &Värden::Fontfärg);
const Nyckel Fontbak = f(u"Fontbak", u"00FFFFFF", &Värden::Fontbak);
const Nyckel Textfet = b(u"Textfet", &Värden::Textfet);
const Nyckel Textfärg = f(u"Textfärg", u"0", &Värden::Textfärg);
const Nyckel Textbakgrund = f(u"Textbakgrund", u"00FFFFFF", &Värden::Textbakgrund);
const Nyckel Favorit = t(u"Favorit", u"", &Värden::Favorit);
const Nyckel Brevprogram = t(u"Brevprogram", nullptr, &Värden::Brevprogram);
const Nyckel HTMLMapp = t(u"HTMLMapp", u"", &Värden::HTMLMapp);

} // namespace

const std::array<Nyckel, 14> &läsordning() {
    static const std::array<Nyckel, 14> ordning = {Fontbold,     Fontitalic, Fontnamn,    Fontsize, Fontgenom,
                                                   Fontunder,    Fontfärg,   Fontbak,     Textfet,  Textfärg,
                                                   Textbakgrund, Favorit,    Brevprogram, HTMLMapp};
    return ordning;
}

// Differs from the reading order only in Textfet, which is written after Textbakgrund but read
// before Textfärg. A new key has to go into both arrays.
const std::array<Nyckel, 14> &skrivordning() {
    static const std::array<Nyckel, 14> ordning = {Fontbold,  Fontitalic, Fontnamn,    Fontsize, Fontgenom,
                                                   Fontunder, Fontfärg,   Fontbak,     Textfärg, Textbakgrund,
                                                   Textfet,   Favorit,    Brevprogram, HTMLMapp};
    return ordning;
}

QString text(const Nyckel &n, const Värden &v, const QLocale &locale) {
    switch (n.slag) {
    case Slag::Boolean:
        return boolText(v.*n.boolean);
    case Slag::Storlek:
        return storlekText(v.*n.storlek, locale);
    case Slag::Färg:
        return färgText(v.*n.färg);
    case Slag::Text:
        return v.*n.text;
    }
    return {};
}

void tolka(const Nyckel &n, const QString &text, Värden &v, const QLocale &locale) {
    // The default is converted like a stored text; it always reads.
    switch (n.slag) {
    case Slag::Boolean:
        // value_or evaluates its argument even when the text reads well, so every default must
        // itself be readable here and below; dereferencing an empty optional is undefined. An
        // unreadable size such as "abc" gives 8.
        v.*n.boolean = läsBool(text).value_or(*läsBool(n.Standard()));
        break;
    case Slag::Storlek:
        v.*n.storlek = läsStorlek(text, locale).value_or(*läsStorlek(n.Standard(), locale));
        break;
    case Slag::Färg:
        v.*n.färg = läsFärg(text).value_or(*läsFärg(n.Standard()));
        break;
    case Slag::Text:
        // Any text is valid, so it is kept untrimmed and the default is not consulted.
        v.*n.text = text;
        break;
    }
}

} // namespace Installningsvarden
