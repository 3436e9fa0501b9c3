#pragma once
// The editor lines over the step-3 editor. Rows are the editor's text blocks (its logical lines,
// never the wrapped lines on screen); bytes and the editor's characters convert through the editor's
// character table, which each load chooses. The program's own line changes are not left on the undo
// stack.

#include "document/EditorLines.h"
#include "document/TextFile.h"
#include "ui/Cp1252.h"

class QTextDocument;

namespace quelmaro {

class PlainTextEditor;

class QtEditorLines final : public EditorLines {
public:
    explicit QtEditorLines(PlainTextEditor& editor, std::size_t maxLength = kTextLimit);

    int count() const override;
    std::string line(int i) const override;
    void insertLine(int i, std::string_view s) override;
    void deleteLine(int i) override;
    void clear() override;
    // Shows the file through the Windows-1252 table.
    void load(const std::string& path) override;
    // Replaces the text by bytes read from the file `name`, their line breaks converted as load
    // converts them, and shows them through `characters` from now on. Refuses, naming the file, a text
    // that would pass the text limit; the text and the table are then unchanged.
    void loadBytes(std::string bytes, const std::string& name, CharacterTable characters);
    void save(const std::string& path) const override;
    int findLine(std::string_view needle, std::size_t within, int from = 0) const override;
    void readAll(const std::function<void(TextLines&)>& use) const override;
    void replaceAll(std::string text) override;
    std::size_t caretPosition() const override;
    void setCaretPosition(std::size_t position) override;
    int caretRow() const override;
    void scrollToEnd() override;
    void scrollOneRowUp() override;

    // The text's bytes, CR LF between rows.
    std::string bytes() const;

private:
    QTextDocument& document() const;
    std::size_t modelLength() const;
    // `editRows`: the new text is likely a new version of the one shown (after the analysis).
    void setText(const std::string& bytes, bool editRows);
    void finishOwnEdit();

    CharacterTable table() const;

    PlainTextEditor& editor_;
    std::size_t maxLength_;
    bool ownEdit_ = false;
};

} // namespace quelmaro
