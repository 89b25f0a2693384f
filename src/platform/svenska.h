#pragma once

#include <QTranslator>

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
