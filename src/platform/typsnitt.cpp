#include "platform/typsnitt.h"

#include <QStringList>

#ifdef VIKANTO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

QFont Dialogtypsnitt() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    return f;
}

QFont Fastbreddstypsnitt() {
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    return f;
}

Typsnittsinläsning::Typsnittsinläsning() {
#ifdef VIKANTO_FONTCONFIG
    // FcInit is safe to call from any thread, and when Qt calls it too before
    // this one is done, both get the same configuration.
    m_tråd = std::thread([] { FcInit(); });
#endif
}

Typsnittsinläsning::~Typsnittsinläsning() { vänta(); }

void Typsnittsinläsning::vänta() {
    if (m_tråd.joinable())
        m_tråd.join();
}
