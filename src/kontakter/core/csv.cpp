#include "kontakter/core/csv.h"

#include "kontakter/core/noteringar.h"
#include "kontakter/core/teckenbyte.h"
#include "register/cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace Csv {

namespace {

// The header of our export, in the register's order: the names Outlook in
// Swedish gives these columns, which its import and Google's read, and ours.
constexpr std::array<const char16_t *, AntalFält> Rubriker = {
    u"Efternamn",   u"Förnamn",          u"Smeknamn",     u"Hemtelefon",   u"Arbetstelefon",   u"Mobiltelefon",
    u"Fax, arbete", u"E-postadress",     u"Webbsida",     u"Personnummer", u"Gatuadress, hem", u"Postnummer, hem",
    u"Ort, hem",    u"Land/region, hem", u"Postbox, hem", u"Anteckningar", u"Anteckningar 2",
};

// The header our export wrote before: the register's own field names.
constexpr std::array<const char16_t *, AntalFält> Namn = {
    u"Efternamn", u"Förnamn", u"Smeknamn", u"Telhem",       u"Telarbete",  u"Mobil",
    u"Fax",       u"Email",   u"Hemsida",  u"Personnummer", u"PostAdress", u"Postnummer",
    u"Ort",       u"Land",    u"Box",      u"Notering1",    u"Notering2",
};

struct Kolumnnamn {
    Fält fält;
    const char16_t *namn; // lower case, single blanks
};

// Column names of the common exports, in English and Swedish, as the
// exporters write them (Outlook, Thunderbird, Google, Apple, Roundcube and
// others, and their Swedish versions); our own names come from Namn. Names
// are compared in lower case with single blanks, and with brackets and commas
// as blanks, so "Gatuadress (hem)" and "Fax, hem" are "gatuadress hem" and
// "fax hem". A second column for a field already filled goes into the notes
// under its own name.
// clang-format off
const Kolumnnamn Kända[] = {
    // Names.
    {&Post::Efternamn, u"last name"},        {&Post::Efternamn, u"family name"},
    {&Post::Efternamn, u"surname"},          {&Post::Efternamn, u"efternamn"},
    {&Post::Förnamn, u"first name"},         {&Post::Förnamn, u"given name"},
    {&Post::Förnamn, u"förnamn"},            {&Post::Förnamn, u"tilltalsnamn"},
    {&Post::Smeknamn, u"nickname"},          {&Post::Smeknamn, u"nick name"},
    {&Post::Smeknamn, u"smeknamn"},
    // Telephones.
    {&Post::Telhem, u"home phone"},          {&Post::Telhem, u"home phone 2"},
    {&Post::Telhem, u"home telephone"},      {&Post::Telhem, u"phone home"},
    {&Post::Telhem, u"telephone"},           {&Post::Telhem, u"phone"},
    {&Post::Telhem, u"hemtelefon"},          {&Post::Telhem, u"hemtelefon 2"},
    {&Post::Telhem, u"telefon hem"},         {&Post::Telhem, u"telefon"},
    {&Post::Telarbete, u"business phone"},   {&Post::Telarbete, u"business phone 2"},
    {&Post::Telarbete, u"work phone"},       {&Post::Telarbete, u"phone work"},
    {&Post::Telarbete, u"company main phone"},
    {&Post::Telarbete, u"arbetstelefon"},    {&Post::Telarbete, u"arbetstelefon 2"},
    {&Post::Telarbete, u"telefon arbete"},   {&Post::Telarbete, u"företagets växel"},
    {&Post::Mobil, u"mobile phone"},         {&Post::Mobil, u"mobile number"},
    {&Post::Mobil, u"cell phone"},           {&Post::Mobil, u"cellular phone"},
    {&Post::Mobil, u"mobile"},               {&Post::Mobil, u"home mobile"},
    {&Post::Mobil, u"work mobile"},          {&Post::Mobil, u"mobile home"},
    {&Post::Mobil, u"mobile work"},          {&Post::Mobil, u"phone mobile"},
    {&Post::Mobil, u"mobiltelefon"},         {&Post::Mobil, u"mobilnummer"},
    {&Post::Mobil, u"mobil"},                {&Post::Mobil, u"telefon mobil"},
    {&Post::Fax, u"fax number"},             {&Post::Fax, u"fax"},
    {&Post::Fax, u"business fax"},           {&Post::Fax, u"home fax"},
    {&Post::Fax, u"work fax"},               {&Post::Fax, u"other fax"},
    {&Post::Fax, u"fax work"},               {&Post::Fax, u"fax home"},
    {&Post::Fax, u"fax arbete"},             {&Post::Fax, u"fax hem"},
    {&Post::Fax, u"faxnummer"},              {&Post::Fax, u"telefax"},
    // E-mail.
    {&Post::Email, u"primary email"},        {&Post::Email, u"secondary email"},
    {&Post::Email, u"e-mail address"},       {&Post::Email, u"email address"},
    {&Post::Email, u"e-mail 2 address"},     {&Post::Email, u"e-mail 3 address"},
    {&Post::Email, u"e-mail 1 - value"},     {&Post::Email, u"e-mail"},
    {&Post::Email, u"email"},                {&Post::Email, u"email home"},
    {&Post::Email, u"email work"},           {&Post::Email, u"email other"},
    {&Post::Email, u"home email"},           {&Post::Email, u"work email"},
    {&Post::Email, u"other email"},          {&Post::Email, u"personal email"},
    {&Post::Email, u"e-post"},               {&Post::Email, u"e-postadress"},
    {&Post::Email, u"e-post 2 adress"},      {&Post::Email, u"e-post 3 adress"},
    {&Post::Email, u"e-post hem"},           {&Post::Email, u"e-post arbete"},
    {&Post::Email, u"epost"},
    // Web.
    {&Post::Hemsida, u"web page"},           {&Post::Hemsida, u"web page 1"},
    {&Post::Hemsida, u"web page 2"},         {&Post::Hemsida, u"website 1 - value"},
    {&Post::Hemsida, u"web address"},        {&Post::Hemsida, u"home page"},
    {&Post::Hemsida, u"webpage"},            {&Post::Hemsida, u"website"},
    {&Post::Hemsida, u"website home page"},  {&Post::Hemsida, u"website work"},
    {&Post::Hemsida, u"website home"},       {&Post::Hemsida, u"website other"},
    {&Post::Hemsida, u"personal web page"},  {&Post::Hemsida, u"business web page"},
    {&Post::Hemsida, u"webbsida"},           {&Post::Hemsida, u"webbadress"},
    {&Post::Hemsida, u"webbplats"},
    // The home address.
    {&Post::PostAdress, u"home street"},     {&Post::PostAdress, u"home address"},
    {&Post::PostAdress, u"street"},          {&Post::PostAdress, u"street address"},
    {&Post::PostAdress, u"home street address"},
    {&Post::PostAdress, u"address 1 - street"},
    {&Post::PostAdress, u"gatuadress"},      {&Post::PostAdress, u"gatuadress hem"},
    {&Post::PostAdress, u"adress"},          {&Post::PostAdress, u"adress hem"},
    {&Post::Postnummer, u"home postal code"}, {&Post::Postnummer, u"home zipcode"},
    {&Post::Postnummer, u"home zip"},        {&Post::Postnummer, u"home zip code"},
    {&Post::Postnummer, u"home postcode"},   {&Post::Postnummer, u"postal code"},
    {&Post::Postnummer, u"postcode"},        {&Post::Postnummer, u"post code"},
    {&Post::Postnummer, u"zip code"},        {&Post::Postnummer, u"zip"},
    {&Post::Postnummer, u"zip/postal code"}, {&Post::Postnummer, u"address 1 - postal code"},
    {&Post::Postnummer, u"postnummer hem"},
    {&Post::Ort, u"home city"},              {&Post::Ort, u"city"},
    {&Post::Ort, u"town"},                   {&Post::Ort, u"address 1 - city"},
    {&Post::Ort, u"ort hem"},                {&Post::Ort, u"postort"},
    {&Post::Ort, u"postort hem"},            {&Post::Ort, u"stad"},
    {&Post::Land, u"home country"},          {&Post::Land, u"home country/region"},
    {&Post::Land, u"country"},               {&Post::Land, u"country/region"},
    {&Post::Land, u"address 1 - country"},   {&Post::Land, u"land hem"},
    {&Post::Land, u"land/region hem"},       {&Post::Land, u"land/region"},
    {&Post::Box, u"home po box"},            {&Post::Box, u"po box"},
    {&Post::Box, u"address 1 - po box"},     {&Post::Box, u"postbox"},
    {&Post::Box, u"postbox hem"},            {&Post::Box, u"box hem"},
    {&Post::Box, u"postlåda hem"},
    // Notes.
    {&Post::Notering1, u"notes"},            {&Post::Notering1, u"note"},
    {&Post::Notering1, u"anteckningar"},     {&Post::Notering1, u"anteckning"},
    {&Post::Notering1, u"noteringar"},       {&Post::Notering1, u"notering"},
    {&Post::Notering2, u"anteckningar 2"},
};
// clang-format on

// An organisation's name.
const char16_t *const Organisation[] = {u"company",           u"organization",          u"organisation",
                                        u"organization name", u"organization 1 - name", u"företag",
                                        u"företagsnamn"};

// A whole name in one column, split when no name column has a value.
const char16_t *const HelaNamn[] = {u"name", u"display name", u"full name", u"namn", u"visningsnamn"};

// Columns read for what they say rather than copied under their own name.
enum class Sort {
    Vanlig,       // a field, or a line under the column's name
    Typ,          // the type or label of a numbered value ("E-mail 1 - Type"): said by the value's line
    Grupper,      // Google's groups ("* myContacts ::: Vänner")
    Födelsedag,   // the birthday line, which the birthday list reads
    Organisation, // the lines the vCard export writes back as ORG and TITLE
    Titel,
    Avdelning,
    Relation, // Google's numbered values that take their type as a word
    Händelse,
    Chatt,
    EgetFält,
};

struct Kolumnsort {
    Sort sort;
    const char16_t *namn;
};
// clang-format off
const Kolumnsort Sorter[] = {
    {Sort::Grupper, u"group membership"},    {Sort::Grupper, u"labels"},
    {Sort::Grupper, u"categories"},          {Sort::Grupper, u"kategorier"},
    {Sort::Grupper, u"grupper"},
    {Sort::Födelsedag, u"birthday"},         {Sort::Födelsedag, u"birth date"},
    {Sort::Födelsedag, u"date of birth"},    {Sort::Födelsedag, u"födelsedag"},
    {Sort::Födelsedag, u"födelsedatum"},
    {Sort::Organisation, u"company"},        {Sort::Organisation, u"organization"},
    {Sort::Organisation, u"organisation"},   {Sort::Organisation, u"organization name"},
    {Sort::Organisation, u"företag"},        {Sort::Organisation, u"företagsnamn"},
    {Sort::Titel, u"job title"},             {Sort::Titel, u"organization title"},
    {Sort::Titel, u"befattning"},            {Sort::Titel, u"yrkestitel"},
    {Sort::Avdelning, u"department"},        {Sort::Avdelning, u"organization department"},
    {Sort::Avdelning, u"avdelning"},
};
// clang-format on

// Google's numbered columns, "E-mail 2 - Value" and its "E-mail 2 - Type".
const QRegularExpression &numrerad() {
    static const QRegularExpression r(
        QStringLiteral("^(e-mail|website|address|organization|relation|event|im|custom field) (\\d+) - (.+)$"));
    return r;
}

QString normalt(const QString &rubrik) {
    QString n = rubrik.toLower();
    for (QChar &c : n)
        if (c == u'(' || c == u')' || c == u',' || c == u'_')
            c = u' ';
    return n.simplified();
}

std::optional<Fält> fältFör(const QString &rubrik) {
    const QString n = normalt(rubrik);
    for (size_t i = 0; i < Namn.size(); ++i)
        if (n == QString::fromUtf16(Namn[i]).toLower() || n == normalt(QString::fromUtf16(Rubriker[i])))
            return FilOrdning[i];
    for (const Kolumnnamn &k : Kända)
        if (n == QStringView(k.namn))
            return k.fält;
    return std::nullopt;
}

QString avkoda(QByteArrayView d) {
    if (d.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(d.sliced(2));
    if (d.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(d.sliced(2));
    if (const Teckenbyte::Utf16 u = Teckenbyte::utf16UtanBom(d); u != Teckenbyte::Utf16::Nej)
        return QStringDecoder(u == Teckenbyte::Utf16::LittleEndian ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE)(d);
    if (d.startsWith("\xEF\xBB\xBF"))
        d = d.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(d);
    if (!utf8.hasError())
        return s;
    return Cp1252::avkoda(d.data(), d.size());
}

// The separator the header uses most outside quotes: comma, semicolon or tab.
QChar separatorFör(const QString &text) {
    int komma = 0, semikolon = 0, tab = 0;
    bool citat = false;
    bool sett = false; // the header has begun: blank lines before it do not count
    for (QChar c : text) {
        if (c == u'"')
            citat = !citat;
        else if (!citat && (c == u'\n' || c == u'\r')) {
            if (sett)
                break;
            continue;
        }
        sett = sett || !c.isSpace();
        if (citat)
            continue;
        if (c == u',')
            ++komma;
        else if (c == u';')
            ++semikolon;
        else if (c == u'\t')
            ++tab;
    }
    if (semikolon > komma && semikolon >= tab)
        return u';';
    if (tab > komma && tab > semikolon)
        return u'\t';
    return u',';
}

// What one row held beyond its fields.
struct Radinfo {
    bool citerat = false;      // some cell was quoted (a quoted empty cell makes the row a record)
    bool förLång = false;      // the row passed maxRad; the reading stops
    qsizetype öppetCitat = -1; // where a quote opened that the text never closed
};

// Reads one row from pos; false at the end of the text, or when the row is
// longer than maxRad (info.förLång). A row whose quote is never closed is
// read to the end of the text and marked in info.öppetCitat.
bool nästaRad(const QString &t, qsizetype &pos, QChar sep, QStringList &rad, qsizetype maxRad, Radinfo &info) {
    rad.clear();
    info.citerat = false;
    if (pos >= t.size())
        return false;
    const qsizetype start = pos;
    QString fält;
    bool citat = false;
    bool varCiterat = false;
    qsizetype citatStart = -1;
    while (pos < t.size()) {
        if (pos - start > maxRad) {
            info.förLång = true;
            return false;
        }
        const QChar c = t[pos];
        if (citat) {
            if (c == u'"') {
                if (pos + 1 < t.size() && t[pos + 1] == u'"') {
                    fält += u'"';
                    pos += 2;
                    continue;
                }
                citat = false;
                ++pos;
                continue;
            }
            fält += c;
            ++pos;
            continue;
        }
        if (c == u'"' && (fält.isEmpty() || fält.trimmed().isEmpty()) && !varCiterat) {
            // Blanks before an opening quote are dropped, as spreadsheets do.
            fält.clear();
            citat = true;
            varCiterat = true;
            info.citerat = true;
            citatStart = pos;
            ++pos;
            continue;
        }
        if (c == sep) {
            rad << fält;
            fält.clear();
            varCiterat = false;
            ++pos;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            pos += (c == u'\r' && pos + 1 < t.size() && t[pos + 1] == u'\n') ? 2 : 1;
            rad << fält;
            return true;
        }
        fält += c;
        ++pos;
    }
    if (citat)
        info.öppetCitat = citatStart;
    rad << fält;
    return true;
}

// The line of the text that pos lies on, from 1 (CR LF, LF and CR each end a line).
qsizetype radnummer(const QString &t, qsizetype pos) {
    qsizetype nr = 1;
    for (qsizetype i = 0; i < pos && i < t.size(); ++i)
        if (t[i] == u'\n' || (t[i] == u'\r' && !(i + 1 < t.size() && t[i + 1] == u'\n')))
            ++nr;
    return nr;
}

bool tomRad(const QStringList &rad) {
    for (const QString &f : rad)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

QString oavslutatCitat(const QString &text, qsizetype citat) {
    return QStringLiteral("Filen tar slut inne i ett fält inom citattecken, som börjar på rad %1: citattecknet "
                          "som avslutar fältet saknas. Posterna före den posten lästes.")
        .arg(radnummer(text, citat));
}

const QString SaknarRubrik = QStringLiteral(
    "Filen saknar rubrikrad: den första raden namnger ingen kolumn som Vikanto7 känner igen, till exempel "
    "\"First Name\", \"E-mail Address\" eller \"Förnamn\".");

// Whether a spreadsheet would take the value for a formula: it begins with
// "=", "@", a tab or a CR, or with "+" or "-" and is not a telephone number
// or a plain number ("+46 8 123 45 67" is written as it is); or for a
// number whose text it would change: a leading "+", "-" or 0 before digits
// that LibreOffice reads as one number ("+46701234567" as 46701234567,
// "-08 123" as -8123, "0701234567" as 701234567). Such a value is written
// with an apostrophe before it, which keeps it text, and which our own
// import takes off again.
bool ärTalEllerTelefon(const QString &v) {
    static const QRegularExpression tal(QStringLiteral("^[+-]?[0-9 ()./,-]*[0-9][0-9 ()./,-]*$"));
    return tal.match(v).hasMatch();
}

// Digits a spreadsheet reads as one number: blanks between groups of three
// (the Swedish thousands), a decimal comma or point.
bool blirTal(const QString &v) {
    static const QRegularExpression tal(QStringLiteral("^[+-]?[0-9]+(?:[ \u00A0][0-9]{3})*(?:[.,][0-9]+)?$"));
    return tal.match(v).hasMatch();
}

// What the first character after any apostrophes makes of the value.
bool farlig(QStringView r) {
    if (r.isEmpty())
        return false;
    const QChar c = r[0];
    if (c == u'=' || c == u'@' || c == u'\t' || c == u'\r')
        return true;
    const QString v = r.toString();
    if (c == u'+' || c == u'-')
        return !ärTalEllerTelefon(v) || blirTal(v);
    return c == u'0' && r.size() > 1 && r[1] != u',' && r[1] != u'.' && blirTal(v);
}

// Leading apostrophes do not count, so that a value with one more before it
// is guarded too and taking one off on reading gives every value back.
bool behöverSkydd(const QString &v) {
    qsizetype i = 0;
    while (i < v.size() && v[i] == u'\'')
        ++i;
    return farlig(QStringView(v).mid(i));
}

// A value of our own export that carries the guarding apostrophe.
bool skyddad(const QString &v) { return v.startsWith(u'\'') && behöverSkydd(v.mid(1)); }

// The same in a file of our export with the field names as its header,
// which guarded formulas only.
bool skyddadFörr(const QString &v) {
    if (!v.startsWith(u'\''))
        return false;
    qsizetype i = 0;
    while (i < v.size() && v[i] == u'\'')
        ++i;
    if (i >= v.size())
        return false;
    const QChar c = v[i];
    return c == u'=' || c == u'@' || c == u'\t' || c == u'\r' ||
           ((c == u'+' || c == u'-') && (i > 1 || !ärTalEllerTelefon(v.mid(1))));
}

// What Google puts between the values of one cell.
constexpr QStringView Flera = u" ::: ";

// The words of the telephone fields in the notes.
// clang-format off
constexpr std::pair<Fält, const char16_t *> TelefonOrd[] = {
    {&Post::Telhem, u"hem"}, {&Post::Telarbete, u"arbete"}, {&Post::Mobil, u"mobil"}, {&Post::Fax, u"fax"},
};
// clang-format on

struct Telefonpar {
    int värde = -1;
    int typ = -1;
};

// The type a CSV file gives a telephone number ("Mobile", "* Work", "Home
// Fax", "Personsökare"): the field it fills, or whether it is a general number
// that may take any free telephone field; and its word in the notes.
struct Telefontyp {
    int fält = -1;
    bool allmän = false;
    QString ord;
};

Telefontyp telefontyp(const QString &typtext) {
    QString typ = typtext.trimmed();
    if (typ.startsWith(u'*')) // Google marks the primary number "* Mobile"
        typ = typ.mid(1).trimmed();
    const QString t = typ.toLower();
    struct Ord {
        const char16_t *ord;
        Fält fält;
        const char16_t *svenska;
    };
    // clang-format off
    static const Ord kända[] = {
        {u"fax", &Post::Fax, u"fax"},           {u"mobil", &Post::Mobil, u"mobil"},
        {u"cell", &Post::Mobil, u"mobil"},      {u"iphone", &Post::Mobil, u"mobil"},
        {u"work", &Post::Telarbete, u"arbete"}, {u"business", &Post::Telarbete, u"arbete"},
        {u"arbete", &Post::Telarbete, u"arbete"}, {u"home", &Post::Telhem, u"hem"},
        {u"hem", &Post::Telhem, u"hem"},
    };
    // clang-format on
    Telefontyp r;
    for (const Ord &o : kända)
        if (t.contains(QStringView(o.ord))) {
            r.fält = fältnummer(o.fält);
            r.ord = QString::fromUtf16(o.svenska);
            return r;
        }
    if (t.isEmpty() || t == u"main" || t == u"other" || t == u"voice" || t == u"annat" || t == u"huvudnummer") {
        r.allmän = true;
        r.ord = t == u"main" || t == u"huvudnummer" ? QStringLiteral("huvudnummer")
                : t.isEmpty()                       ? QString()
                                                    : QStringLiteral("annat");
        return r;
    }
    r.ord = t == u"pager" || t == u"personsökare" ? QStringLiteral("personsökare") : typ;
    return r;
}

// Google's groups of a contact as the words of a categories line: its
// system groups by their Swedish names, "* myContacts" (every contact is
// in it) left out, and the user's own groups as they are named.
QString grupper(const QString &cell) {
    // clang-format off
    static const std::pair<const char16_t *, const char16_t *> System[] = {
        {u"mycontacts", nullptr},     {u"my contacts", nullptr}, {u"starred", u"Stjärnmärkt"},
        {u"friends", u"Vänner"},      {u"family", u"Familj"},    {u"coworkers", u"Kollegor"},
    };
    // clang-format on
    QStringList ord;
    for (QString g : cell.split(Flera.toString())) {
        g = g.trimmed();
        const bool system = g.startsWith(u'*');
        if (system)
            g = g.mid(1).trimmed();
        if (g.isEmpty())
            continue;
        for (const auto &[namn, svenska] : System)
            if (g.compare(QStringView(namn), Qt::CaseInsensitive) == 0 && (system || !svenska)) {
                if (svenska)
                    g = QString::fromUtf16(svenska);
                else
                    g.clear();
                break;
            }
        if (!g.isEmpty() && !ord.contains(g))
            ord << g;
    }
    return ord.join(QStringLiteral(", "));
}

// A birthday cell as the birthday line holds it: a date as written; a cell
// of only zeros and separators (Outlook's "0/0/00" for none) is no
// birthday; anything else is kept as it stands, so that nothing is lost.
std::optional<QString> födelsedag(const QString &v) {
    if (std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c == u'0' || !c.isLetterOrNumber(); }))
        return std::nullopt;
    return v;
}

// What each column of a header holds.
struct Kolumner {
    std::vector<int> fältIndex;          // per column: the field it fills, or -1
    std::vector<bool> helt;              // per column: a whole name
    std::vector<bool> typkolumn;         // per column: the type of a numbered telephone
    std::vector<bool> flera;             // per column: may hold several values (e-mail, telephone, web, address)
    std::vector<int> organisation;       // the columns that name an organisation
    std::map<int, Telefonpar> telefoner; // "Phone 1 - Value" and its "Phone 1 - Type"
    std::vector<Sort> sort;              // per column: how its value is read
    std::vector<int> typ;                // per column: the column of its type ("- Type", "- Label"), or -1
    std::vector<int> tjänst;             // per column: an IM's "- Service" column, or -1
    std::vector<bool> googleFält;        // per column: a numbered e-mail or web value (E-mail 2 - Value)

    int antal() const { return int(fältIndex.size()); }
    // Whether any column is one the reading knows: else the first row is no header.
    bool känd() const {
        return std::any_of(fältIndex.cbegin(), fältIndex.cend(), [](int i) { return i >= 0; }) ||
               std::find(helt.cbegin(), helt.cend(), true) != helt.cend() || !telefoner.empty();
    }
};

Kolumner kolumner(const QStringList &rubrik) {
    Kolumner k;
    const int n = int(rubrik.size());
    k.fältIndex.assign(size_t(n), -1);
    k.helt.assign(size_t(n), false);
    k.typkolumn.assign(size_t(n), false);
    k.flera.assign(size_t(n), false);
    k.sort.assign(size_t(n), Sort::Vanlig);
    k.typ.assign(size_t(n), -1);
    k.tjänst.assign(size_t(n), -1);
    k.googleFält.assign(size_t(n), false);
    static const QRegularExpression telefon(QStringLiteral("^phone (\\d+) - (value|type|label)$"));
    // Google's numbered groups: each value column and its type column.
    std::map<std::pair<QString, int>, std::pair<int, int>> grupper; // (group, number) -> (value, type)
    std::map<std::pair<QString, int>, int> tjänster;                // an IM's service column
    for (int i = 0; i < n; ++i) {
        const QString nn = normalt(rubrik[i]);
        for (const Kolumnsort &ks : Sorter)
            if (nn == QStringView(ks.namn))
                k.sort[size_t(i)] = ks.sort;
        const QRegularExpressionMatch m = numrerad().match(nn);
        if (!m.hasMatch())
            continue;
        const QString grupp = m.captured(1), del = m.captured(3);
        auto &par = grupper.try_emplace({grupp, m.captured(2).toInt()}, -1, -1).first->second;
        if (del == u"type" || del == u"label") {
            k.sort[size_t(i)] = Sort::Typ;
            par.second = i;
        } else if (del == u"service" && grupp == u"im") {
            k.sort[size_t(i)] = Sort::Typ;
            tjänster[{grupp, m.captured(2).toInt()}] = i;
        } else if (del == u"value") {
            par.first = i;
            if (grupp == u"e-mail" || grupp == u"website") {
                k.fältIndex[size_t(i)] = fältnummer(grupp == u"e-mail" ? &Post::Email : &Post::Hemsida);
                k.flera[size_t(i)] = true;
                k.googleFält[size_t(i)] = true;
            } else if (grupp == u"relation") {
                k.sort[size_t(i)] = Sort::Relation;
            } else if (grupp == u"event") {
                k.sort[size_t(i)] = Sort::Händelse;
            } else if (grupp == u"im") {
                k.sort[size_t(i)] = Sort::Chatt;
            } else if (grupp == u"custom field") {
                k.sort[size_t(i)] = Sort::EgetFält;
            }
        } else if (grupp == u"organization") {
            k.sort[size_t(i)] = del == u"name"         ? Sort::Organisation
                                : del == u"title"      ? Sort::Titel
                                : del == u"department" ? Sort::Avdelning
                                                       : Sort::Vanlig;
        }
    }
    for (const auto &[nyckel, par] : grupper)
        if (par.first >= 0) {
            k.typ[size_t(par.first)] = par.second;
            if (const auto t = tjänster.find(nyckel); t != tjänster.end())
                k.tjänst[size_t(par.first)] = t->second;
        }
    for (int i = 0; i < n; ++i) {
        if (const auto f = fältFör(rubrik[i])) {
            k.fältIndex[size_t(i)] = fältnummer(*f);
            for (Fält m : {&Post::Email, &Post::Hemsida, &Post::Telhem, &Post::Telarbete, &Post::Mobil, &Post::Fax,
                           &Post::PostAdress, &Post::Box, &Post::Postnummer, &Post::Ort, &Post::Land})
                k.flera[size_t(i)] = k.flera[size_t(i)] || *f == m;
        }
        const QString nn = normalt(rubrik[i]);
        for (const char16_t *o : Organisation)
            if (nn == QStringView(o))
                k.organisation.push_back(i);
        for (const char16_t *h : HelaNamn)
            if (nn == QStringView(h))
                k.helt[size_t(i)] = true;
        const QRegularExpressionMatch m = telefon.match(nn);
        if (m.hasMatch()) {
            Telefonpar &par = k.telefoner[m.captured(1).toInt()];
            if (m.captured(2) == u"value") {
                par.värde = i;
                k.flera[size_t(i)] = true;
            } else {
                par.typ = i;
                k.typkolumn[size_t(i)] = true;
            }
        }
    }
    return k;
}

// The text of the first part of a file, cut after its last line break that
// lies within the part, so that no letter is cut in two.
QString början(QByteArrayView data, qsizetype högst) {
    if (data.size() > högst) {
        const qsizetype radbrytning = data.first(högst).lastIndexOf('\n');
        data = data.first(radbrytning > 0 ? radbrytning + 1 : högst);
    }
    return avkoda(data);
}

} // namespace

bool harRubrik(QByteArrayView data) {
    const QString text = början(data, 64 * 1024);
    const QChar sep = separatorFör(text);
    qsizetype pos = 0;
    QStringList rubrik;
    Radinfo info;
    while (nästaRad(text, pos, sep, rubrik, text.size() + 1, info) && tomRad(rubrik)) {
    }
    return kolumner(rubrik).känd();
}

std::vector<QStringList> rader(const QString &text, QChar separator) {
    std::vector<QStringList> ut;
    qsizetype pos = 0;
    QStringList rad;
    Radinfo info;
    while (nästaRad(text, pos, separator, rad, text.size() + 1, info))
        ut.push_back(rad);
    return ut;
}

QStringList rubriker() {
    QStringList ut;
    for (const char16_t *n : Rubriker)
        ut << QString::fromUtf16(n);
    return ut;
}

Läsning läs(QByteArrayView data, const Gränser &g, std::atomic<qint64> *förlopp) {
    Läsning r;
    if (data.size() > g.maxFil) {
        r.fel = QStringLiteral("Filen är för stor (%1 MB). Vikanto7 läser kommaseparerade filer på högst %2 MB.")
                    .arg(data.size() >> 20)
                    .arg(g.maxFil >> 20);
        return r;
    }
    const QString text = avkoda(data);
    const QChar sep = separatorFör(text);
    qsizetype pos = 0;
    QStringList rubrik;
    Radinfo info;
    // The header is the first row that is not blank.
    while (nästaRad(text, pos, sep, rubrik, g.maxRad, info) && tomRad(rubrik) && info.öppetCitat < 0) {
    }
    if (info.öppetCitat >= 0) {
        r.fel = oavslutatCitat(text, info.öppetCitat);
        return r;
    }
    if (info.förLång) {
        r.fel = QStringLiteral("Rubrikraden är längre än %1 MB. Filen kunde inte läsas.").arg(g.maxRad >> 20);
        return r;
    }
    if (rubrik.size() > g.maxKolumner) {
        r.fel = QStringLiteral("Filen har fler än %1 kolumner. Den kunde inte läsas.").arg(g.maxKolumner);
        return r;
    }

    // What each column holds. A first row that names no column the reading
    // knows is no header but data, and nameless records would come of it.
    const Kolumner kol = kolumner(rubrik);
    if (!kol.känd()) {
        r.fel = SaknarRubrik;
        return r;
    }
    const int n = kol.antal();
    const std::vector<int> &fältIndex = kol.fältIndex;
    const std::vector<bool> &helt = kol.helt;
    const std::vector<bool> &typkolumn = kol.typkolumn;
    const std::map<int, Telefonpar> &telefoner = kol.telefoner;
    // Our own export: its header is our 17 column names in the register's
    // order, or the field names an earlier export wrote.
    const QStringList gamla = [] {
        QStringList ut;
        for (const char16_t *n : Namn)
            ut << QString::fromUtf16(n);
        return ut;
    }();
    const bool förr = rubrik == gamla;
    const bool egen = förr || rubrik == rubriker();

    // The progress is told in bytes of the data, in steps of about 64 KB.
    qint64 rapporterat = 0;
    auto rapportera = [&](qsizetype nu) {
        if (!förlopp || text.isEmpty())
            return;
        const qint64 bytes = qint64(double(nu) * double(data.size()) / double(text.size()));
        if (bytes - rapporterat >= (qint64(1) << 16) || nu >= text.size()) {
            förlopp->fetch_add(bytes - rapporterat, std::memory_order_relaxed);
            rapporterat = bytes;
        }
    };
    QStringList rad;
    while (nästaRad(text, pos, sep, rad, g.maxRad, info)) {
        rapportera(pos);
        // What came before a quote the file never closes is read; the rest of
        // the file, which the open quote swallowed, is not a value.
        if (info.öppetCitat >= 0) {
            r.fel = oavslutatCitat(text, info.öppetCitat);
            break;
        }
        // Only a row of nothing at all is skipped (the empty rows spreadsheets
        // leave at the end); a row of blanks, or with a quoted empty cell, is a record.
        if (!info.citerat && std::all_of(rad.cbegin(), rad.cend(), [](const QString &f) { return f.isEmpty(); }))
            continue;
        if (int(r.poster.size()) >= g.maxPoster) {
            r.fel = QStringLiteral("Filen har fler än %1 poster. De första %1 lästes.").arg(g.maxPoster);
            return r;
        }
        Post p;
        for (Fält f : FilOrdning)
            p.*f = Tomt();
        bool ersatt = false;
        QStringList extra, utanPlats;
        auto lagra = [&](const QString &v) {
            // Trimmed first, so a line break at either end leaves no mark.
            Teckenbyte::Resultat t = Teckenbyte::importvärde(Noteringar::enRad(v.trimmed()));
            ersatt = ersatt || t.ersatt;
            return t.text;
        };
        std::array<bool, AntalFält> fylld{};
        QString över; // what a long note leaves for Notering2
        auto sätt = [&](int fi, const QString &v) {
            QString text = lagra(v);
            if (FilOrdning[size_t(fi)] == &Post::Notering1 || FilOrdning[size_t(fi)] == &Post::Notering2) {
                const qsizetype d = Noteringar::delningspunkt(text);
                if (FilOrdning[size_t(fi)] == &Post::Notering1)
                    över = text.mid(d);
                else if (d < text.size())
                    utanPlats << QStringLiteral("Notering2: ") + text.mid(d);
                text = text.left(d);
            }
            // A cell of only invisible characters leaves nothing to store.
            p.*FilOrdning[size_t(fi)] = text.isEmpty() ? Tomt() : text;
            fylld[size_t(fi)] = true;
        };
        // Several values in one cell, as Google joins them ("a@x.se ::: b@x.se"):
        // the first is the cell's value, the others become lines of the notes.
        // Our own file holds each value exactly as the register has it, but
        // for the apostrophe the export put before a value a spreadsheet
        // would take for a formula.
        if (egen)
            for (QString &cell : rad)
                if (förr ? skyddadFörr(cell) : skyddad(cell))
                    cell.remove(0, 1);
        std::vector<QStringList> fler(size_t(rad.size()));
        for (int i = 0; i < n && i < rad.size() && !egen; ++i)
            if (kol.flera[size_t(i)] && rad[i].contains(Flera)) {
                QStringList delar = rad[i].split(Flera.toString());
                rad[i] = delar.takeFirst();
                fler[size_t(i)] = delar;
            }
        std::vector<bool> använd(size_t(n), false);
        // Google marks the primary e-mail address with a "*" in its type
        // ("* Work"): that one fills the field, whatever its number.
        std::vector<int> ordning;
        ordning.reserve(size_t(n));
        for (int i = 0; i < n && i < rad.size(); ++i)
            if (const int t = kol.typ[size_t(i)];
                kol.googleFält[size_t(i)] && t >= 0 && t < rad.size() && rad[t].trimmed().startsWith(u'*'))
                ordning.push_back(i);
        for (int i = 0; i < n && i < rad.size(); ++i)
            if (std::find(ordning.cbegin(), ordning.cend(), i) == ordning.cend())
                ordning.push_back(i);
        for (const int i : ordning) {
            const int fi = fältIndex[size_t(i)];
            if (fi < 0 || rad[i].trimmed().isEmpty())
                continue;
            if (!fylld[size_t(fi)]) {
                sätt(fi, rad[i]);
                använd[size_t(i)] = true;
            }
        }
        // Numbered telephones with a type column beside them ("Phone 1 - Type",
        // "Phone 1 - Value"): every number of a type the register has a field
        // for takes that field first; then the numbers without a type (or of
        // a general one, "Main", "Other") the first free of Telhem, Mobil,
        // Telarbete; whatever is left goes into the notes with its type.
        {
            struct Nummer {
                int kolumn;
                Telefontyp typ;
            };
            std::vector<Nummer> nummer;
            for (const auto &[nr, par] : telefoner) {
                if (par.värde < 0 || par.värde >= rad.size() || rad[par.värde].trimmed().isEmpty())
                    continue;
                nummer.push_back(
                    {par.värde, telefontyp(par.typ >= 0 && par.typ < rad.size() ? rad[par.typ] : QString())});
                använd[size_t(par.värde)] = true;
            }
            std::vector<bool> placerat(nummer.size(), false);
            for (size_t j = 0; j < nummer.size(); ++j)
                if (nummer[j].typ.fält >= 0 && !fylld[size_t(nummer[j].typ.fält)]) {
                    sätt(nummer[j].typ.fält, rad[nummer[j].kolumn]);
                    placerat[j] = true;
                }
            for (size_t j = 0; j < nummer.size(); ++j)
                if (!placerat[j] && nummer[j].typ.allmän)
                    for (Fält f : {&Post::Telhem, &Post::Mobil, &Post::Telarbete})
                        if (!fylld[size_t(fältnummer(f))]) {
                            sätt(fältnummer(f), rad[nummer[j].kolumn]);
                            placerat[j] = true;
                            break;
                        }
            auto telefon = [&](const QString &ord, const QString &värde) {
                const QString v = lagra(värde);
                if (!v.isEmpty())
                    extra << (ord.isEmpty() ? QStringLiteral("Telefon: ")
                                            : QStringLiteral("Telefon (%1): ").arg(lagra(ord))) +
                                 v;
            };
            for (size_t j = 0; j < nummer.size(); ++j) {
                if (!placerat[j])
                    telefon(nummer[j].typ.ord, rad[nummer[j].kolumn]);
                for (const QString &v : fler[size_t(nummer[j].kolumn)])
                    telefon(nummer[j].typ.ord, v);
                fler[size_t(nummer[j].kolumn)].clear();
            }
            // The further values of the named telephone columns.
            for (int i = 0; i < n && i < rad.size(); ++i) {
                const int fi = fältIndex[size_t(i)];
                for (const auto &[fält, ord] : TelefonOrd)
                    if (fi == fältnummer(fält)) {
                        for (const QString &v : fler[size_t(i)])
                            telefon(QString::fromUtf16(ord), v);
                        fler[size_t(i)].clear();
                    }
            }
        }
        // The further values of e-mail, web and address cells, numbered from 2.
        {
            int email = 2, webb = 2;
            std::vector<std::array<QString, 5>> adresser; // street, box, postcode, town, country
            static constexpr std::array<Fält, 5> Adressfält = {&Post::PostAdress, &Post::Box, &Post::Postnummer,
                                                               &Post::Ort, &Post::Land};
            for (int i = 0; i < n && i < rad.size(); ++i) {
                const int fi = fältIndex[size_t(i)];
                if (fi < 0)
                    continue;
                // Google's further numbered addresses ("E-mail 2 - Value") are numbered on.
                if (kol.googleFält[size_t(i)] && !använd[size_t(i)] && !rad[i].trimmed().isEmpty()) {
                    fler[size_t(i)].prepend(rad[i]);
                    använd[size_t(i)] = true;
                }
                for (const QString &värde : fler[size_t(i)]) {
                    const QString v = lagra(värde);
                    if (v.isEmpty())
                        continue;
                    if (fi == fältnummer(&Post::Email))
                        extra << QStringLiteral("E-mail %1: ").arg(email++) + v;
                    else if (fi == fältnummer(&Post::Hemsida))
                        extra << QStringLiteral("Webbadress %1: ").arg(webb++) + v;
                }
                for (size_t a = 0; a < Adressfält.size(); ++a)
                    if (fi == fältnummer(Adressfält[a]))
                        for (qsizetype k = 0; k < fler[size_t(i)].size(); ++k) {
                            if (adresser.size() <= size_t(k))
                                adresser.resize(size_t(k) + 1);
                            adresser[size_t(k)][a] = lagra(fler[size_t(i)][k]);
                        }
                if (fi == fältnummer(&Post::Email) || fi == fältnummer(&Post::Hemsida) ||
                    std::find(Adressfält.cbegin(), Adressfält.cend(), FilOrdning[size_t(fi)]) != Adressfält.cend())
                    fler[size_t(i)].clear();
            }
            for (size_t k = 0; k < adresser.size(); ++k) {
                const auto &a = adresser[k];
                QStringList delar;
                for (const QString &d : {a[0], a[1], (a[2] + u' ' + a[3]).trimmed(), a[4]})
                    if (!d.isEmpty())
                        delar << d;
                if (!delar.isEmpty())
                    extra << QStringLiteral("Adress %1: ").arg(k + 2) + delar.join(QStringLiteral(", "));
            }
        }
        // A whole name when no name column had a value; else the display name
        // is kept when it says something the name columns do not.
        const bool företag = std::any_of(kol.organisation.cbegin(), kol.organisation.cend(),
                                         [&](int i) { return i < rad.size() && !rad[i].trimmed().isEmpty(); });
        if (fylld[0] || fylld[1]) {
            for (int i = 0; i < n && i < rad.size(); ++i)
                if (helt[size_t(i)] && !rad[i].trimmed().isEmpty()) {
                    const QString visat = rad[i].simplified();
                    const QString e = ärTomt(p.Efternamn) ? QString() : p.Efternamn;
                    const QString f = ärTomt(p.Förnamn) ? QString() : p.Förnamn;
                    const QString former[] = {(f + u' ' + e).trimmed(), (e + u' ' + f).trimmed(),
                                              e.isEmpty() || f.isEmpty() ? (e + f) : e + QStringLiteral(", ") + f};
                    if (std::none_of(std::begin(former), std::end(former), [&](const QString &form) {
                            return form.simplified().compare(lagra(visat).simplified(), Qt::CaseInsensitive) == 0;
                        }))
                        extra << QStringLiteral("Visningsnamn: ") + lagra(visat);
                    break;
                }
        } else
            for (int i = 0; i < n && i < rad.size(); ++i)
                if (helt[size_t(i)] && !rad[i].trimmed().isEmpty()) {
                    const QString namn = rad[i].simplified();
                    const qsizetype blank = namn.lastIndexOf(u' ');
                    // A row for a company (an organisation and no name): the
                    // display name is the company's, kept whole as the surname.
                    if (företag) {
                        sätt(0, namn);
                    } else if (blank < 0) {
                        sätt(1, namn);
                    } else {
                        sätt(0, namn.mid(blank + 1));
                        sätt(1, namn.left(blank));
                    }
                    använd[size_t(i)] = true;
                    break;
                }
        if (!över.isEmpty()) {
            if (fylld[size_t(fältnummer(&Post::Notering2))])
                p.Notering2 = över + QStringLiteral("; ") + p.Notering2;
            else
                p.Notering2 = över;
            const qsizetype d = Noteringar::delningspunkt(p.Notering2);
            if (d < p.Notering2.size())
                utanPlats << QStringLiteral("Notering: ") + p.Notering2.mid(d);
            p.Notering2 = p.Notering2.left(d);
        }
        // Everything else with a value, under its column's name.
        for (int i = 0; i < rad.size(); ++i) {
            // A whole name only repeats the name columns, as FN does in a vCard.
            if (i < n && (använd[size_t(i)] || typkolumn[size_t(i)] || helt[size_t(i)]))
                continue;
            if (rad[i].trimmed().isEmpty())
                continue;
            const QString namn = i < n && !rubrik[i].trimmed().isEmpty() ? rubrik[i].simplified()
                                                                         : QStringLiteral("Kolumn %1").arg(i + 1);
            // A value of only what the register drops (a joiner, a control character) leaves no line.
            const QString v = lagra(rad[i]);
            if (v.isEmpty())
                continue;
            if (i >= n || kol.sort[size_t(i)] == Sort::Vanlig) {
                extra << lagra(namn) + QStringLiteral(": ") + v;
                continue;
            }
            // What the type column beside a value says, without Google's "*" for the primary one.
            auto typAv = [&](int kolumn) {
                QString t = kolumn >= 0 && kolumn < rad.size() ? lagra(rad[kolumn]) : QString();
                if (t.startsWith(u'*'))
                    t = t.mid(1).trimmed();
                return t;
            };
            const QString typ = typAv(kol.typ[size_t(i)]);
            auto medTyp = [&](const QString &ord, const QString &t) {
                return t.isEmpty() ? ord : ord + QStringLiteral(" (") + t + u')';
            };
            switch (kol.sort[size_t(i)]) {
            case Sort::Vanlig:
            case Sort::Typ:
                break;
            case Sort::Grupper:
                if (const QString g = grupper(v); !g.isEmpty())
                    extra << QStringLiteral("Kategorier: ") + g;
                break;
            case Sort::Födelsedag:
                if (const std::optional<QString> f = födelsedag(v))
                    extra << QStringLiteral("Födelsedag: ") + *f;
                break;
            case Sort::Organisation:
                extra << QStringLiteral("Organisation: ") + v;
                break;
            case Sort::Titel:
                extra << QStringLiteral("Titel: ") + v;
                break;
            case Sort::Avdelning:
                extra << QStringLiteral("Avdelning: ") + v;
                break;
            case Sort::Relation:
                extra << medTyp(QStringLiteral("Relation"), typ) + QStringLiteral(": ") + v;
                break;
            case Sort::Händelse:
                if (typ.compare(u"anniversary", Qt::CaseInsensitive) == 0)
                    extra << QStringLiteral("Årsdag: ") + v;
                else if (typ.compare(u"birthday", Qt::CaseInsensitive) == 0)
                    extra << QStringLiteral("Födelsedag: ") + v;
                else
                    extra << medTyp(QStringLiteral("Datum"), typ) + QStringLiteral(": ") + v;
                break;
            case Sort::Chatt:
                extra << medTyp(QStringLiteral("Chatt"),
                                typAv(kol.tjänst[size_t(i)]).isEmpty() ? typ : typAv(kol.tjänst[size_t(i)])) +
                             QStringLiteral(": ") + v;
                break;
            case Sort::EgetFält:
                extra << (typ.isEmpty() ? QStringLiteral("Eget fält") : typ) + QStringLiteral(": ") + v;
                break;
            }
        }
        for (const QString &e : std::as_const(extra))
            if (!Noteringar::läggTill(p, e))
                utanPlats << e;
        // A note split at what its box holds may leave a blank at either end.
        for (Fält f : FilOrdning)
            if (const QString v = (p.*f).trimmed(); v.size() != (p.*f).size())
                p.*f = v.isEmpty() ? Tomt() : v;
        r.poster.push_back(std::move(p));
        r.ersatt.push_back(ersatt);
        r.utanPlats.push_back(std::move(utanPlats));
    }
    if (info.förLång)
        r.fel = QStringLiteral("En rad efter post %1 är längre än %2 MB. Filen lästes bara fram till den raden.")
                    .arg(r.poster.size())
                    .arg(g.maxRad >> 20);
    return r;
}

namespace {

void skrivFält(QString &ut, const QString &värde) {
    if (ärTomt(värde))
        return;
    // A value a spreadsheet would run as a formula gets an apostrophe before it.
    const QString v = behöverSkydd(värde) ? u'\'' + värde : värde;
    if (v.contains(u';') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r')) {
        ut += u'"';
        for (QChar c : v) {
            if (c == u'"')
                ut += u'"';
            ut += c;
        }
        ut += u'"';
    } else {
        ut += v;
    }
}

bool allaTomma(const Post &p) {
    return std::all_of(FilOrdning.cbegin(), FilOrdning.cend(), [&p](Fält f) { return ärTomt(p.*f); });
}

} // namespace

QByteArray skriv(const std::vector<Post> &poster) {
    QString ut;
    ut.reserve(qsizetype(poster.size()) * 160 + 200);
    ut += rubriker().join(u';');
    ut += QStringLiteral("\r\n");
    for (const Post &p : poster) {
        // A record without any value is written with a quoted empty first
        // cell, so that it reads back as a record and not as an empty row.
        if (allaTomma(p))
            ut += QStringLiteral("\"\"");
        for (size_t i = 0; i < FilOrdning.size(); ++i) {
            if (i > 0)
                ut += u';';
            skrivFält(ut, p.*FilOrdning[i]);
        }
        ut += QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + ut.toUtf8();
}

} // namespace Csv
