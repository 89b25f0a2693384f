#include "letters/core/brevtext.h"

#include "register/cp1252.h"

#include <QStringList>

QString Brevmalltext(const Brevfält &f, const QString &datum) {
    const QString blank = QStringLiteral(" ");
    QStringList rader;
    rader << f.FörnamnMot + blank + f.EfternamnMot                        // 1
          << f.AdressMot                                                  // 2
          << f.PostnrMot + blank + f.OrtMot                               // 3
          << QString()                                                    // 4
          << QString(15, QLatin1Char(' ')) + f.OrtAv + blank + datum      // 5
          << QString() << QString()                                       // 6, 7
          << QStringLiteral("Hej ") + f.FörnamnMot + QStringLiteral("!"); // 8
    for (int i = 9; i <= 16; ++i)
        rader << QString();
    rader << QStringLiteral("Med vänlig hälsning") // 17
          << QString() << QString()                // 18, 19
          << f.FörnamnAv + blank + f.EfternamnAv   // 20
          << f.AdressAv                            // 21
          << f.PostnrAv + blank + f.OrtAv;         // 22

    QString ut;
    for (const QString &rad : rader)
        ut += rad + QStringLiteral("\r\n");
    return ut;
}

std::optional<QByteArray> Brevmallbytes(const Brevfält &fält, const QString &datum) {
    return Cp1252::koda(Brevmalltext(fält, datum));
}

bool ärKommandofil(const QString &program) {
    return program.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive) ||
           program.endsWith(QStringLiteral(".cmd"), Qt::CaseInsensitive);
}
