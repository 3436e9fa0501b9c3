#include "output/LineBreaking.h"

#include "output/CalculatorImport.h"

#include <optional>

namespace quelmaro {

namespace {

// Calls `visit` with each piece of the line in order.
template <class Visit> void forEachPiece(std::string_view line, char scheme, const Visit& visit)
{
    constexpr auto width = static_cast<std::size_t>(kScreenColumns);
    // Only a hard cut needs the sequences, and most lines have none.
    std::optional<std::vector<TranslatedSequence>> sequences;
    std::size_t sequence = 0;
    std::size_t from = 0;
    while (line.size() - from > width) {
        std::size_t end = 0;
        for (std::size_t cut = from + width; cut > from && end == 0; --cut)
            if (line[cut - 1] != ' ' && line[cut] == ' ')
                end = cut;
        if (end == 0) {
            end = from + width;
            // Sequences hold no space, so only a hard cut can fall inside one. At most one holds
            // the cut; it is shorter than the width, so the piece is never empty.
            if (!sequences)
                sequences = translatedSequences(line, scheme);
            while (sequence < sequences->size() && (*sequences)[sequence].at + (*sequences)[sequence].length <= end)
                ++sequence;
            if (sequence < sequences->size() && (*sequences)[sequence].at < end)
                end = (*sequences)[sequence].at;
        }
        visit(line.substr(from, end - from));
        from = end;
        while (from < line.size() && line[from] == ' ')
            ++from;
    }
    if (from < line.size() || from == 0)
        visit(line.substr(from));
}

} // namespace

std::vector<std::string_view> screenPieces(std::string_view line, char scheme)
{
    std::vector<std::string_view> pieces;
    forEachPiece(line, scheme, [&](std::string_view piece) { pieces.push_back(piece); });
    return pieces;
}

} // namespace quelmaro
