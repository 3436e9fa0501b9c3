#pragma once
// The editor lines over the step-3 editor. Its rows are the editor's rows (never the wrapped lines
// on screen); the editor keeps the bytes, so reading and replacing the text cost what they cost in
// memory. The program's own line changes are not left on the undo stack.

#include "document/BufferLines.h"
#include "platform/Cp1252.h"

namespace quelmaro {

class PlainTextEditor;

class QtEditorLines final : public BufferLines {
public:
    explicit QtEditorLines(PlainTextEditor& editor, std::size_t maxLength = kTextLimit);

    // Shows the file through the Windows-1252 table.
    void load(const std::string& path) override;
    // Replaces the text by bytes read from the file `name`, their line breaks converted as load
    // converts them, and shows them through `characters` from now on. Refuses, naming the file, a text
    // that would pass the text limit; the text and the table are then unchanged.
    void loadBytes(std::string bytes, const std::string& name, CharacterTable characters);
    std::size_t caretPosition() const override;
    void setCaretPosition(std::size_t position) override;
    void scrollToEnd() override;
    void scrollOneRowUp() override;

    // The text's bytes, CR LF between rows.
    const std::string& bytes() const { return buffer().bytes(); }

protected:
    const TextBuffer& buffer() const override;
    void edit(const TextBuffer::Edit& change, std::size_t caret) override;
    void assign(std::string text) override;

private:
    PlainTextEditor& editor_;
};

} // namespace quelmaro
