#include "document/TextLines.h"

#include <cstring>

namespace quelmaro {

TextLines TextLines::split(std::string_view text)
{
    TextLines result;
    if (text.empty())
        return result;
    std::size_t start = 0;
    for (;;) {
        const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
        if (!lf) {
            result.lines_.push_back(text.substr(start));
            result.trailingBreak_ = false;
            return result;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
        // Every LF stands behind a CR in a text of this form.
        result.lines_.push_back(text.substr(start, at - 1 - start));
        start = at + 1;
        if (start == text.size()) {
            result.trailingBreak_ = true;
            return result;
        }
    }
}

std::string_view TextLines::line(int i) const
{
    if (i < 0 || i >= count())
        return {};
    return lines_[static_cast<std::size_t>(i)].substr(0, kLineReadLimit);
}

std::size_t TextLines::byteSize() const
{
    std::size_t size = 0;
    writeTo([&](std::string_view piece) { size += piece.size(); });
    return size;
}

std::string TextLines::join() const
{
    std::string text;
    text.reserve(byteSize());
    writeTo([&](std::string_view piece) { text.append(piece); });
    return text;
}

std::string_view TextLines::own(std::string s)
{
    return owned_.emplace_back(std::move(s));
}

} // namespace quelmaro
