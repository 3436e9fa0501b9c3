#include "output/ImportedSection.h"

#include "output/CalculatorImport.h"
#include "output/InstallerRun.h"
#include "output/MenuEntries.h"
#include "output/SetNames.h"

namespace quelmaro {

std::string heldString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how)
{
    if (how.binary)
        return binaryString(text, span, how);
    const char scheme = how.transfer.scheme;
    // The mend's program under scheme 3 rebuilds the string whole, its lines joined by LF as the
    // scheme reads CR LF; any other file is read as the calculator reads it, and its entry gets the
    // last object: the string, or what follows the last quote that cuts it.
    if (how.safe && scheme == kProgramScheme)
        return sectionString(text, span, how, "\n");
    std::string held = lastString(importedBytes(sectionBody(text, span, how), scheme)).value_or(std::string());
    if (scheme == '0')
        return held;
    std::string joined;
    joined.reserve(held.size());
    for (std::size_t k = 0; k < held.size(); ++k) {
        if (held[k] == '\r' && k + 1 < held.size() && held[k + 1] == '\n')
            continue;
        joined += held[k];
    }
    return joined;
}

std::vector<std::string> screenLines(std::string_view held, int columns)
{
    std::vector<std::string> lines;
    const auto width = static_cast<std::size_t>(columns);
    std::size_t from = 0;
    while (true) {
        const std::size_t end = held.find('\n', from);
        const std::string_view line = held.substr(from, end == std::string_view::npos ? end : end - from);
        std::size_t k = 0;
        do {
            lines.emplace_back(line.substr(k, width));
            k += width;
        } while (k < line.size());
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    return lines;
}

std::vector<std::string> heldEntries(const TextLines& text, const std::vector<SectionSpan>& spans,
                                     const GenerationOptions& how)
{
    std::vector<std::string> entries = writtenEntries(text, spans, how.indexing, how.safe);
    return how.binary ? binaryEntries(entries) : entries;
}

std::vector<std::string> menuEntries(const TextLines& text, const GenerationOptions& how,
                                     const LabelComparison& compare)
{
    std::vector<std::string> entries = heldEntries(text, scanSections(text), how);
    if (how.sorting)
        sortMenu(entries, compare);
    return entries;
}

} // namespace quelmaro
