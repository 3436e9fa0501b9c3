#pragma once
// Where the caret goes when the analysis rewrites the text. The analysis deletes and rewrites only
// empty lines, separator lines and label lines: every other line stays as it is, in its order,
// unless it becomes a label line (when the empty label line above it goes).

#include "document/EditorLines.h"
#include "document/TextLines.h"

#include <cstddef>

namespace quelmaro {

// The caret at byte `caret` of `before` as a byte of `after`, the analysis of `before`: on its own
// line, at its column, where that line survives as it was; else on the line as far below the
// nearest surviving line above it as before, but not past the next one, at its column where the
// line is that long.
std::size_t caretAfterAnalysis(const TextLines& before, const TextLines& after, std::size_t caret);

// AnalisaTexto, with the caret kept as caretAfterAnalysis says.
void analyseKeepingCaret(EditorLines& lines);

} // namespace quelmaro
