#include "fodelsedagar/core/fodelsedagar.h"

#include "kontakter/core/personnummer.h"
#include "kontakter/core/vcard.h"
#include "register/visning.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>

namespace Fodelsedag {

namespace {

bool harVärde(const QString &v) { return !ärTomt(v) && !v.trimmed().isEmpty(); }

// "Födelsedag: ..." among the "; "-separated lines of a note.
std::optional<Datum> frånNotering(const QString &notering) {
    static const QString etikett = QStringLiteral("Födelsedag: ");
    for (qsizetype från = 0; (från = notering.indexOf(etikett, från)) >= 0; från += etikett.size()) {
        // Only at the start of a line of the note.
        if (från > 0 && !QStringView(notering).left(från).endsWith(u"; "))
            continue;
        const qsizetype början = från + etikett.size();
        qsizetype slut = notering.indexOf(QStringLiteral("; "), början);
        if (slut < 0)
            slut = notering.size();
        if (auto f = Noteringar::läsDatum(QStringView(notering).mid(början, slut - början)))
            return f;
    }
    return std::nullopt;
}

const char16_t *const Månader[12] = {u"jan", u"feb", u"mar", u"apr", u"maj", u"jun",
                                     u"jul", u"aug", u"sep", u"okt", u"nov", u"dec"};

QString radtext(const Rad &r, const QString &namn) {
    QString text = QString::number(r.dag.day()) + u' ' + QString::fromUtf16(Månader[r.dag.month() - 1]) +
                   QStringLiteral("  ") + namn;
    if (r.fyller)
        text += QStringLiteral("  fyller %1").arg(*r.fyller);
    if (r.iDag())
        text += r.fyller ? QStringLiteral(" i dag") : QStringLiteral("  i dag");
    return text;
}

// ---- iCalendar

// Names are escaped as vCard escapes them. A calendar's text holds no
// control characters (RFC 5545): a tab or a line break in a name becomes a
// blank, any other control character is left out.
QString fly(const QString &v) {
    QString ren;
    ren.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c.category() != QChar::Other_Control)
            ren += c;
        else if (c == u'\t' || c == u'\n' || (c == u'\r' && !(i + 1 < v.size() && v[i + 1] == u'\n')))
            ren += u' ';
    }
    return Vcard::fly(ren);
}

QString datum(QDate d) { return d.toString(QStringLiteral("yyyyMMdd")); }

QString fulltNamn(const Post &p) {
    QStringList delar;
    for (const QString *v : {&p.Förnamn, &p.Efternamn})
        if (harVärde(*v))
            delar << v->simplified();
    return delar.isEmpty() ? QStringLiteral("utan namn") : delar.join(u' ');
}

} // namespace

std::optional<Datum> födelsedag(const Post &post, QDate idag) {
    const Personnummer::Tolkning pnr = Personnummer::tolka(post.Personnummer, idag);
    if (pnr.giltigt())
        return Datum{pnr.födelsedag, true};
    for (const QString *n : {&post.Notering2, &post.Notering1})
        if (auto f = frånNotering(*n))
            return f;
    return std::nullopt;
}

QDate iÅr(const Datum &f, int år) {
    const QDate d(år, f.datum.month(), f.datum.day());
    return d.isValid() ? d : QDate(år, 2, 28);
}

QString namn(const Post &post) {
    QStringList delar;
    for (const QString *v : {&post.Efternamn, &post.Förnamn})
        if (harVärde(*v))
            delar << Visning::kopia(*v, 200);
    return delar.isEmpty() ? QStringLiteral("(utan namn)") : delar.join(u' ');
}

