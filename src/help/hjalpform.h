#pragma once

#include <QDialog>
#include <QIcon>
#include <array>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The help window: three fixed texts on three tabs, one visible at a time.
class Hjälpform : public QDialog {
public:
    explicit Hjälpform(const QIcon &ikon, QWidget *ägare = nullptr);

    QTabWidget *Tabstrip;
    std::array<QPlainTextEdit *, 3> Hjälptext;
    QPushButton *Stäng;

    void Tabstrip_Click();

protected:
    void showEvent(QShowEvent *e) override;
};

// The help texts, each line ending in CR LF, the last one included: the
// tab's own text and then what was added after it.
QString Hjälptexten(int index);
QString Grundtexten(int index);
QString Tillägget(int index);

// "Hjälpavsnitt...": the help window over ägare, until it is closed.
void VisaHjälp(const QIcon &ikon, QWidget *ägare);
