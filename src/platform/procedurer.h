#pragma once

class QLineEdit;

// The shared feel of the dialogs' text boxes. Both act on the focused control
// of the active window, never on a control handed to them, so text that code
// puts into a box before its dialog shows is left alone.

// Selects the whole text of the focused control.
void MarkeraAllText();

// Upper-cases the focused text box's text when it is exactly one character
// long, with the caret after it.
void StorForstaBokstav();

// Keeps the case of what is typed into this box: StorForstaBokstav leaves it
// alone. For boxes that hold an address or the name of a file or folder,
// where a capital would make it name something else.
void BehallSkiftlage(QLineEdit *ruta);

// Wires a box: MarkeraAllText when it gains the focus, StorForstaBokstav on
// every change of its text.
void KopplaTextruta(QLineEdit *ruta, bool markeraVidFokus, bool storForstaBokstav);
