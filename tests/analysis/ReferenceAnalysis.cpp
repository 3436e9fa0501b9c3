#include "analysis/ReferenceAnalysis.h"

namespace quelmaro::test {
namespace {

// Kept apart from the core's constant on purpose, so that a typo there shows up as a mismatch.
const std::string kSeparatorText = "$.---->>>> Separador <<<<----.$";

bool isSeparator(const std::string& line)
{
    return line.find(kSeparatorText) != std::string::npos;
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isLabelChar(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '\b';
}

void replaceLine(EditorLines& lines, int i, const std::string& text)
{
    lines.deleteLine(i);
    lines.insertLine(i, text);
}

// A separator line that follows an earlier label line with only empty lines in between goes,
// together with the line after it.
void mergeEmptySections(EditorLines& lines)
{
    int i = 0;
    for (;;) {
        while (i <= lines.count() - 2 && !isSeparator(lines.line(i)))
            ++i;
        if (i > lines.count() - 2)
            return;
        int q = i + 2; // line i + 1 is the label line, whatever it holds
        while (q <= lines.count() - 1 && lines.line(q).empty())
            ++q;
        if (q > lines.count() - 1)
            return;
        if (isSeparator(lines.line(q))) {
            lines.deleteLine(q);
            lines.deleteLine(q);
            i = 0;
        } else {
            i = q + 1;
        }
    }
}

// Every empty line above the last line goes.
void removeEmptyLines(EditorLines& lines)
{
    int i = 0;
    while (i < lines.count() - 1) {
        if (lines.line(i).empty()) {
            lines.deleteLine(i);
            i = 0;
        } else {
            ++i;
        }
    }
}

// One empty line before every separator line from line 2 on.
void spaceSeparators(EditorLines& lines)
{
    int j = 2;
    while (j <= lines.count() - 1) {
        if (isSeparator(lines.line(j))) {
            lines.insertLine(j, "");
            j += 2;
        } else {
            ++j;
        }
    }
}

// Empty lines at the end go: the last line, then upwards until a line that is not empty.
void trimEnd(EditorLines& lines)
{
    int i = lines.count() - 1;
    if (i >= 0 && lines.line(i).empty())
        lines.deleteLine(i);
    for (;;) {
        --i;
        if (i < 0)
            return;
        if (!lines.line(i).empty())
            return;
        lines.deleteLine(i);
    }
}

// Separator lines become exactly the separator text; the line after each one is normalised.
void normaliseMarkup(EditorLines& lines)
{
    const int m = lines.count();
    for (int i = 0; i < m; ++i) {
        const std::string current = lines.line(i);
        if (isSeparator(current) && current != kSeparatorText) {
            const std::size_t at = current.find(kSeparatorText);
            replaceLine(lines, i, current.substr(at, kSeparatorText.size()));
        }
        if (isSeparator(lines.line(i))) {
            const std::string label = lines.line(i + 1);
            if (!label.empty())
                replaceLine(lines, i + 1, referenceLabelLine(label));
        }
    }
}

} // namespace

std::string referenceLabelLine(std::string_view labelLine)
{
    std::string result(labelLine);
    const std::size_t length = result.size();
    if (length >= 1 && !isLetter(result[0]))
        result[0] = 'a';
    for (std::size_t k = 1; k + 1 < length; ++k)
        if (!isLabelChar(result[k]))
            result[k] = 'a';
    if (length > 26) {
        result.resize(25);
        result += ':';
    }
    return result;
}

void referenceAnalysis(EditorLines& lines)
{
    mergeEmptySections(lines);
    removeEmptyLines(lines);
    spaceSeparators(lines);
    trimEnd(lines);
    normaliseMarkup(lines);
}

} // namespace quelmaro::test
