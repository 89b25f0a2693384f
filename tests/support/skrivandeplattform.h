#pragma once

#include "platform/qtplattform.h"

#include <QStringList>

// The real desktop seam with its settings store and files, but the messages it
// would show written down instead, and no file-type registration.
class SkrivandePlattform : public QtPlattform {
public:
    QStringList texter;
    Svar meddelande(QWidget *, const QString &text, const QString &, Ikon, Knappar) override {
        texter << text;
        return Svar::Ok;
    }
    void registreraFiltyp(const QString &, const QString &, const QString &, const QString &) override {}
};
