#pragma once
// The editor lines: the one view through which every pass reads and changes the document.
//
// Text model: one byte per character (read as Windows-1252 for display), every line break CR LF,
// no CR or LF outside such a pair and no NUL byte. Rows are the text cut at its line breaks; the
// lines are the rows without the last row when that one is empty. So "" has 0 lines, "abc" and
// "abc\r\n" have 1, "abc\r\n\r\n" has 2 (the second one empty).
//
// Implementations: LineBuffer (bytes in memory) and the window's editor adapter. Both pass the same
// contract tests.

#include "document/TextLines.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quelmaro {

class EditorLines {
public:
    virtual ~EditorLines() = default;

    // The line count, 0 or more.
    virtual int count() const = 0;
    // Line i without its line break, cut to its first kLineReadLimit characters; the empty string
    // when there is no line i (the trailing empty row included).
    virtual std::string line(int i) const = 0;

    // Inserts s (a single line) as line i. For i < count() the old line i moves down. For
    // i == count() s becomes the last line, except that an empty s on a text that does not end with
    // a line break only ends its last line. Any other i changes nothing. Throws
    // "RichEdit line insertion error" when the text limit lets only part of it in; that part stays.
    virtual void insertLine(int i, std::string_view s) = 0;
    // insertLine at the line count.
    void appendLine(std::string_view s) { insertLine(count(), s); }
    // Removes line i and its line break; when line i is the last line of a text that does not end
    // with a line break, the line break in front of it stays. Any other i changes nothing.
    virtual void deleteLine(int i) = 0;
    // Makes the text empty.
    virtual void clear() = 0;

    // Replaces the text by the bytes of a file, converting CR LF, a lone CR and a lone LF each to
    // one CR LF. Throws "Cannot open file %s" (the text is then unchanged).
    virtual void load(const std::string& path) = 0;
    // Writes the text's bytes, unchanged, to a file. Throws "Cannot create file %s".
    virtual void save(const std::string& path) const = 0;

    // The first line from `from` on whose first `within` characters hold `needle`, or -1.
    virtual int findLine(std::string_view needle, std::size_t within, int from = 0) const
    {
        const int n = count();
        for (int i = std::max(from, 0); i < n; ++i)
            if (line(i).substr(0, within).find(needle) != std::string::npos)
                return i;
        return -1;
    }

    // The whole text at once, for the passes that work on it in one go: `use` gets a snapshot of
    // its own, which it may edit and which is valid only during the call.
    virtual void readAll(const std::function<void(TextLines&)>& use) const = 0;
    // Replaces the whole text in one edit by bytes already in the model's form (CR LF breaks only).
    // Throws "RichEdit line insertion error", changing nothing, when they pass the text limit.
    virtual void replaceAll(std::string text) = 0;

    // The caret position in characters from the start of the text (the start of the selection).
    virtual std::size_t caretPosition() const = 0;
    // Moves the caret (what the user does with the mouse or the keys).
    virtual void setCaretPosition(std::size_t position) = 0;
    // The row that holds the caret; at the end of a text that ends with a line break this is the
    // trailing empty row, whose index equals the line count.
    virtual int caretRow() const = 0;

    // View commands; they never move the caret or change the text.
    virtual void scrollToEnd() = 0;
    virtual void scrollOneRowUp() = 0;

    // Called once after every change of the text, whatever its cause; never for an operation that
    // changes nothing. The handler must not change the text.
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    void notifyChanged() const
    {
        if (onChange_)
            onChange_();
    }

private:
    std::function<void()> onChange_;
};

} // namespace quelmaro
