#pragma once
// The editor lines' rules over a text kept in a TextBuffer, for the implementations that keep one
// (the byte buffer in memory, the window's editor). They say how an edit is carried out and where
// the caret is; the change notification is theirs to give.

#include "document/EditorLines.h"
#include "document/TextBuffer.h"
#include "document/TextFile.h"

namespace quelmaro {

class BufferLines : public EditorLines {
public:
    int count() const override { return buffer().lineCount(); }
    std::string line(int i) const override;
    void insertLine(int i, std::string_view s) override;
    void deleteLine(int i) override;
    void clear() override { assign({}); }
    void save(const std::string& path) const override;
    int findLine(std::string_view needle, std::size_t within, int from = 0) const override;
    void readAll(const std::function<void(TextLines&)>& use) const override;
    void replaceAll(std::string text) override;
    int caretRow() const override { return buffer().rowOf(caretPosition()); }

protected:
    explicit BufferLines(std::size_t maxLength) : maxLength_(maxLength) {}

    std::size_t maxLength() const { return maxLength_; }

    virtual const TextBuffer& buffer() const = 0;
    // Makes the change and leaves the caret at `caret`.
    virtual void edit(const TextBuffer::Edit& change, std::size_t caret) = 0;
    // Replaces the whole text (already within the limit) and puts the caret at its start.
    virtual void assign(std::string text) = 0;

private:
    std::size_t maxLength_;
};

} // namespace quelmaro
