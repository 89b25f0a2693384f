#include "telefon/telefon.h"

#include "telefon/core/telefonsiffror.h"

#include <phonenumbers/phonenumberutil.h>

#include <string>

namespace Telefon {

std::optional<QString> e164(const QString &nummer) {
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    // The library reads letters as a keypad's digits ("070-CALL-ME"); a
    // number written with letters is never dialled as a guess.
    for (const QChar c : nummer)
        if (c.isLetter())
            return std::nullopt;
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber tolkat;
    if (util->Parse(nummer.trimmed().toStdString(), "SE", &tolkat) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    // Possible is a test of length, so a number that is not in use still passes.
    if (!util->IsPossibleNumber(tolkat))
        return std::nullopt;
    std::string ut;
    util->Format(tolkat, PhoneNumberUtil::E164, &ut);
    const QString text = QString::fromStdString(ut);
    // E.164 is "+" and at most 15 digits; anything else is not handed on.
    if (text.size() < 2 || text.size() > 16 || text[0] != u'+')
        return std::nullopt;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    return text;
}

std::optional<QString> giltigE164(const QString &nummer) {
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    std::optional<QString> e = e164(nummer);
    if (!e)
        return std::nullopt;
    // The E.164 form read again: the country and the number the library made of the text.
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber tolkat;
    if (util->Parse(e->toStdString(), "ZZ", &tolkat) != PhoneNumberUtil::NO_PARSING_ERROR ||
        !util->IsValidNumber(tolkat))
        return std::nullopt;
    return e;
}

std::optional<std::string> inrikesSiffror(QStringView nummer) {
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    std::string siffror;
    bool baraAvdelare = true;
    for (qsizetype i = 0; baraAvdelare && i < nummer.size(); ++i) {
        const QChar c = nummer[i];
        if (c >= u'0' && c <= u'9')
            siffror.push_back(char(c.unicode()));
        else if (c != u' ' && c != u'-' && c != u'.' && c != u'\u00a0')
            baraAvdelare = false;
    }
    if (Telefonsiffror::vanligt(siffror, baraAvdelare))
        return siffror;
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber tolkat;
    if (util->Parse(nummer.toString().toStdString(), "SE", &tolkat) != PhoneNumberUtil::NO_PARSING_ERROR ||
        !util->IsPossibleNumber(tolkat) || tolkat.has_extension())
        return std::nullopt;
    std::string nationellt;
    util->GetNationalSignificantNumber(tolkat, &nationellt);
    if (nationellt.empty() || (tolkat.country_code() == 46 && nationellt.starts_with('0')))
        return std::nullopt;
    // The library knows where the country code ends and drops every
    // country's trunk prefix; the rest is the rule the filter and the
    // duplicate finder read by.
    return Telefonsiffror::inrikes(std::to_string(tolkat.country_code()) + nationellt, true);
}

std::optional<QUrl> telLänk(const QString &nummer) {
    const auto e = e164(nummer);
    if (!e)
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(*e);
    return url;
}

} // namespace Telefon
