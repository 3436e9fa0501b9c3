#include "output/SafeSections.h"

#include "output/CalculatorImport.h"
#include "output/SectionScan.h"

#include <algorithm>

namespace quelmaro {

std::string safeString(std::string_view string, char scheme)
{
    std::string doubled;
    doubled.reserve(string.size());
    for (char c : string) {
        doubled += c;
        if (c == '\\' && translatesBackslashes(scheme))
            doubled += '\\';
    }
    if (scheme != '3' || doubled.find('"') == std::string::npos)
        return "\"" + doubled + "\"";
    std::string program = "\\<< \"";
    bool first = true;
    std::size_t from = 0;
    while (true) {
        const std::size_t quote = doubled.find('"', from);
        const std::string_view part = std::string_view(doubled).substr(from, quote - from);
        if (first)
            program.append(part).append("\"");
        else
            program.append(" 34 CHR + \"").append(part).append("\" +");
        first = false;
        if (quote == std::string::npos)
            break;
        from = quote + 1;
    }
    return program + " \\>>";
}

std::vector<OutputProblem> problemsAfterMend(std::vector<OutputProblem> problems, const TextLines& text,
                                             char scheme)
{
    const std::vector<SectionSpan> spans = scanSections(text);
    // Whether the line lies in its section's string: the label line up to the closing line.
    const auto inString = [&](const OutputProblem& p) {
        const SectionSpan& span = spans[static_cast<std::size_t>(p.section)];
        const int last = span.closing < 0 ? span.end - 1 : span.closing;
        return p.line >= span.label && p.line <= last;
    };
    const auto mended = [&](const OutputProblem& p) {
        switch (p.kind) {
        case ProblemKind::Backslash: return inString(p);
        case ProblemKind::Quote: return scheme == '3' && inString(p);
        case ProblemKind::OpenString: return scheme == '3';
        default: return false;
        }
    };
    problems.erase(std::remove_if(problems.begin(), problems.end(), mended), problems.end());
    return problems;
}

} // namespace quelmaro
