/*
 * Each Show method passes the stored properties to the platform as starting values, writes back
 * only a confirmed choice, and ends in avsluta, which records the error code.
 */
#include "platform/dialog.h"

#include <QFileInfo>

Plattform::Utfall Dialog::avsluta(Plattform::Utfall u) {
    // Set on each outcome, so a later choice clears the 32755 of an earlier Cancel; Fel also gives
    // 0.
    m_felkod = (u == Plattform::Utfall::Avbrutet && m_avbrottGerFel) ? AvbrytFelkod : 0;
    return u;
}

Plattform::Utfall Dialog::fil(Plattform::Filtyp typ) {
    Plattform::FilFråga f;
    f.typ = typ;
    f.titel = DialogTitle;
    f.filter = Filter;
    f.startfilter = Filterval;
    f.startnamn = FileName;
    // Flag 2 counts only when saving: Flags 3 asks before replacing, Flags 1 does not.
    f.frågaFöreErsätt = typ == Plattform::Filtyp::Spara && (Flags & FlaggaFrågaFöreErsätt);
    const auto val = m_plattform.filDialog(m_ägare, f);
    if (val.valt()) {
        FileName = val.värde;
        FileTitle = QFileInfo(val.värde).fileName();
    }
    return avsluta(val.utfall);
}

Plattform::Utfall Dialog::ShowOpen() { return fil(Plattform::Filtyp::Öppna); }
Plattform::Utfall Dialog::ShowSave() { return fil(Plattform::Filtyp::Spara); }

Plattform::Utfall Dialog::ShowColor() {
    const auto val = m_plattform.färgDialog(m_ägare, Color);
    if (val.valt())
        Color = val.värde;
    return avsluta(val.utfall);
}

Plattform::Utfall Dialog::ShowFont() {
    const auto val = m_plattform.typsnittDialog(m_ägare, Font);
    if (val.valt())
        Font = val.värde;
    return avsluta(val.utfall);
}
