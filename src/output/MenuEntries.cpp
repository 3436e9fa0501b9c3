#include "output/MenuEntries.h"

#include "output/SetNames.h"

namespace quelmaro {

std::string EntryWriter::next(std::string_view labelLine, bool indexing, int number)
{
    if (!safe_)
        return labelEntry(labelLine, indexing, number);
    return names_.next(labelLine, indexing, number);
}

std::vector<std::string> writtenEntries(const TextLines& text, const std::vector<SectionSpan>& spans,
                                        bool indexing, bool safe)
{
    std::vector<std::string> entries;
    entries.reserve(spans.size());
    if (safe) {
        std::vector<std::string_view> labelLines;
        for (const SectionSpan& span : spans)
            labelLines.push_back(writtenLine(text, span.label, true));
        return safeEntries(labelLines, indexing);
    }
    for (const SectionSpan& span : spans)
        entries.push_back(labelEntry(text.line(span.label), indexing, span.number));
    return entries;
}

} // namespace quelmaro
