#include "analysis/TextAnalysis.h"

#include "document/Markup.h"

#include <algorithm>
#include <vector>

namespace quelmaro {

namespace {

constexpr std::size_t kLabelLimit = 26;

// The lines being analysed, with whether each is a separator line worked out once: the passes only
// move lines, insert empty ones and replace label lines, none of which makes or unmakes a separator.
struct Lines {
    std::vector<std::string_view>& text;
    std::vector<char> separator;

    std::size_t size() const { return text.size(); }
    bool empty(std::size_t k) const { return text[k].empty(); }
    void copy(std::size_t to, std::size_t from)
    {
        text[to] = text[from];
        separator[to] = separator[from];
    }
    void resize(std::size_t n)
    {
        text.resize(n);
        separator.resize(n);
    }
};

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
            lines.copy(out++, k);
    };
    for (;;) {
        // The scan never looks at the last line.
        while (j + 1 < n && !lines.separator[j])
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
            while (k < n && lines.empty(k))
                ++k;
            if (k >= n) {
                keep(q, n);
                phaseOver = true;
                break;
            }
            keep(q, k);
            if (lines.separator[k]) {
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
    const std::size_t n = lines.size();
    if (n < 2)
        return;
    std::size_t out = 0;
    for (std::size_t k = 0; k + 1 < n; ++k)
        if (!lines.empty(k))
            lines.copy(out++, k);
    lines.copy(out++, n - 1);
    lines.resize(out);
}

// Spacing: one empty line before every separator line on line 2 or below.
void spaceSeparators(Lines& lines)
{
    const std::size_t n = lines.size();
    std::size_t added = 0;
    for (std::size_t k = 2; k < n; ++k)
        added += lines.separator[k] ? 1 : 0;
    if (added == 0)
        return;
    lines.resize(n + added);
    std::size_t to = n + added;
    for (std::size_t k = n; k-- > 2;) {
        lines.copy(--to, k);
        if (lines.separator[k]) {
            --to;
            lines.text[to] = {};
            lines.separator[to] = false;
        }
    }
}

// Trimming the end: the last line when it is empty, and the empty lines right above the last line.
void trimEnd(Lines& lines)
{
    if (lines.size() == 0)
        return;
    const std::size_t last = lines.size() - 1;
    std::size_t runStart = last;
    while (runStart > 0 && lines.empty(runStart - 1))
        --runStart;
    const bool lastEmpty = lines.empty(last);
    lines.copy(runStart, last);
    lines.resize(runStart + (lastEmpty ? 0 : 1));
}

// Separator and label lines. Replacing a line deletes it and inserts the new text; done on the last
// line of a text that does not end with a line break, that leaves the text ending with one.
// Returns whether the last line was replaced.
bool normaliseMarkup(Lines& lines, TextLines& owner)
{
    const std::size_t m = lines.size();
    bool lastReplaced = false;
    for (std::size_t i = 0; i < m; ++i) {
        if (!lines.separator[i])
            continue;
        if (lines.text[i].substr(0, kLineReadLimit) != kSeparador) {
            lines.text[i] = kSeparador;
            lastReplaced = lastReplaced || i + 1 == m;
        }
        // A separator line with no line after it, or an empty one, keeps no label step.
        if (i + 1 < m && !lines.empty(i + 1)) {
            lines.text[i + 1] =
                owner.own(normaliseLabelLine(lines.text[i + 1].substr(0, kLineReadLimit)));
            lines.separator[i + 1] = false;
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
    Lines lines{text.lines(), separatorFlags(text)};
    bool endsWithBreak = text.endsWithLineBreak();

    endsWithBreak = mergeEmptySections(lines) || endsWithBreak;
    removeEmptyLines(lines);
    spaceSeparators(lines);
    trimEnd(lines);
    endsWithBreak = normaliseMarkup(lines, text) || endsWithBreak;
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
