#pragma once
// Typing characters that have no key of their own, as a keyboard layout or an input method sends
// them: one key press and release each.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace quelmaro::test {

inline void typeCharacters(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace quelmaro::test
