/*
 * Lets code that needs a Plattform run without showing a window or waiting for a user. The path in
 * fil is its one piece of state and must be set before a file dialog is asked for; the other
 * answers are fixed.
 */
#pragma once

#include "platform/plattform.h"

// A desktop that answers every file dialog with one path and does nothing else.
class TystPlattform : public Plattform {
public:
    QString fil;
    Svar meddelande(QWidget *, const QString &, const QString &, Ikon, Knappar) override { return Svar::Ok; }
    Val<QString> filDialog(QWidget *, const FilFråga &) override { return {Utfall::Valt, fil}; }
    // Cancelled, with the caller's own colour handed back unchanged.
    Val<QColor> färgDialog(QWidget *, const QColor &s) override { return {Utfall::Avbrutet, s}; }
    Val<QFont> typsnittDialog(QWidget *, const QFont &s) override { return {Utfall::Avbrutet, s}; }
    QString mappDialog(QWidget *, const QString &) override { return {}; }
    bool öppnaUrl(const QUrl &) override { return false; }
    bool startaProgram(const QString &, const QStringList &) override { return false; }
    // The QString pointer is left unwritten.
    bool skrivUtSida(const QStringList &, QString *) override { return false; }
    bool skrivardialog(QWidget *, QPrinter &) override { return false; }
    void förhandsgranska(QWidget *, QPrinter &, const std::function<void(QPrinter *)> &) override {}
    // Hands back its last argument, as if nothing were stored; a value given to sparaInställning
    // is dropped.
    QString läsInställning(const QString &, const QString &, const QString &, const QString &s) override { return s; }
    void sparaInställning(const QString &, const QString &, const QString &, const QString &) override {}
    void registreraFiltyp(const QString &, const QString &, const QString &, const QString &) override {}
    QColor systemfärg(Systemfärg) override { return Qt::gray; }
    QString dagensDatumKort() override { return {}; }
    void avsluta() override {}
};
