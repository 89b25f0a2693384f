#include "kontakter/core/personnummer.h"

namespace Personnummer {

namespace {

bool siffra(QChar c) { return c >= u'0' && c <= u'9'; }

int tal(QStringView s) {
    int v = 0;
    for (QChar c : s)
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

// What the writing holds once its blanks at either end are gone: the digits
// and the one sign between the date and the last four digits.
struct Form {
    QString siffror; // 10 or 12 digits
    QChar tecken;    // '-', '+', or null for none
};

bool läsForm(QStringView text, Form &ut) {
    const QStringView t = text.trimmed();
    // The sign, if any, stands four characters from the end.
    const qsizetype n = t.size();
    if (n == 10 || n == 12) {
        for (QChar c : t)
            if (!siffra(c))
                return false;
        ut.siffror = t.toString();
        ut.tecken = QChar();
        return true;
    }
    if (n != 11 && n != 13)
        return false;
    const QChar tecken = t[n - 5];
    // A blank or an en dash (as a word processor turns "-" into) is a dash.
    const bool streck = tecken == u'-' || tecken == u' ' || tecken == u'\u2013';
    if (!streck && tecken != u'+')
        return false;
    QString siffror;
    siffror.reserve(n - 1);
    for (qsizetype i = 0; i < n; ++i) {
        if (i == n - 5)
            continue;
        if (!siffra(t[i]))
            return false;
        siffror += t[i];
    }
    ut.siffror = siffror;
    ut.tecken = streck ? QChar(u'-') : tecken;
    return true;
}

} // namespace

int kontrollsiffra(QStringView nio) {
    if (nio.size() != 9)
        return -1;
    int summa = 0;
    for (qsizetype i = 0; i < 9; ++i) {
        if (!siffra(nio[i]))
            return -1;
        int d = nio[i].unicode() - u'0';
        // Every other digit from the first is doubled; a two-digit product
        // counts as the sum of its digits.
        if (i % 2 == 0) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        summa += d;
    }
    return (10 - summa % 10) % 10;
}

Tolkning tolka(QStringView text, QDate idag) {
    Tolkning ut;
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t == u"-")
        return ut;
    Form form;
    if (!läsForm(t, form)) {
        ut.status = Status::FelForm;
        return ut;
    }
    const bool medSekel = form.siffror.size() == 12;
    const QStringView s(form.siffror);
    const QStringView tio = medSekel ? s.mid(2) : s;
    ut.tioSiffror = tio.toString();

    const int månad = tal(tio.mid(2, 2));
    int dag = tal(tio.mid(4, 2));
    const bool samordning = dag > 60;
    if (samordning)
        dag -= 60;
    int år;
    if (medSekel) {
        år = tal(s.left(4));
    } else {
        // The latest year ending in these two digits whose birthday has come by today.
        const int yy = tal(tio.left(2));
        år = idag.year() - ((idag.year() - yy) % 100 + 100) % 100;
        if (år == idag.year() && (månad > idag.month() || (månad == idag.month() && dag > idag.day())))
            år -= 100;
        if (form.tecken == u'+')
            år -= 100;
    }
    const QDate datum(år, månad, dag);
    // A birthday after today is as impossible as 30 February.
    if (!datum.isValid() || dag < 1 || månad < 1 || datum > idag) {
        ut.status = Status::FelDatum;
        return ut;
    }
    ut.födelsedag = datum;
    ut.samordning = samordning;
    ut.status = kontrollsiffra(tio.left(9)) == tio[9].unicode() - u'0' ? Status::Giltigt : Status::FelKontrollsiffra;
    return ut;
}

QString anmärkning(Status status) {
    switch (status) {
    case Status::FelForm:
        return QStringLiteral("Skrivs ÅÅMMDD-NNNN");
    case Status::FelDatum:
        return QStringLiteral("Datumet finns inte");
    case Status::FelKontrollsiffra:
        return QStringLiteral("Kontrollsiffran stämmer inte");
    case Status::Giltigt:
    case Status::Tomt:
        break;
    }
    return {};
}

} // namespace Personnummer
