/*
 * Builds one-line display copies: a text that already fits is returned whole, any other is rebuilt
 * unit by unit until max is reached.
 */
#include "register/visning.h"

namespace Visning {

bool visasSomDenÄr(QStringView text, qsizetype max) {
    if (text.size() > max)
        return false;
    for (QChar c : text)
        if (c == u'\r' || c == u'\n')
            return false;
    return true;
}

QString kopia(QStringView text, qsizetype max) {
    if (visasSomDenÄr(text, max))
        return text.toString();
    QString ut;
    ut.reserve(std::min(text.size(), max) + 1);
    qsizetype i = 0;
    while (i < text.size() && ut.size() < max) {
        const QChar c = text[i++];
        if (c == u'\r' || c == u'\n') {
            // CR LF is one line break.
            if (c == u'\r' && i < text.size() && text[i] == u'\n')
                ++i;
            ut += QChar(Radbrytningsmärke);
        } else {
            ut += c;
        }
    }
    // A pair of surrogates is never split by the cut.
    if (i < text.size() && !ut.isEmpty() && ut.back().isHighSurrogate()) {
        ut.chop(1);
        --i;
    }
    // With max 4, "abc" CR LF fills four units and gets no "…", while "abcde" becomes "abcd…".
    if (i < text.size())
        ut += QChar(Utelämnat);
    return ut;
}

QString kopia(const QString &text, qsizetype max) {
    if (visasSomDenÄr(text, max))
        return text;
    // The explicit view picks the other overload; passing text itself would call this one again
    // without end.
    return kopia(QStringView(text), max);
}

} // namespace Visning
