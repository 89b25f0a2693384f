#pragma once

#include "synk/dav.h"

#include <QString>

namespace Synk {

// The menu item where the binding is set, as the menu bar names it, quoted:
// every message that sends the user to the settings names it so.
extern const QString Inställningarna;

// A step of the sync that failed, with what the user reads: what failed and what to do.
struct SynkFel {
    QString text;
    int status = 0;
    Nätfel nätfel = Nätfel::Inget;
};

// The Swedish message for an answer that was not a success. vad names the step
// ("hämta adressböckerna", "skicka kontakten Andersson Anna").
SynkFel felFrånSvar(const HttpSvar &svar, const QString &vad);

// For an answer that came but could not be read.
SynkFel felOläsbart(const QString &vad);

} // namespace Synk
