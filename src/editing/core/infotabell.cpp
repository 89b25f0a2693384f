/*
 * Copies a record's texts to and from the dialog's boxes, both ways in the order of Rutor, and
 * checks text for characters the register cannot store.
 */
#include "editing/core/infotabell.h"

#include "register/cp1252.h"

namespace Infotabell {

QStringList rutorFrånPost(const Post &post) {
    QStringList ut;
    ut.reserve(Antal);
    for (const Ruta &r : Rutor)
        ut << post.*r.fält;
    return ut;
}

// Texts beyond the last box are ignored.
Post postFrånRutor(const QStringList &texter) {
    Post p;
    for (int i = 0; i < Antal; ++i)
        p.*Rutor[size_t(i)].fält = i < texter.size() ? texter[i] : QString();
    return p;
}

QStringList fyllTomma(QStringList texter) {
    for (QString &t : texter)
        if (t.isEmpty())
            t = Tomt();
    return texter;
}

} // namespace Infotabell

// For "ab\nc" the result is 2; an empty text gives -1.
qsizetype förstaOlagrbara(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || !Cp1252::kanKodas(c))
            return i;
    }
    return -1;
}
