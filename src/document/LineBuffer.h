#pragma once
// The editor lines over a byte buffer in memory: the whole text as one string plus the start of
// every row, so that reading a line is direct and an edit moves bytes once.

#include "document/EditorLines.h"
#include "document/TextFile.h"

#include <vector>

namespace quelmaro {

class LineBuffer final : public EditorLines {
public:
    // `maxLength` is the text limit: an insertion that would pass it fails.
    explicit LineBuffer(std::size_t maxLength = kTextLimit);

    int count() const override;
    std::string line(int i) const override;
    void insertLine(int i, std::string_view s) override;
    void deleteLine(int i) override;
    void clear() override;
    void load(const std::string& path) override;
    void save(const std::string& path) const override;
    void readAll(const std::function<void(TextLines&)>& use) const override;
    void replaceAll(std::string text) override;
    std::size_t caretPosition() const override { return caret_; }
    void setCaretPosition(std::size_t position) override;
    int caretRow() const override;
    void scrollToEnd() override {}
    void scrollOneRowUp() override {}

    // The text's bytes, as save writes them.
    const std::string& text() const { return text_; }

private:
    int rowCount() const { return static_cast<int>(rowStart_.size()); }
    std::size_t rowEnd(int row) const;
    void insertBytes(std::size_t at, std::string_view bytes);
    void eraseBytes(std::size_t from, std::size_t to);
    void setText(std::string text);

    std::string text_;
    std::vector<std::size_t> rowStart_{0}; // the start of every row; row 0 always exists
    std::size_t caret_ = 0;
    std::size_t maxLength_;
};

} // namespace quelmaro
