#pragma once

#include <QTranslator>

class QFontDialog;

// Swedish for the texts of Qt's own dialogs and menus that the system's Qt
// catalogue lacks (it was made for an older Qt): the file, colour and font
// dialogs, the standard buttons and the text boxes' context menus. Installed
// after that catalogue, so these win where both have a text.
class SvenskaQtTexter : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs Qt's own Swedish catalogue from the system and, after it, the
// texts above, for the whole application. Call once, after the application
// object is made.
void InstalleraSvenska();

// A font's style name as the font file gives it ("Bold Italic"), in Swedish
// ("Fet kursiv"); a name of other words stays as it is.
QString SvenskStil(const QString &stil);

// The font dialog's style list and the box above it show the styles in
// Swedish; the dialog goes on choosing by the font's own names.
void SvenskaTypsnittsstilar(QFontDialog &dialog);
