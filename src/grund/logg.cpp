/*
 * Defines the four logging categories, each of which lets warnings and worse through unless told
 * otherwise.
 */
#include "grund/logg.h"

Q_LOGGING_CATEGORY(loggRegister, "vikanto.register", QtWarningMsg)
Q_LOGGING_CATEGORY(loggSynk, "vikanto.sync", QtWarningMsg)
Q_LOGGING_CATEGORY(loggImport, "vikanto.import", QtWarningMsg)
Q_LOGGING_CATEGORY(loggPlattform, "vikanto.platform", QtWarningMsg)
