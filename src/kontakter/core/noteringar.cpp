/*
 * Packs extra text into a record's two note fields and takes it apart again. läggTill joins lines
 * with the separator that rader splits on, and etikettrad cuts one such line at its first ": ".
 * enRad and delningspunkt work on text with line breaks or beyond MaxLängd, and läsDatum parses a
 * date value. No state is shared, and only läggTill changes its argument.
 */
#include "kontakter/core/noteringar.h"

#include "editing/core/infotabell.h"

#include <algorithm>

static_assert(Noteringar::MaxLängd == Infotabell::AnteckningMaxLängd, "the note boxes and the import agree");

namespace Noteringar {

bool läggTill(Post &post, const QString &rad) {
    for (QString *not_ : {&post.Notering2, &post.Notering1}) {
        if (ärTomt(*not_) || not_->isEmpty()) {
            if (rad.size() <= MaxLängd) {
                *not_ = rad;
                // The 2 counts the separator: with 990 characters in Notering2, a line of 8 still
                // fits, while one of 9 is tried in Notering1.
                return true;
            }
        } else if (not_->size() + 2 + rad.size() <= MaxLängd) {
            *not_ += QStringLiteral("; ") + rad;
            return true;
        }
    }
    return false;
}

QString enRad(const QString &v, QStringView ersättning) {
    if (!v.contains(u'\n') && !v.contains(u'\r'))
        return v;
    QString ut;
    ut.reserve(v.size() + 8);
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\r' || v[i] == u'\n') {
            // CR LF is consumed as a pair, so it gives one replacement, not two.
            if (v[i] == u'\r' && i + 1 < v.size() && v[i + 1] == u'\n')
                ++i;
            ut += ersättning;
        } else {
            ut += v[i];
        }
    }
    return ut;
}

qsizetype delningspunkt(const QString &s) {
    if (s.size() <= MaxLängd)
        return s.size();
    qsizetype p = MaxLängd;
    // A high surrogate at index 999 moves the split from 1000 to 999, keeping the pair together in
    // the next piece.
    if (s[p - 1].isHighSurrogate())
        --p;
    return p;
}

QStringList rader(const QString &notering) {
    // Splitting an empty string would give a list of one empty line.
    if (notering.isEmpty())
        return {};
    return notering.split(QStringLiteral("; "));
}

std::optional<Etikettrad> etikettrad(const QString &rad) {
    const qsizetype kolon = rad.indexOf(QStringLiteral(": "));
    if (kolon <= 0 || kolon + 2 >= rad.size())
        return std::nullopt;
    return Etikettrad{rad.left(kolon), rad.mid(kolon + 2)};
}

std::optional<Datum> läsDatum(QStringView v) {
    v = v.trimmed();
    if (const qsizetype t = v.indexOf(u'T'); t >= 0)
        v = v.left(t);
    bool årKänt = true;
    if (v.startsWith(u"--")) {
        årKänt = false;
        v = v.mid(2);
    }
    QString s = v.toString();
    s.remove(u'-');
    // The length of v still includes dashes, which allows two with a year (1985-01-12 is 10) and
    // one without (01-12 is 5).
    if (s.isEmpty() || !std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ||
        s.size() != (årKänt ? 8 : 4) || v.size() > (årKänt ? 10 : 5))
        return std::nullopt;
    // A leap year stands in for an unknown year, so 29 February is a date.
    const int år = årKänt ? s.left(4).toInt() : 2000;
    const QString md = årKänt ? s.mid(4) : s;
    const QDate d(år, md.left(2).toInt(), md.mid(2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return Datum{d, årKänt};
}

} // namespace Noteringar
