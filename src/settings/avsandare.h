#pragma once

#include <QString>

class Plattform;

// The sender printed on envelopes and serial letters. Typed the first time,
// then kept in the settings store (section "Avsändare") for the next job.
struct Avsändare {
    QString Förnamn, Efternamn, Adress, Ort, Postnr;
    bool operator==(const Avsändare &) const = default;
};

Avsändare läsAvsändare(Plattform &plattform);
// False, with the reason in fel, when the store could not be written.
bool sparaAvsändare(Plattform &plattform, const Avsändare &avsändare, QString *fel);
