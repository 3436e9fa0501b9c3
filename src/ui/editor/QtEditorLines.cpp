#include "ui/editor/QtEditorLines.h"

#include "ui/editor/PlainTextEditor.h"

namespace quelmaro {

QtEditorLines::QtEditorLines(PlainTextEditor& editor, std::size_t maxLength)
    : BufferLines(maxLength), editor_(editor)
{
    editor_.setMaxLength(maxLength);
    // The user's changes and the program's alike.
    QObject::connect(&editor_, &PlainTextEditor::textChanged, &editor_, [this] { notifyChanged(); });
}

const TextBuffer& QtEditorLines::buffer() const
{
    return editor_.text();
}

void QtEditorLines::edit(const TextBuffer::Edit& change, std::size_t caret)
{
    editor_.replaceBytes(change, caret);
}

void QtEditorLines::assign(std::string text)
{
    editor_.setBytes(std::move(text));
}

void QtEditorLines::load(const std::string& path)
{
    loadBytes(readTextBytes(path, maxLength()), path, CharacterTable::Windows1252);
}

void QtEditorLines::loadBytes(std::string bytes, const std::string& name, CharacterTable characters)
{
    std::string text = toModelLineBreaks(std::move(bytes));
    if (text.size() > maxLength())
        checkTextLimit(TextLines::split(text), name, maxLength()); // refuses it, naming the file
    editor_.setCharacterTable(characters);
    editor_.setBytes(std::move(text));
}

std::size_t QtEditorLines::caretPosition() const
{
    return editor_.selectionStart();
}

void QtEditorLines::setCaretPosition(std::size_t position)
{
    editor_.setCaretPosition(position);
}

void QtEditorLines::scrollToEnd()
{
    editor_.scrollToEnd();
}

void QtEditorLines::scrollOneRowUp()
{
    editor_.scrollLines(-1);
}

} // namespace quelmaro
