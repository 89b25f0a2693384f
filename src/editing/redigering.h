#pragma once

#include "register/post.h"

class Interface;
class Plattform;
class QWidget;

// Opens the edit dialog for the record at this index of the table, over the
// given window, and returns when it has closed.
void RedigeraPost(Interface &huvud, qint32 index, QWidget *ägare);

// Prints one record as one page on the default printer; any failure is shown
// to the user.
void SkrivUtPost(Plattform &plattform, QWidget *ägare, const Post &post);

// Shows a record read-only in the details window, modally over ägare.
void VisaUppgifter(Plattform &plattform, QWidget *ägare, const Post &post);
