#include "analysis/TextAnalysis.h"

#include "document/Markup.h"

#include <algorithm>
#include <vector>

namespace quelmaro {

namespace {

constexpr std::size_t kLabelLimit = 26;

struct Line {
    std::string_view text;
    bool separator;
    bool empty() const { return text.empty(); }
};

using Lines = std::vector<Line>;

// Merging empty sections. A separator line that follows an earlier label line with only empty
// lines in between goes, with the line after it. After a deletion the step-by-step pass scans
// again from line 0; the lines above the deletion are unchanged, so that scan comes back to the
// same separator with the same empty lines after its label line, and the search simply goes on.
// Returns whether the last line was deleted.
bool mergeEmptySections(Lines& lines)
{
    const std::size_t n = lines.size();
    std::size_t out = 0;
    std::size_t j = 0;
    bool lastDeleted = false;
    auto keep = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            lines[out++] = lines[k];
    };
    for (;;) {
        // The scan never looks at the last line.
        while (j + 1 < n && !lines[j].separator)
            keep(j, j + 1), ++j;
        if (j + 1 >= n) {
            keep(j, n);
            break;
        }
        keep(j, j + 2); // the separator line and its label line, whatever it holds
        std::size_t q = j + 2;
        bool phaseOver = false;
        for (;;) {
            std::size_t k = q;
            while (k < n && lines[k].empty())
                ++k;
            if (k >= n) {
                keep(q, n);
                phaseOver = true;
                break;
            }
            keep(q, k);
            if (lines[k].separator) {
                lastDeleted = lastDeleted || k + 2 >= n;
                q = std::min(k + 2, n);
                continue;
            }
            keep(k, k + 1);
            j = k + 1;
            break;
        }
        if (phaseOver)
            break;
    }
    lines.resize(out);
    return lastDeleted;
}

// Removing empty lines: every empty line above the last line.
void removeEmptyLines(Lines& lines)
{
    if (lines.size() < 2)
        return;
    const Line last = lines.back();
    lines.pop_back();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Line& l) { return l.empty(); }),
                lines.end());
    lines.push_back(last);
}

// Spacing: one empty line before every separator line on line 2 or below.
void spaceSeparators(Lines& lines)
{
    const std::size_t n = lines.size();
    std::size_t added = 0;
    for (std::size_t k = 2; k < n; ++k)
        added += lines[k].separator ? 1 : 0;
    if (added == 0)
        return;
    lines.resize(n + added);
    std::size_t to = n + added;
    for (std::size_t k = n; k-- > 2;) {
        lines[--to] = lines[k];
        if (lines[k].separator)
            lines[--to] = Line{{}, false};
    }
}

// Trimming the end: the last line when it is empty, and the empty lines right above the last line.
void trimEnd(Lines& lines)
{
    if (lines.empty())
        return;
    const std::size_t last = lines.size() - 1;
    std::size_t runStart = last;
    while (runStart > 0 && lines[runStart - 1].empty())
        --runStart;
    const bool lastEmpty = lines[last].empty();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(runStart),
                lines.begin() + static_cast<std::ptrdiff_t>(last));
    if (lastEmpty)
        lines.pop_back();
}

// Separator and label lines. Replacing a line deletes it and inserts the new text; done on the last
// line of a text that does not end with a line break, that leaves the text ending with one.
// Returns whether the last line was replaced.
bool normaliseMarkup(Lines& lines, TextLines& owner)
{
    const std::size_t m = lines.size();
    bool lastReplaced = false;
    for (std::size_t i = 0; i < m; ++i) {
        if (!lines[i].separator)
            continue;
        if (lines[i].text.substr(0, kLineReadLimit) != kSeparador) {
            lines[i].text = kSeparador;
            lastReplaced = lastReplaced || i + 1 == m;
        }
        // A separator line with no line after it, or an empty one, keeps no label step.
        if (i + 1 < m && !lines[i + 1].empty()) {
            lines[i + 1].text =
                owner.own(normaliseLabelLine(lines[i + 1].text.substr(0, kLineReadLimit)));
            lines[i + 1].separator = false;
            lastReplaced = lastReplaced || i + 2 == m;
        }
    }
    return lastReplaced;
}

} // namespace

std::string normaliseLabelLine(std::string_view labelLine)
{
    std::string label(labelLine);
    const std::size_t length = label.size();
    if (length == 0)
        return label;
    if (!isLabelLetter(static_cast<unsigned char>(label[0])))
        label[0] = 'a';
    for (std::size_t k = 1; k + 1 < length; ++k)
        if (!isLabelCharacter(static_cast<unsigned char>(label[k])))
            label[k] = 'a';
    if (length > kLabelLimit) {
        label.resize(kLabelLimit - 1);
        label.push_back(':');
    }
    return label;
}

void analyseText(TextLines& text)
{
    auto& views = text.lines();
    Lines lines;
    lines.reserve(views.size() + views.size() / 8 + 2);
    for (std::string_view v : views)
        lines.push_back(Line{v, isSeparatorLine(v.substr(0, kLineReadLimit))});
    bool endsWithBreak = text.endsWithLineBreak();

    endsWithBreak = mergeEmptySections(lines) || endsWithBreak;
    removeEmptyLines(lines);
    spaceSeparators(lines);
    trimEnd(lines);
    endsWithBreak = normaliseMarkup(lines, text) || endsWithBreak;

    views.clear();
    views.shrink_to_fit();
    views.reserve(lines.size());
    for (const Line& l : lines)
        views.push_back(l.text);
    text.setEndsWithLineBreak(endsWithBreak);
}

void AnalisaTexto(EditorLines& lines)
{
    std::string result;
    lines.readAll([&](TextLines& text) {
        analyseText(text);
        result = text.join();
    });
    lines.replaceAll(std::move(result));
}

} // namespace quelmaro
