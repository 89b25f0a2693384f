#pragma once

#include "dela/core/delning.h"
#include "register/post.h"

#include <QByteArrayView>
#include <QDialog>
#include <QImage>
#include <optional>
#include <vector>

class Listval;
class Plattform;
class QLabel;
class QPushButton;
struct Variabler;

// A QR code drawn by libqrencode, error correction M, in byte mode: its
// modules, row by row, true for dark.
struct Qrmatris {
    int sida = 0; // modules per side, without the quiet zone
    int version = 0;
    std::vector<bool> mörk;
    bool mörkAt(int x, int y) const { return mörk[size_t(y) * size_t(sida) + size_t(x)]; }
};

namespace Qr {
// The largest code a phone still reads from a screen (117 modules a side);
// a card that needs a larger one is made smaller instead.
inline constexpr int MaxVersion = 25;
// The quiet zone around the code, in modules, as the standard asks.
inline constexpr int Marginal = 4;
// The code of these bytes, or nothing when they need more than MaxVersion.
std::optional<Qrmatris> koda(QByteArrayView data);
// The code as a picture: modul pixels a module, the quiet zone white.
QImage bild(const Qrmatris &m, int modul);
} // namespace Qr

// "QR-kod": the record's card as a QR code, large and with its quiet zone,
// the name under it, what was left out, "Spara som bild..." and "Stäng".
class QrKod : public QDialog {
public:
    QrKod(Plattform &plattform, const Post &post, const QString &uid, QWidget *ägare);

    Delning::Qrkort kort;
    std::optional<Qrmatris> matris;

    QWidget *Kod = nullptr; // the code, drawn as large as the window lets it
    QLabel *Namn = nullptr;
    QLabel *Utelämnat = nullptr;
    QPushButton *SparaBild = nullptr;
    QPushButton *Stäng = nullptr;

    void SparaBild_Click();

private:
    Plattform &m_plattform;
    QString m_namn;
    QString m_bildnamn;
};

// "Visa QR-kod...": the window for the selected record, or "Du måste markera
// en post först".
void VisaQrKod(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare);
