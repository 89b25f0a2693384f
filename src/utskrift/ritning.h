#pragma once

#include "letters/core/brevtext.h"
#include "register/post.h"
#include "utskrift/core/utskriftslayout.h"

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The painting of the four print jobs onto a printer or a PDF writer. The
// layout comes from utskrift/core; here the text is measured in the device's
// font and drawn. Every job treats the device as the whole paper: its origin
// is the paper's top-left corner and it sets no margins of its own.
namespace Ritning {

// Told how far a long job has come (records done, of all); false stops it.
using Framsteg = std::function<bool(int gjort, int totalt)>;

// The paper of a job, with no margins (each job keeps its own).
QPageLayout helsida(const QPageSize &storlek, QPageLayout::Orientation riktning = QPageLayout::Portrait);

struct Lista {
    std::vector<Utskriftslayout::Kolumn> kolumner;
    QString rubrik; // the register's name
    QString datum;
    QFont typsnitt;
};
void ritaLista(QPagedPaintDevice &enhet, QPainter &målare, const Lista &jobb, const std::vector<Post> &poster,
               const Framsteg &framsteg = {});

struct Etiketter {
    Utskriftslayout::Etikettark ark;
    int start = 1;
    QFont typsnitt;
};
void ritaEtiketter(QPagedPaintDevice &enhet, QPainter &målare, const Etiketter &jobb, const std::vector<Post> &poster,
                   const Framsteg &framsteg = {});

struct Kuvert {
    Utskriftslayout::Kuvertformat format;
    QStringList avsändare;
    QFont typsnitt;
};
void ritaKuvert(QPagedPaintDevice &enhet, QPainter &målare, const Kuvert &jobb, const std::vector<Post> &poster,
                const Framsteg &framsteg = {});

struct Brev {
    Brevfält avsändare; // the sender's five boxes
    QString brödtext;
    QString datum;
    QFont typsnitt;
};
void ritaBrev(QPagedPaintDevice &enhet, QPainter &målare, const Brev &jobb, const std::vector<Post> &poster,
              const Framsteg &framsteg = {});

} // namespace Ritning
