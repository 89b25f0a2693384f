#pragma once

#include <QString>

class Plattform;
class QWidget;

// The folder browser: the full path of the folder the user picked, in the
// platform's own separators, or the empty text when the user cancelled.
QString ValjMapp(Plattform &plattform, QWidget *ägare, const QString &titel);
