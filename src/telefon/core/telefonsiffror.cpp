/*
 * Reduces differently written telephone numbers to one comparable string of digits. avNummer
 * gathers the digits, returns a plain national number at once, then tries the reader, and falls
 * back on inrikes, which wraps the appending inrikesTill.
 */
#include "telefon/core/telefonsiffror.h"

#include <QString>

namespace Telefonsiffror {

void inrikesTill(std::string &ut, std::string_view siffror, bool plus) {
    if (!plus) {
        if (!siffror.starts_with("00")) {
            ut.append(siffror);
            return;
        }
        siffror.remove_prefix(2);
    }
    if (siffror.starts_with("46")) {
        siffror.remove_prefix(2);
        // The digits of "+46 (0)70" arrive as "46070"; dropping this zero leaves "70", so the 0
        // put in front below gives "070", the same as for "4670".
        if (siffror.starts_with('0'))
            siffror.remove_prefix(1);
        ut.push_back('0');
    } else {
        ut.append("00");
    }
    ut.append(siffror);
}

std::string inrikes(std::string_view siffror, bool plus) {
    std::string ut;
    inrikesTill(ut, siffror, plus);
    return ut;
}

std::string avNummer(QStringView nummer, const Läsare &läsare) {
    std::string siffror;
    bool plus = false;
    bool baraAvdelare = true;
    for (qsizetype i = 0; i < nummer.size(); ++i) {
        const QChar c = nummer[i];
        if (c >= u'0' && c <= u'9') {
            siffror.push_back(char(c.unicode()));
        } else if (c == u'+' && siffror.empty()) {
            plus = true;
            // Without this, "+070" would pass vanligt as "070" and lose its plus.
            baraAvdelare = false;
        } else if (c != u' ' && c != u'-' && c != u'.' && c != u'\u00a0') {
            baraAvdelare = false;
        }
    }
    if (vanligt(siffror, baraAvdelare))
        return siffror;
    if (läsare && !siffror.empty()) {
        // The reader is handed the number from its + or first digit to its
        // last digit, as the filter cuts numbers out of a text.
        qsizetype från = 0, till = nummer.size();
        // A digit is known to exist here, so both scans stop on a character and the slice is never
        // empty: "tel 08-12 (hem)" becomes "08-12".
        while (från < till && nummer[från] != u'+' && !(nummer[från] >= u'0' && nummer[från] <= u'9'))
            ++från;
        while (till > från && !(nummer[till - 1] >= u'0' && nummer[till - 1] <= u'9'))
            --till;
        if (const std::optional<std::string> läst = läsare(nummer.sliced(från, till - från)); läst && !läst->empty())
            return *läst;
    }
    return inrikes(siffror, plus);
}

} // namespace Telefonsiffror
