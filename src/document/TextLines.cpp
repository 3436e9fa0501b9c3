#include "document/TextLines.h"

#include "document/LineBreakMask.h"

#include <bit>
#include <cstring>
#include <limits>

namespace quelmaro {

namespace {

// The line breaks of the last block when it is short, read from a copy with zeros behind it.
std::uint64_t shortBlockBreaks(const char* block, std::size_t left)
{
    char tail[kLineBreakBlock] = {};
    std::memcpy(tail, block, left);
    return lineBreakMask(tail);
}

// The line breaks of the block at `block` of a text ending at `end`.
inline std::uint64_t breaksIn(const char* block, const char* end)
{
    const auto left = static_cast<std::size_t>(end - block);
    return left >= kLineBreakBlock ? lineBreakMask(block) : shortBlockBreaks(block, left);
}

// Calls line(start, stop) with the bounds of each line of a text that is not empty, in order.
template <class Line> void cutLines(std::string_view text, Line&& line)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* start = begin;
    for (const char* block = begin; block < end; block += kLineBreakBlock) {
        for (std::uint64_t mask = breaksIn(block, end); mask != 0; mask &= mask - 1) {
            const char* const stop = block + std::countr_zero(mask);
            if (stop < start)
                continue; // the LF of a CR LF
            line(start, stop);
            start = stop + 1;
            if (*stop == '\r' && start < end && *start == '\n')
                ++start;
        }
    }
    if (start != end)
        line(start, end);
}

} // namespace

TextLines TextLines::split(std::string_view text)
{
    TextLines result;
    if (text.empty())
        return result;
    result.splitText_ = text;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    result.trailingBreak_ = end[-1] == '\r' || end[-1] == '\n';
    if (text.size() <= std::numeric_limits<std::uint32_t>::max()) {
        // The list grows as it goes: copying 4 bytes a line as it doubles costs less than a first
        // pass over the text counting its lines.
        std::vector<std::uint32_t> starts;
        cutLines(text, [&](const char* start, const char*) {
            starts.push_back(static_cast<std::uint32_t>(start - begin));
        });
        result.starts_ = std::move(starts);
        // The last line ends at the text's end, or before the break there.
        const bool crlf = text.size() >= 2 && end[-2] == '\r' && end[-1] == '\n';
        result.lastEnd_ = static_cast<std::uint32_t>(text.size() - (result.trailingBreak_ ? 1 + crlf : 0));
    } else {
        cutLines(text, [&](const char* start, const char* stop) {
            result.lines_.emplace_back(start, static_cast<std::size_t>(stop - start));
        });
    }
    return result;
}

std::vector<std::string_view>& TextLines::lines()
{
    if (!starts_.empty()) {
        lines_.reserve(starts_.size());
        for (std::size_t k = 0; k < starts_.size(); ++k)
            lines_.push_back(splitLine(k));
        std::vector<std::uint32_t>().swap(starts_);
    }
    splitText_ = {};
    return lines_;
}

void TextLines::replaceLines(std::vector<std::string_view> lines)
{
    std::vector<std::uint32_t>().swap(starts_);
    lines_ = std::move(lines);
    splitText_ = {};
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
