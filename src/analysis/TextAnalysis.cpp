#include "analysis/TextAnalysis.h"

#include "analysis/AnalysisPipeline.h"
#include "document/Markup.h"

#include <algorithm>
#include <vector>

namespace quelmaro {

namespace {

constexpr std::size_t kLabelLimit = 26;

// Collects the result as the new lines of the snapshot; made label lines are owned by it.
struct SnapshotSink {
    TextLines& owner;
    std::vector<std::string_view>& lines;
    bool endsWithLineBreak = false;

    void line(std::string_view text, bool made)
    {
        lines.push_back(made ? owner.own(std::string(text)) : text);
    }
    void end(bool endsWithBreak) { endsWithLineBreak = endsWithBreak; }
};

} // namespace

void normaliseLabelLine(std::string_view labelLine, std::string& into)
{
    const std::size_t length = labelLine.size();
    // Only what stays is looked at: a line over the limit keeps its first 25 characters.
    const std::size_t kept = length > kLabelLimit ? kLabelLimit - 1 : length;
    into.assign(labelLine.substr(0, kept));
    if (length == 0)
        return;
    if (!isLabelLetter(static_cast<unsigned char>(into[0])))
        into[0] = 'a';
    // Characters 2 to L - 1; when the line is cut, all of the kept ones from the second on.
    const std::size_t lastTested = length > kLabelLimit ? kept : length - 1;
    for (std::size_t k = 1; k < lastTested; ++k)
        if (!isLabelCharacter(static_cast<unsigned char>(into[k])))
            into[k] = 'a';
    if (length > kLabelLimit)
        into.push_back(':');
}

std::string normaliseLabelLine(std::string_view labelLine)
{
    std::string label;
    normaliseLabelLine(labelLine, label);
    return label;
}

void analyseText(TextLines& text)
{
    const std::vector<char> separator = separatorFlags(text);
    const int n = text.count();
    std::vector<std::string_view> result;
    // Spacing adds at most one line per separator line.
    result.reserve(static_cast<std::size_t>(n) +
                   static_cast<std::size_t>(std::count(separator.begin(), separator.end(), 1)));

    SnapshotSink sink{text, result};
    AnalysisPipeline<SnapshotSink> pipeline(sink);
    for (int k = 0; k < n; ++k)
        pipeline.push({text.fullLine(k), separator[static_cast<std::size_t>(k)] != 0});
    pipeline.finish(text.endsWithLineBreak());

    text.replaceLines(std::move(result));
    text.setEndsWithLineBreak(sink.endsWithLineBreak);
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
