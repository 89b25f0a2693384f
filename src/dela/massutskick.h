#pragma once

#include <QString>
#include <optional>

class Listval;
class Plattform;
class QWidget;
struct Variabler;

// "Skicka e-mail till markerade...": one new mail with every selected
// record's address as a blind copy, after a question that says so; when the
// link would be too long for mail programs, the addresses are offered to the
// clipboard instead. The records without an address are named. Returns the
// status bar's text after the addresses were copied.
std::optional<QString> SkickaEmailTillMarkerade(Plattform &plattform, const Variabler &v, const Listval &lista,
                                                QWidget *ägare);
