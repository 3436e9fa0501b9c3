#include "document/TextLines.h"

#include <algorithm>
#include <cstring>

namespace quelmaro {

TextLines TextLines::split(std::string_view text)
{
    TextLines result;
    if (text.empty())
        return result;
    result.splitText_ = text;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* nextCr = static_cast<const char*>(std::memchr(begin, '\r', text.size()));
    // An upper bound of the line count, so that the list is allocated once; the analysis may add
    // one empty line per separator line, hence the margin.
    std::size_t breaks = static_cast<std::size_t>(std::count(begin, end, '\n'));
    if (nextCr)
        breaks += static_cast<std::size_t>(std::count(nextCr, end, '\r'));
    result.lines_.reserve(breaks + breaks / 8 + 8);

    const char* start = begin;
    const char* nextLf = static_cast<const char*>(std::memchr(begin, '\n', text.size()));
    for (;;) {
        const char* stop = nextLf;
        if (nextCr && (!stop || nextCr < stop))
            stop = nextCr;
        if (!stop) {
            result.lines_.emplace_back(start, static_cast<std::size_t>(end - start));
            result.trailingBreak_ = false;
            return result;
        }
        result.lines_.emplace_back(start, static_cast<std::size_t>(stop - start));
        start = stop + 1;
        if (*stop == '\r' && start < end && *start == '\n')
            ++start;
        if (nextCr && nextCr < start)
            nextCr = static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(end - start)));
        if (nextLf && nextLf < start)
            nextLf = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        if (start == end) {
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
