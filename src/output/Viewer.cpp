#include "output/Viewer.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

namespace quelmaro {

namespace {

// A word of the program and what it compiles to: a ROM object's address, or a library command.
struct Word {
    std::string_view text;
    std::uint32_t address = 0;
    std::uint16_t library = 0;
    std::uint16_t command = 0;
};

constexpr Word kOpen{"\\<<", 0x2361E};
constexpr Word kClose{"\\>>", 0x23639};
constexpr Word kBeforeTitle[] = {{"CLLCD", 0x1A858}};
constexpr std::string_view kTitle = "Escolha";
// After the list, on its line.
constexpr Word kChoose[] = {{"1", 0x2A2C9}, {"CHOOSE", 0, 0x0AB, 0x05C}};
// The 48S series': after the list, on its line.
constexpr std::string_view kMenu = "TMENU";
// The line after: the chosen entry evaluated when CHOOSE leaves 1 above it.
constexpr Word kEvaluate[] = {{"IF", 0x22EC3}, {"1", 0x2A2C9}, {"==", 0x1E972},
                              {"THEN", 0x22EFA}, {"EVAL", 0x1A3BE}, {"END", 0x22FD5}};

std::string text(std::span<const Word> words)
{
    std::string line;
    for (const Word& word : words)
        line.append(line.empty() ? "" : " ").append(word.text);
    return line;
}

void compile(std::vector<CalculatorObject>& program, std::span<const Word> words)
{
    for (const Word& word : words)
        program.push_back(word.address != 0 ? romObject(word.address) : libraryCommand(word.library, word.command));
}

// Calls `use` with each entry in the menu's order, `entries[k]` a string or a view.
template <class Entries, class Use> void inMenuOrder(const Entries& entries, const MenuOrder& menu, const Use& use)
{
    if (menu.empty()) {
        for (std::size_t k = 0; k < entries.size(); ++k)
            use(entries[k]);
    }
    for (const std::uint32_t k : menu)
        use(entries[k]);
}

// The viewer's first line, before its entries: each series has its own.
std::string openingLine(CalculatorSeries series)
{
    if (series == CalculatorSeries::S)
        return std::string(kOpen.text) + " {";
    return std::string(kOpen.text) + " " + text(kBeforeTitle) + " \"" + std::string(kTitle) + "\" {";
}

} // namespace

void writeViewer(OutputFile& file, const EntryList& entries, const MenuOrder& menu, CalculatorSeries series)
{
    file.writeLine(openingLine(series));
    inMenuOrder(entries, menu, [&](std::string_view entry) { file.writeLine(entry); });
    if (series == CalculatorSeries::S) {
        file.write(" } " + std::string(kMenu) + " " + std::string(kClose.text));
        return;
    }
    file.writeLine(" } " + text(kChoose));
    file.write(text(kEvaluate) + " " + std::string(kClose.text));
}

std::optional<CalculatorSeries> viewerSeries(std::string_view file)
{
    // The first line of ours that opens a viewer: what comes before it in the installer and the
    // directory file has neither form, and the entries and sections come after it.
    std::optional<CalculatorSeries> first;
    std::size_t at = std::string_view::npos;
    for (const CalculatorSeries series : {CalculatorSeries::G, CalculatorSeries::S})
        if (const std::size_t found = file.find(openingLine(series)); found < at) {
            at = found;
            first = series;
        }
    return first;
}

void ViewerSeriesSearch::add(std::string_view piece)
{
    if (found_)
        return;
    // An opening line that starts in the tail ends in the piece, before any that starts in it; so
    // the earliest of each series is looked for in the joint of the two, then in the piece.
    std::size_t longest = 0;
    for (const CalculatorSeries series : {CalculatorSeries::G, CalculatorSeries::S})
        longest = std::max(longest, openingLine(series).size());
    const std::string joint = tail_ + std::string(piece.substr(0, longest - 1));
    std::size_t at = std::string_view::npos;
    for (const CalculatorSeries series : {CalculatorSeries::G, CalculatorSeries::S}) {
        const std::string line = openingLine(series);
        std::size_t found = joint.find(line);
        if (found == std::string::npos && (found = piece.find(line)) != std::string_view::npos)
            found += tail_.size();
        if (found < at) {
            at = found;
            found_ = series;
        }
    }
    tail_ = piece.size() >= longest - 1 ? std::string(piece.substr(piece.size() - (longest - 1)))
                                        : joint.substr(joint.size() - std::min(joint.size(), longest - 1));
}

CalculatorObject viewerObject(const std::vector<std::string>& entries, const MenuOrder& menu)
{
    std::vector<CalculatorObject> names;
    names.reserve(entries.size());
    inMenuOrder(entries, menu, [&](const std::string& entry) { names.push_back(globalName(entry)); });
    std::vector<CalculatorObject> program;
    compile(program, {&kOpen, 1});
    compile(program, kBeforeTitle);
    program.push_back(stringObject(std::string(kTitle)));
    program.push_back(listObject(std::move(names)));
    compile(program, kChoose);
    compile(program, kEvaluate);
    compile(program, {&kClose, 1});
    return programObject(std::move(program));
}

} // namespace quelmaro
