#pragma once

// The real print queue that scripts/ci-printer.sh sets up: a cups-pdf queue
// of its own whose PDFs carry the job number in their names, so a test reads
// back exactly the job it sent.
#include "pdfstod.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace Cupsko {

inline const QString Kö = QStringLiteral("Vikanto-PDF");
inline const QString Instans = QStringLiteral("vikanto");

inline bool finns() {
    return Pdf::kör(QStringLiteral("lpstat"), {QStringLiteral("-v"), Kö})
        .contains(QStringLiteral("cups-pdf:/") + Instans);
}

// The job numbers the queue knows of, finished or not.
inline QSet<QString> jobb() {
    QSet<QString> ut;
    const QRegularExpression rad(QStringLiteral("^") + QRegularExpression::escape(Kö) + QStringLiteral("-(\\d+)\\s"),
                                 QRegularExpression::MultilineOption);
    for (auto m = rad.globalMatch(Pdf::kör(QStringLiteral("lpstat"),
                                           {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), Kö}));
         m.hasNext();)
        ut.insert(m.next().captured(1));
    return ut;
}

// The folder the queue's cups-pdf instance writes this user's jobs to.
inline QString utmapp() {
    const passwd *pw = getpwuid(getuid());
    const QString hem = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    const QString användare = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    QString out;
    QFile konf(QStringLiteral("/etc/cups/cups-pdf-") + Instans + QStringLiteral(".conf"));
    if (konf.open(QIODevice::ReadOnly))
        for (const QByteArray &rad : konf.readAll().split('\n')) {
            const QList<QByteArray> delar = rad.simplified().split(' ');
            if (delar.size() == 2 && delar[0] == "Out")
                out = QString::fromLocal8Bit(delar[1]);
        }
    return out.replace(QStringLiteral("${HOME}"), hem).replace(QStringLiteral("${USER}"), användare);
}

// The PDF of the one job sent since före, once the queue has finished it;
// empty when none came.
inline QString nyttJobb(const QSet<QString> &före) {
    QString nummer;
    for (int i = 0; i < 100 && nummer.isEmpty(); ++i) {
        const QSet<QString> nya = jobb() - före;
        if (nya.size() == 1)
            nummer = *nya.begin();
        else
            QTest::qWait(100);
    }
    if (nummer.isEmpty())
        return {};
    const QRegularExpression namn(QStringLiteral("^(job_%1-.*|.*-job_%1)\\.pdf$").arg(nummer));
    const QString mapp = utmapp();
    for (int i = 0; i < 600; ++i) {
        const QStringList filer = QDir(mapp).entryList(QDir::Files).filter(namn);
        const bool klart = Pdf::kör(QStringLiteral("lpstat"),
                                    {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), Kö})
                               .contains(Kö + QLatin1Char('-') + nummer + QLatin1Char(' '));
        if (filer.size() == 1 && klart)
            return QDir(mapp).filePath(filer.constFirst());
        QTest::qWait(100);
    }
    return {};
}

} // namespace Cupsko
