#pragma once
// The editor lines over the step-3 editor. Rows are the editor's text blocks (its logical lines,
// never the wrapped lines on screen); bytes and the editor's characters convert through the
// Windows-1252 table. The program's own line changes are not left on the undo stack.

#include "document/EditorLines.h"
#include "document/TextFile.h"

class QPlainTextEdit;
class QTextDocument;

namespace quelmaro {

class QtEditorLines final : public EditorLines {
public:
    explicit QtEditorLines(QPlainTextEdit& editor, std::size_t maxLength = kTextLimit);

    int count() const override;
    std::string line(int i) const override;
    void insertLine(int i, std::string_view s) override;
    void deleteLine(int i) override;
    void clear() override;
    void load(const std::string& path) override;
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
    void setText(const std::string& bytes);
    void finishOwnEdit();

    QPlainTextEdit& editor_;
    std::size_t maxLength_;
    bool ownEdit_ = false;
};

} // namespace quelmaro
