/*
 * Fits text into a record's two notes: appends whole lines, turns line breaks into a separator and
 * finds the cut for a text too long for one note, with lengths counted in UTF-16 units.
 */
#include "kontakter/core/noteringar.h"

#include "editing/core/infotabell.h"

static_assert(Noteringar::MaxLängd == Infotabell::AnteckningMaxLängd, "the note boxes and the import agree");

namespace Noteringar {

bool läggTill(Post &post, const QString &rad) {
    // Every call starts again at Notering2, so a short line can still land there after a longer
    // one went to Notering1. A note of 990 characters takes at most 8 more, as "; " uses 2.
    for (QString *not_ : {&post.Notering2, &post.Notering1}) {
        if (ärTomt(*not_) || not_->isEmpty()) {
            if (rad.size() <= MaxLängd) {
                *not_ = rad;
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
            if (v[i] == u'\r' && i + 1 < v.size() && v[i + 1] == u'\n')
                ++i;
            // CR LF was stepped over as one break, so it gives one replacement, not two.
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
    // When the unit at index 999 opens a surrogate pair, the cut moves back to 999 and the whole
    // pair goes to the remainder.
    if (s[p - 1].isHighSurrogate())
        --p;
    return p;
}

} // namespace Noteringar
