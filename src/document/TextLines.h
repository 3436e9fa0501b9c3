#pragma once
// A read-only-by-default snapshot of a whole text cut into lines: the form in which the fast passes
// (text analysis, generation) take the editor's text out once and work on it.
//
// The lines are views into bytes that the caller keeps alive (the loaded text, the editor's bytes),
// or into strings this object owns (texts made by an edit, such as a normalised label line).
//
// As split makes them, the lines are held as where each one starts in the split text (4 bytes a
// line, where a text of millions of short lines would spend 16 on a view each); the first edit
// access turns them into a list of views.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

// Reading a line sees at most this many characters; the text itself keeps the whole line.
inline constexpr std::size_t kLineReadLimit = 4096;

// One line handed from pass to pass: the whole line, and whether reading it (its first
// kLineReadLimit characters) finds the separator text.
struct MarkedLine {
    std::string_view text;
    bool separator = false;
};

class TextLines {
public:
    TextLines() = default;
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;
    TextLines(TextLines&&) = default;
    TextLines& operator=(TextLines&&) = default;

    // Cuts a text into lines at its line breaks: CR LF, a lone CR and a lone LF each end a line, as
    // loading a file reads them. The result views into `text`.
    static TextLines split(std::string_view text);

    // One of the two forms is always empty.
    int count() const { return static_cast<int>(starts_.size() + lines_.size()); }
    // Line i as reading gives it: at most kLineReadLimit characters, empty past the end.
    std::string_view line(int i) const
    {
        const auto k = static_cast<std::size_t>(i); // past the end when negative
        if (k < lines_.size())
            return lines_[k].substr(0, kLineReadLimit);
        return k < starts_.size() ? splitLine(k).substr(0, kLineReadLimit) : std::string_view();
    }
    // Line i whole, as saving writes it.
    std::string_view fullLine(int i) const
    {
        const auto k = static_cast<std::size_t>(i);
        return k < lines_.size() ? lines_[k] : splitLine(k);
    }
    // Whether the text ends with a line break (never true for the empty text).
    bool endsWithLineBreak() const { return count() > 0 && trailingBreak_; }

    // The text's bytes: lines joined by CR LF, one more CR LF when the text ends with one.
    std::size_t byteSize() const;
    std::string join() const;
    template <class Sink> void writeTo(Sink&& sink) const;

    // The text that split cut these lines from, while they are still those very lines: they then
    // lie one after the other in it, and a pass may read it whole. Empty once they may have changed
    // (any use of the non-const lines() or of replaceLines) and for lines that split did not make.
    std::string_view splitText() const { return splitText_; }

    // Editing, for the passes that rewrite the text. The first call makes the list of views.
    std::vector<std::string_view>& lines();
    // All the lines at once, for a pass that makes a new list: the old lines need no list of views.
    void replaceLines(std::vector<std::string_view> lines);
    void setEndsWithLineBreak(bool value) { trailingBreak_ = value; }
    // Keeps `s` alive as long as this object and returns a view of it.
    std::string_view own(std::string s);

private:
    // Line k of the split form: it ends where the next one starts, less the break between them.
    // A line holds neither CR nor LF, so the break is CR LF when it ends in CR LF, else one byte.
    std::string_view splitLine(std::size_t k) const
    {
        const std::size_t begin = starts_[k];
        std::size_t end = lastEnd_;
        if (k + 1 < starts_.size()) {
            const std::size_t next = starts_[k + 1];
            const char* const text = splitText_.data();
            end = next - 1 - (next - begin >= 2 && text[next - 1] == '\n' && text[next - 2] == '\r');
        }
        return {splitText_.data() + begin, end - begin};
    }

    // The split form: where each line starts in splitText_, and where the last one ends. Texts too
    // long for 32-bit offsets (past the text limit many times over) go straight to lines_.
    std::vector<std::uint32_t> starts_;
    std::uint32_t lastEnd_ = 0;
    // The edited form.
    std::vector<std::string_view> lines_;
    std::string_view splitText_;
    bool trailingBreak_ = false;
    std::deque<std::string> owned_;
};

template <class Sink> void TextLines::writeTo(Sink&& sink) const
{
    static constexpr std::string_view crlf = "\r\n";
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            sink(crlf);
        sink(fullLine(i));
    }
    if (endsWithLineBreak())
        sink(crlf);
}

} // namespace quelmaro
