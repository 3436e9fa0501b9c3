#include "output/SafeSections.h"

#include "output/CalculatorImport.h"
#include "output/SectionScan.h"

#include <vector>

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

namespace {

// Whether the mend removes a problem from the output.
class MendFilter {
public:
    MendFilter(const TextLines& text, char scheme) : spans_(scanSections(text)), scheme_(scheme) {}

    bool removes(ProblemKind kind, int section, int line) const
    {
        switch (kind) {
        case ProblemKind::Backslash: return inString(section, line);
        case ProblemKind::Quote: return scheme_ == '3' && inString(section, line);
        case ProblemKind::OpenString: return scheme_ == '3';
        default: return false;
        }
    }

private:
    // Whether the line lies in its section's string: the label line up to the closing line.
    bool inString(int section, int line) const
    {
        const SectionSpan& span = spans_[static_cast<std::size_t>(section)];
        const int last = span.closing < 0 ? span.end - 1 : span.closing;
        return line >= span.label && line <= last;
    }

    std::vector<SectionSpan> spans_;
    char scheme_;
};

} // namespace

std::vector<OutputProblem> problemsAfterMend(std::vector<OutputProblem> problems, const TextLines& text,
                                             char scheme)
{
    const MendFilter filter(text, scheme);
    std::erase_if(problems, [&](const OutputProblem& p) { return filter.removes(p.kind, p.section, p.line); });
    return problems;
}

void checkWrittenOutput(const TextLines& text, const TransferOptions& options, bool indexing, bool safe,
                        const ProblemVisitor& visit)
{
    if (!safe) {
        checkOutput(text, options, indexing, visit);
        return;
    }
    const MendFilter filter(text, options.scheme);
    checkOutput(text, options, indexing, [&](const FoundProblem& p) {
        if (!filter.removes(p.kind, p.section, p.line))
            visit(p);
    });
}

} // namespace quelmaro
