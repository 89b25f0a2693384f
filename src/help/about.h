#pragma once

#include <QDialog>
#include <QIcon>

class Plattform;
class QLabel;

// The About box: title, version and icon on the mottled background, the
// maker's line and the mail link. It closes only with "&Ok".
class About : public QDialog {
public:
    About(Plattform &plattform, const QIcon &ikon, QWidget *ägare = nullptr);

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *Label2;
    QLabel *Emailadress;
    class QPushButton *Ok;

    void Emailadress_Click();

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Plattform &m_plattform;
    QPixmap m_bakgrund;
    bool m_stängerMedOk = false;
};

// "Version 1.0.0    För 64-bitars Linux": the version and the platform the program was built for.
QString Versionsrad();

// "Om programmet...": the About box over ägare, until "&Ok".
void VisaOm(Plattform &plattform, const QIcon &ikon, QWidget *ägare);
