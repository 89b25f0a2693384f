#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

// Types any text, one key at a time as a keyboard would, national letters
// included ('\b' is Backspace, '\t' Tab). Each key goes to the widget with
// the focus, as typing does; start only when nothing has it.
inline void skriv(QWidget *start, const QString &text) {
    for (const QChar c : text) {
        QWidget *w = QApplication::focusWidget() ? QApplication::focusWidget() : start;
        if (c == QLatin1Char('\b'))
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == QLatin1Char('\t'))
            QTest::keyClick(w, Qt::Key_Tab);
        else if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
