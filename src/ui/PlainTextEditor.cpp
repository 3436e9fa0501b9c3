/*
 * Filters what the user types, composes or pastes so that it fits the document's character table.
 * Each input handler passes its text through toModelCharacters and inserts the result, or leaves
 * the event to QPlainTextEdit when nothing had to change. Text set by the program with
 * setPlainText does not take this path.
 */
#include "ui/PlainTextEditor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace quelmaro {

PlainTextEditor::PlainTextEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
}

QString PlainTextEditor::toModelCharacters(const QString& text) const
{
    QString rows;
    rows.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        // CR LF counts as one break and a lone CR as another, so "a\r\nb\rc" gives three rows.
        if (c == u'\r') {
            rows += u'\n';
            if (k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
        } else if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            rows += u'\n';
        } else if (c != u'\0') {
            rows += c;
        }
    }
    // Round trip through the table: what cannot be stored shows as "?" at once.
    if (table_ == CharacterTable::Calculator)
        return fromBytes(toCalculatorBytes(rows), table_);
    return fromBytes(toBytes(rows, table_), table_);
}

void PlainTextEditor::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Returning without the base class keeps the break from being inserted twice.
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would make a soft line break; the model knows only row breaks.
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        return;
    }
    const QString typed = event->text();
    // Only printable text that the conversion alters is inserted here. Control characters, such as
    // the one Backspace carries, and unaltered text go to the base class, which handles the
    // editing keys.
    if (!typed.isEmpty() && typed.front().isPrint() && toModelCharacters(typed) != typed) {
        textCursor().insertText(toModelCharacters(typed));
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = toModelCharacters(event->commitString());
    if (committed != event->commitString()) {
        // The commit string is replaced in a new event that carries over the preedit text,
        // attributes and replacement range, so the composition goes on as the input method asked.
        QInputMethodEvent fixed(event->preeditString(), event->attributes());
        fixed.setCommitString(committed, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fixed);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool PlainTextEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void PlainTextEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    textCursor().insertText(toModelCharacters(source->text()));
    ensureCursorVisible();
}

} // namespace quelmaro
