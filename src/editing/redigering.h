#pragma once

#include <vector>

#include "register/post.h"

class Listval;
class Plattform;
class QWidget;
struct Variabler;

// The record commands of the main window: each opens its dialog or asks its
// question over ägare, and returns when it is done.

// "Ny post...": the add dialog; a full register is said first.
void LäggTillPost(Plattform &plattform, Variabler &v, QWidget *ägare);
// "Redigera post...": the edit dialog for the selected record.
void ÄndraValdPost(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
// "Ta bort post": deletes the selected record after a question, or the
// selected records after one question that names the first three and counts
// the rest ("Vill du ta bort Ahl Öjvind, Berg Cia och 1 post till?"); the
// neighbour in the list becomes the selected item.
void TaBortValdPost(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare);
// Deletes the records in these slots as one step: every deletion of records
// goes through here.
void TaBortPoster(Variabler &v, const std::vector<int> &platser);
// "Skriv ut post": prints the selected record.
void SkrivUtValdPost(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare);

// Opens the edit dialog for the record at this index of the table, over the
// given window, and returns when it has closed.
void RedigeraPost(Plattform &plattform, Variabler &v, qint32 index, QWidget *ägare);

// Prints one record as one page on the default printer; any failure is shown
// to the user.
void SkrivUtPost(Plattform &plattform, QWidget *ägare, const Post &post);

// Shows a record read-only in the details window, modally over ägare.
void VisaUppgifter(Plattform &plattform, QWidget *ägare, const Post &post);

// Shows "Registret är fullt..." over ägare.
void VisaFulltRegister(Plattform &plattform, QWidget *ägare);
