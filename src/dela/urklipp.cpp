#include "dela/urklipp.h"

#include "dela/core/delning.h"
#include "dela/delatexter.h"
#include "grund/atomiskfil.h"
#include "grund/logg.h"
#include "import/importera.h"
#include "kontakter/core/vcard.h"
#include "kontakter/exportera.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/variabler.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace Urklipp {

namespace {

struct Utdata {
    std::vector<Post> poster;
    QByteArray vcard;
    QString text;
};

Utdata utdata(const Variabler &v, const std::vector<int> &platser) {
    // The export's cards: a record paired with a sync card, or imported from
    // a card, keeps that UID; any other gets the one the export derives.
    const QHash<PostId, QString> kända = v.kändaUid();
    Export::Kontakter k = Export::kontakterFör(v.PostLista, platser, [&kända](PostId id) { return kända.value(id); });
    Utdata ut;
    ut.vcard = Export::data(k.poster, Export::Format::Vcard, k.uid);
    ut.text = Delning::textrader(k.poster);
    ut.poster = std::move(k.poster);
    return ut;
}

void sätt(QMimeData *m, const Utdata &u) {
    m->setData(VcardTyp, u.vcard);
    m->setData(VcardTypÄldre, u.vcard);
    m->setText(u.text);
}

bool ärKontaktfil(const QUrl &url) {
    if (!url.isLocalFile())
        return false;
    const QString ändelse = QFileInfo(url.toLocalFile()).suffix().toLower();
    return ändelse == u"vcf" || ändelse == u"vcard" || ändelse == u"csv";
}

QByteArray vcardData(const QMimeData *data) {
    for (const QString &typ : {VcardTyp, VcardTypÄldre, VcardTypKatalog})
        if (data->hasFormat(typ))
            return data->data(typ);
    // A mail or chat program may offer a card only as plain text.
    if (data->hasText()) {
        const QByteArray text = data->text().toUtf8();
        if (Vcard::ärVcard(text))
            return text;
    }
    return {};
}

} // namespace

QMimeData *data(const Variabler &v, const std::vector<int> &platser) {
    auto *m = new QMimeData;
    sätt(m, utdata(v, platser));
    return m;
}

QString dragmapp() {
    // Removed with everything in it when the program ends.
    static const std::unique_ptr<QTemporaryDir> mapp = [] {
        auto d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vikanto7-XXXXXX"));
        if (d->isValid())
            QFile::setPermissions(d->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return d;
    }();
    return mapp->isValid() ? mapp->path() : QString();
}

QMimeData *dragdata(const Variabler &v, const std::vector<int> &platser, QString *fel) {
    const Utdata u = utdata(v, platser);
    const QString mapp = dragmapp();
    if (mapp.isEmpty()) {
        if (fel)
            *fel = QStringLiteral("Den tillfälliga mappen kunde inte skapas.");
        return nullptr;
    }
    // Each drag a folder of its own, so the file keeps its name even when an
    // earlier drag's file of the same name is still being read.
    static int nummer = 0;
    const QString egen = mapp + u'/' + QString::number(++nummer);
    QString orsak;
    const QString fil = egen + u'/' + Delning::filnamn(u.poster);
    if (!skapaPrivatMapp(egen, &orsak) || !sparaAtomiskt(fil, u.vcard, &orsak)) {
        qCWarning(loggImport).noquote() << "could not write the dragged contacts to" << fil << ":" << orsak;
        if (fel)
            *fel = orsak;
        return nullptr;
    }
    auto *m = new QMimeData;
    sätt(m, u);
    m->setUrls({QUrl::fromLocalFile(fil)});
    // setUrls replaces the text with the URLs; the plain text stays the contacts.
    m->setText(u.text);
    return m;
}

bool harKontakter(const QMimeData *data) {
    if (!data)
        return false;
    if (!vcardData(data).isEmpty())
        return true;
    for (const QUrl &url : data->urls())
        if (ärKontaktfil(url))
            return true;
    return false;
}

int importera(Plattform &plattform, Variabler &v, QWidget *ägare, const QMimeData *data) {
    std::vector<Kontaktläsning> läsningar;
    if (data) {
        // Files are read as files (a CSV file is known by its name); else the card data.
        for (const QUrl &url : data->urls())
            if (ärKontaktfil(url))
                läsningar.push_back(LäsKontaktfil(ägare, url.toLocalFile()));
        if (läsningar.empty())
            if (const QByteArray kort = vcardData(data); !kort.isEmpty())
                läsningar.push_back(LäsKontakttext(kort));
    }
    if (läsningar.empty()) {
        plattform.meddelande(ägare, Delatexter::IngetAttKlistraIn, Texter::Programtitel, Plattform::Ikon::Information,
                             Plattform::Knappar::Ok);
        return 0;
    }
    return ImporteraLästa(plattform, v, ägare, std::move(läsningar));
}

} // namespace Urklipp

QString Delatexter::Kopierade(int antal) {
    return antal == 1 ? Kopierade1 : QStringLiteral("%1 kontakter har kopierats.").arg(antal);
}

QString Delatexter::Tillagda(int antal) {
    return antal == 1 ? QStringLiteral("1 kontakt har lagts till.")
                      : QStringLiteral("%1 kontakter har lagts till.").arg(antal);
}

std::optional<QString> KopieraSomVcard(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    const std::vector<int> platser = lista.markeradePlatser();
    if (platser.empty() || v.AntalPoster() == 0) {
        plattform.meddelande(ägare, Texter::MarkeraFörst, Texter::Programtitel, Plattform::Ikon::Information,
                             Plattform::Knappar::Ok);
        return std::nullopt;
    }
    QGuiApplication::clipboard()->setMimeData(Urklipp::data(v, platser));
    return Delatexter::Kopierade(int(platser.size()));
}

std::optional<QString> KlistraInKontakter(Plattform &plattform, Variabler &v, QWidget *ägare) {
    const int tillagda = Urklipp::importera(plattform, v, ägare, QGuiApplication::clipboard()->mimeData());
    if (tillagda == 0)
        return std::nullopt;
    return Delatexter::Tillagda(tillagda);
}
