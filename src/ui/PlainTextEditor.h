#pragma once
// The step-3 editor: a plain-text editor whose content always fits the document model. Whatever the
// user types or pastes arrives as rows of characters of its character table: line breaks of every
// form become row breaks and NUL is dropped. With the Windows-1252 table a character outside it
// becomes "?"; with the calculator's, the text is converted as a UTF-8 file is (its symbols, ASCII
// look-alikes, "?" for the rest).

#include "ui/Cp1252.h"

#include <QPlainTextEdit>

namespace quelmaro {

class PlainTextEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEditor(QWidget* parent);

    // How the editor's characters stand for the document's bytes; Windows-1252 until set.
    CharacterTable characterTable() const { return table_; }
    void setCharacterTable(CharacterTable table) { table_ = table; }

    // The text brought to the model's characters, with "\n" between rows.
    QString toModelCharacters(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    CharacterTable table_ = CharacterTable::Windows1252;
};

} // namespace quelmaro
