#pragma once

#include "register/post.h"

#include <QDialog>

class Plattform;
class QLabel;
class QLineEdit;
class QPushButton;

// The details window: one record in 17 locked boxes, each named like the
// field it shows, with the labels Ruttext(0) to Ruttext(16). It holds no
// record of its own; the caller fills it with visa and shows it.
class Uppgifter : public QDialog {
public:
    Uppgifter(Plattform &plattform, QWidget *ägare);

    QLineEdit *Rutor[AntalFält] = {};
    QLabel *Ruttext[AntalFält] = {};
    QPushButton *Skrivut = nullptr;
    QPushButton *Ok = nullptr;

    // The box that shows this field.
    QLineEdit *ruta(Fält fält) const;

    // Sets the title and all 17 boxes from the record.
    void visa(const Post &post);
    // The 17 box texts as a record, each box into the field of its name.
    Post post() const;

    void Skrivut_Click();
    void Ok_Click();

private:
    Plattform &m_plattform;
    Post m_post;
};
