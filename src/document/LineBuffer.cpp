#include "document/LineBuffer.h"

#include "document/Error.h"

#include <algorithm>

namespace quelmaro {

LineBuffer::LineBuffer(std::size_t maxLength) : maxLength_(maxLength) {}

int LineBuffer::count() const
{
    const bool lastRowEmpty = rowStart_.back() == text_.size();
    return rowCount() - (lastRowEmpty ? 1 : 0);
}

std::size_t LineBuffer::rowEnd(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    return r + 1 < rowStart_.size() ? rowStart_[r + 1] - 2 : text_.size();
}

std::string LineBuffer::line(int i) const
{
    if (i < 0 || i >= rowCount())
        return {};
    const std::size_t start = rowStart_[static_cast<std::size_t>(i)];
    return text_.substr(start, std::min(rowEnd(i) - start, kLineReadLimit));
}

void LineBuffer::insertBytes(std::size_t at, std::string_view bytes)
{
    text_.insert(at, bytes);
    // Row starts behind the insertion point move; the inserted line breaks start new rows.
    auto next = std::upper_bound(rowStart_.begin(), rowStart_.end(), at);
    for (auto it = next; it != rowStart_.end(); ++it)
        *it += bytes.size();
    std::vector<std::size_t> added;
    for (std::size_t k = 0; k < bytes.size(); ++k)
        if (bytes[k] == '\n')
            added.push_back(at + k + 1);
    rowStart_.insert(next, added.begin(), added.end());
}

void LineBuffer::eraseBytes(std::size_t from, std::size_t to)
{
    text_.erase(from, to - from);
    auto first = std::upper_bound(rowStart_.begin(), rowStart_.end(), from);
    auto last = std::upper_bound(first, rowStart_.end(), to);
    for (auto it = last; it != rowStart_.end(); ++it)
        *it -= to - from;
    rowStart_.erase(first, last);
}

void LineBuffer::insertLine(int i, std::string_view s)
{
    if (i < 0)
        return;
    std::size_t at;
    std::string chars;
    if (i < rowCount()) {
        at = rowStart_[static_cast<std::size_t>(i)];
        chars.append(s).append("\r\n");
    } else if (i == rowCount() && rowEnd(i - 1) > rowStart_[static_cast<std::size_t>(i - 1)]) {
        at = text_.size();
        chars.append("\r\n").append(s);
    } else {
        return;
    }
    std::size_t fit = chars.size();
    if (text_.size() + fit > maxLength_) {
        fit = maxLength_ > text_.size() ? maxLength_ - text_.size() : 0;
        if (fit > 0 && chars[fit - 1] == '\r')
            --fit; // never split a line break
    }
    if (fit > 0) {
        insertBytes(at, std::string_view(chars).substr(0, fit));
        caret_ = at + fit;
        notifyChanged();
    } else {
        caret_ = at;
    }
    if (fit < chars.size())
        throw Error("RichEdit line insertion error");
}

void LineBuffer::deleteLine(int i)
{
    if (i < 0 || i >= rowCount())
        return;
    const std::size_t from = rowStart_[static_cast<std::size_t>(i)];
    const std::size_t to =
        i + 1 < rowCount() ? rowStart_[static_cast<std::size_t>(i) + 1] : text_.size();
    caret_ = from;
    if (to == from)
        return;
    eraseBytes(from, to);
    notifyChanged();
}

void LineBuffer::setText(std::string text)
{
    caret_ = 0;
    if (text == text_)
        return;
    text_ = std::move(text);
    rowStart_.assign(1, 0);
    for (std::size_t k = 0; k < text_.size(); ++k)
        if (text_[k] == '\n')
            rowStart_.push_back(k + 1);
    notifyChanged();
}

void LineBuffer::clear()
{
    setText({});
}

void LineBuffer::load(const std::string& path)
{
    setText(loadText(path, maxLength_));
}

void LineBuffer::save(const std::string& path) const
{
    saveText(path, text_);
}

void LineBuffer::readAll(const std::function<void(TextLines&)>& use) const
{
    TextLines lines = TextLines::split(text_);
    use(lines);
}

void LineBuffer::replaceAll(std::string text)
{
    if (text.size() > maxLength_)
        throw Error("RichEdit line insertion error");
    setText(std::move(text));
}

void LineBuffer::setCaretPosition(std::size_t position)
{
    caret_ = std::min(position, text_.size());
}

int LineBuffer::caretRow() const
{
    const auto it = std::upper_bound(rowStart_.begin(), rowStart_.end(), caret_);
    return static_cast<int>(it - rowStart_.begin()) - 1;
}

} // namespace quelmaro
