#include "analysis/CaretAfterAnalysis.h"

#include "analysis/TextAnalysis.h"
#include "document/Markup.h"

#include <algorithm>
#include <string>

namespace quelmaro {

namespace {

constexpr std::size_t kBreak = 2; // CR LF

struct Place {
    int row;
    std::size_t column;
};

bool isFilledLine(const TextLines& text, int i)
{
    return i < text.count() && !text.fullLine(i).empty() && !isSeparatorLine(text.line(i));
}

// In the analysis's result, where every label line follows its separator line.
bool isContentLine(const TextLines& text, int i)
{
    return isFilledLine(text, i) && !(i > 0 && isSeparatorLine(text.line(i - 1)));
}

// The row may be the count: the empty row after a final line break.
Place placeOf(const TextLines& text, std::size_t offset)
{
    int row = 0;
    std::size_t start = 0;
    while (row < text.count() && offset >= start + text.fullLine(row).size() + kBreak) {
        start += text.fullLine(row).size() + kBreak;
        ++row;
    }
    return {row, offset - start};
}

std::size_t offsetOf(const TextLines& text, Place place)
{
    std::size_t start = 0;
    for (int r = 0; r < place.row && r < text.count(); ++r)
        start += text.fullLine(r).size() + kBreak;
    const std::size_t length = place.row < text.count() ? text.fullLine(place.row).size() : 0;
    return std::min(start + std::min(place.column, length), text.byteSize());
}

} // namespace

std::size_t caretAfterAnalysis(const TextLines& before, const TextLines& after, std::size_t caret)
{
    const Place at = placeOf(before, caret);
    int anchor = at.row;
    while (anchor >= 0 && !isFilledLine(before, anchor))
        --anchor;

    // The content lines of `after` are some of the lines of `before`, in order (a label line there
    // too, when its separator goes with an empty section): each is paired with the first equal one
    // left in `before`, up to the anchor.
    int mapped = -1;          // in `after`, the last content line paired at or above the anchor
    int mappedFrom = -1;      // its pair in `before`
    int next = after.count(); // in `after`, the content line below that one
    int i = 0;
    for (int k = 0; k < after.count(); ++k) {
        if (!isContentLine(after, k))
            continue;
        while (i <= anchor && !(isFilledLine(before, i) && before.fullLine(i) == after.fullLine(k)))
            ++i;
        if (i > anchor) {
            next = k;
            break;
        }
        mapped = k;
        mappedFrom = i++;
    }
    if (mappedFrom == at.row)
        return offsetOf(after, {mapped, at.column});
    const int below = std::max(mapped + 1, next - 1);
    const int row = std::clamp(mapped + (at.row - mappedFrom), mapped + 1, below);
    return offsetOf(after, {row, at.column});
}

void analyseKeepingCaret(EditorLines& lines)
{
    const std::size_t caret = lines.caretPosition();
    std::string before;
    std::string result;
    lines.readAll([&](TextLines& text) {
        before = text.join();
        analyseText(text);
        result = text.join();
    });
    const std::size_t moved = caretAfterAnalysis(TextLines::split(before), TextLines::split(result), caret);
    lines.replaceAll(std::move(result));
    lines.setCaretPosition(moved);
}

} // namespace quelmaro
