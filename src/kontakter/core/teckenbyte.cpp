#include "kontakter/core/teckenbyte.h"

#include "register/cp1252.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

struct Nära {
    char16_t från;
    const char *till;
};

// Letters that decomposition does not bring into the code page.
constexpr Nära Tabell[] = {
    {u'Ł', "L"}, {u'ł', "l"}, {u'Đ', "D"}, {u'đ', "d"}, {u'ı', "i"}, {u'Ħ', "H"}, {u'ħ', "h"},  {u'Ŧ', "T"},
    {u'ŧ', "t"}, {u'Ŋ', "N"}, {u'ŋ', "n"}, {u'ĸ', "k"}, {u'Ə', "E"}, {u'ə', "e"}, {u'Ɛ', "E"},  {u'ɛ', "e"},
    {u'Ɔ', "O"}, {u'ɔ', "o"}, {u'ƒ', "f"}, {u'Ɨ', "I"}, {u'ɨ', "i"}, {u'Ƶ', "Z"}, {u'ƶ', "z"},  {u'Ȥ', "Z"},
    {u'ȥ', "z"}, {u'Ɓ', "B"}, {u'ɓ', "b"}, {u'Ɗ', "D"}, {u'ɗ', "d"}, {u'ʻ', "'"}, {u'ʼ', "'"},  {u'ʹ', "'"},
    {u'‐', "-"}, {u'‑', "-"}, {u'‒', "-"}, {u'−', "-"}, {u'⁄', "/"}, {u'′', "'"}, {u'″', "\""},
};

const char *iTabellen(char32_t u) {
    for (const Nära &n : Tabell)
        if (n.från == u)
            return n.till;
    return nullptr;
}

bool ärMärke(char32_t u) {
    const auto k = QChar::category(u);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

bool allaKodbara(const QString &s) { return !s.isEmpty() && Cp1252::förstaOkodbara(s) < 0; }

// The decomposition of one code point without its combining marks, when the
// rest can be encoded.
QString utanMärken(const QString &tecken, QString::NormalizationForm form) {
    const QString delar = tecken.normalized(form);
    QString kvar;
    for (qsizetype i = 0; i < delar.size(); ++i) {
        char32_t u = delar.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < delar.size()) {
            u = QChar::surrogateToUcs4(delar.at(i), delar.at(i + 1));
            ++i;
        }
        if (!ärMärke(u))
            kvar += QString::fromUcs4(&u, 1);
    }
    return allaKodbara(kvar) ? kvar : QString();
}

} // namespace

namespace Teckenbyte {

Resultat tillCp1252(const QString &text) {
    Resultat r;
    if (Cp1252::förstaOkodbara(text) < 0) {
        r.text = text;
        return r;
    }
    // Letters written as a base and a combining accent are joined first, so an
    // "a" followed by a combining ring stays "å".
    const QString nfc = text.normalized(QString::NormalizationForm_C);
    r.text.reserve(nfc.size());
    // Character by character as a reader sees them (grapheme clusters): a
    // cluster that has no near letter is one "?", however many code points it
    // is made of.
    QTextBoundaryFinder gränser(QTextBoundaryFinder::Grapheme, nfc);
    qsizetype början = 0;
    while (början < nfc.size()) {
        qsizetype slut = gränser.toNextBoundary();
        if (slut <= början)
            slut = nfc.size();
        bool frågetecken = false;
        for (qsizetype i = början; i < slut; ++i) {
            const QChar c = nfc.at(i);
            if (Cp1252::kanKodas(c)) {
                r.text += c;
                frågetecken = false;
                continue;
            }
            r.ersatt = true;
            char32_t u = c.unicode();
            QString tecken(c);
            if (c.isHighSurrogate() && i + 1 < slut && nfc.at(i + 1).isLowSurrogate()) {
                u = QChar::surrogateToUcs4(c, nfc.at(i + 1));
                tecken += nfc.at(i + 1);
                ++i;
            }
            const auto kategori = QChar::category(u);
            // Marks left over after the join, and invisible format characters
            // (joiners, variation selectors, the byte order mark), carry no letter.
            if (ärMärke(u) || kategori == QChar::Other_Format || (u >= 0xFE00 && u <= 0xFE0F) ||
                (u >= 0x1F3FB && u <= 0x1F3FF) || (u >= 0xE0100 && u <= 0xE01EF)) {
                continue;
            }
            if (const char *n = iTabellen(u)) {
                r.text += QLatin1String(n);
                frågetecken = false;
                continue;
            }
            QString nära = utanMärken(tecken, QString::NormalizationForm_D);
            if (nära.isEmpty())
                nära = utanMärken(tecken, QString::NormalizationForm_KD);
            if (!nära.isEmpty()) {
                r.text += nära;
                frågetecken = false;
            } else if (!frågetecken) {
                r.text += u'?';
                frågetecken = true;
            }
        }
        början = slut;
    }
    return r;
}

Utf16 utf16UtanBom(QByteArrayView data) {
    const qsizetype par = std::min<qsizetype>(data.size(), 1024) / 2;
    if (par < 4)
        return Utf16::Nej;
    qsizetype jämna = 0, udda = 0;
    for (qsizetype i = 0; i < par; ++i) {
        jämna += data[2 * i] == '\0';
        udda += data[2 * i + 1] == '\0';
    }
    if (udda * 4 >= par * 3 && jämna * 8 <= par)
        return Utf16::LittleEndian;
    if (jämna * 4 >= par * 3 && udda * 8 <= par)
        return Utf16::BigEndian;
    return Utf16::Nej;
}

Resultat importvärde(const QString &text) {
    bool styrtecken = false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control) {
            styrtecken = true;
            break;
        }
    if (!styrtecken) {
        Resultat r = tillCp1252(text);
        r.text = r.text.trimmed();
        return r;
    }
    QString ren;
    ren.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            ren += u' ';
        else if (c.category() != QChar::Other_Control)
            ren += c;
    }
    Resultat r = tillCp1252(ren);
    r.text = r.text.trimmed();
    return r;
}

} // namespace Teckenbyte