std::vector<Rad> kommande(const std::vector<Postplats> &poster, QDate idag, int dagar) {
    std::vector<Rad> ut;
    for (const Postplats &pp : poster) {
        const auto f = födelsedag(pp.post, idag);
        if (!f)
            continue;
        QDate dag = iÅr(*f, idag.year());
        // The day of birth itself is no birthday yet.
        if (dag < idag || (f->årKänt && dag.year() == f->datum.year()))
            dag = iÅr(*f, idag.year() + 1);
        const int kvar = int(idag.daysTo(dag));
        if (kvar >= dagar)
            continue;
        Rad r;
        r.plats = pp.plats;
        r.dag = dag;
        r.dagarKvar = kvar;
        if (f->årKänt)
            r.fyller = dag.year() - f->datum.year();
        r.text = radtext(r, namn(pp.post));
        ut.push_back(std::move(r));
    }
    std::stable_sort(ut.begin(), ut.end(), [](const Rad &a, const Rad &b) { return a.dagarKvar < b.dagarKvar; });
    return ut;
}

int antalMedFödelsedag(const std::vector<Post> &poster, QDate idag) {
    return int(
        std::count_if(poster.begin(), poster.end(), [idag](const Post &p) { return födelsedag(p, idag).has_value(); }));
}

QByteArray kalender(const std::vector<Post> &poster, const QDateTime &nu, QDate idag) {
    QByteArray ut;
    Vcard::skrivRad(ut, "BEGIN", QStringLiteral("VCALENDAR"));
    Vcard::skrivRad(ut, "VERSION", QStringLiteral("2.0"));
    Vcard::skrivRad(ut, "PRODID", QStringLiteral("-//Vikanto7//Födelsedagar//SV"));
    Vcard::skrivRad(ut, "CALSCALE", QStringLiteral("GREGORIAN"));
    Vcard::skrivRad(ut, "X-WR-CALNAME", QStringLiteral("Födelsedagar"));
    const QString stämpel = nu.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QHash<QByteArray, int> sedda;
    for (const Post &p : poster) {
        const auto f = födelsedag(p, idag);
        if (!f)
            continue;
        // Without the year, the series starts this year (on 29 February in the
        // last leap year, so the first day of the series is the birthday itself).
        QDate start = f->datum;
        if (!f->årKänt) {
            int år = idag.year();
            while (!QDate(år, start.month(), start.day()).isValid())
                --år;
            start = QDate(år, start.month(), start.day());
        }
        // The same person exported again keeps the same UID, so a calendar
        // updates the event instead of adding a second; the identity number
        // itself is not part of it.
        const QString nyckel = p.Efternamn + u'\n' + p.Förnamn + u'\n' + f->datum.toString(Qt::ISODate);
        QByteArray uid = QCryptographicHash::hash(nyckel.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
        if (const int n = sedda[uid]++; n > 0)
            uid += '-' + QByteArray::number(n);
        const bool sistaFebruari = f->datum.month() == 2 && f->datum.day() == 29;

        Vcard::skrivRad(ut, "BEGIN", QStringLiteral("VEVENT"));
        Vcard::skrivRad(ut, "UID", QString::fromLatin1(uid) + QStringLiteral("@vikanto7"));
        Vcard::skrivRad(ut, "DTSTAMP", stämpel);
        Vcard::skrivRad(ut, "DTSTART;VALUE=DATE", datum(start));
        Vcard::skrivRad(ut, "DTEND;VALUE=DATE", datum(start.addDays(1)));
        // A plain yearly rule would skip the years without 29 February; the
        // last day of February is the 29th in a leap year and the 28th otherwise.
        Vcard::skrivRad(ut, "RRULE",
                        sistaFebruari ? QStringLiteral("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1")
                                      : QStringLiteral("FREQ=YEARLY"));
        Vcard::skrivRad(ut, "SUMMARY", fly(QStringLiteral("Födelsedag: ") + fulltNamn(p)));
        if (f->årKänt)
            Vcard::skrivRad(ut, "DESCRIPTION", fly(QStringLiteral("Född ") + f->datum.toString(Qt::ISODate)));
        Vcard::skrivRad(ut, "TRANSP", QStringLiteral("TRANSPARENT"));
        Vcard::skrivRad(ut, "END", QStringLiteral("VEVENT"));
    }
    Vcard::skrivRad(ut, "END", QStringLiteral("VCALENDAR"));
    return ut;
}

} // namespace Fodelsedag
