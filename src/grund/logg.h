#pragma once

#include <QLoggingCategory>

// One logging category per layer. Warnings are on by default and the rest off;
// a user turns more on for a bug report with QT_LOGGING_RULES, as in every Qt
// program ("vikanto.sync.debug=true", or "vikanto.*.debug=true" for all).
// Nothing logged ever holds a password, an Authorization header or a card's
// or record's content.
Q_DECLARE_LOGGING_CATEGORY(loggRegister)  // vikanto.register: opening and saving registers and other files
Q_DECLARE_LOGGING_CATEGORY(loggSynk)      // vikanto.sync: every request and every decision on a card
Q_DECLARE_LOGGING_CATEGORY(loggImport)    // vikanto.import: import and export of registers, vCard and CSV
Q_DECLARE_LOGGING_CATEGORY(loggPlattform) // vikanto.platform: the desktop: programs started, settings, files
