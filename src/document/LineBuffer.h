#pragma once
// The editor lines over a byte buffer in memory.

#include "document/BufferLines.h"

#include <algorithm>

namespace quelmaro {

class LineBuffer final : public BufferLines {
public:
    // `maxLength` is the text limit: an insertion that would pass it fails.
    explicit LineBuffer(std::size_t maxLength = kTextLimit) : BufferLines(maxLength) {}

    void load(const std::string& path) override { assign(loadText(path, maxLength())); }
    std::size_t caretPosition() const override { return caret_; }
    void setCaretPosition(std::size_t position) override { caret_ = std::min(position, text_.size()); }
    void scrollToEnd() override {}
    void scrollOneRowUp() override {}

    // The text's bytes, as save writes them.
    const std::string& text() const { return text_.bytes(); }

protected:
    const TextBuffer& buffer() const override { return text_; }
    void edit(const TextBuffer::Edit& change, std::size_t caret) override;
    void assign(std::string text) override;

private:
    TextBuffer text_;
    std::size_t caret_ = 0;
};

} // namespace quelmaro
