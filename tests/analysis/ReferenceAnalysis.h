#pragma once
// The text analysis done the slow way: every phase walks the editor lines one operation at a time,
// reads the line count and the lines afresh at every test and restarts from line 0 after each
// deletion. It is the yardstick for the fast pass.

#include "document/EditorLines.h"

#include <string>
#include <string_view>

namespace quelmaro::test {

// Runs the five phases on `lines`, which must hold a separator line. A separator line with no label
// line after it (or an empty one) is still cut to the separator text; its label step is skipped.
void referenceAnalysis(EditorLines& lines);

// The label line built from `labelLine` (a line as reading gives it, not empty).
std::string referenceLabelLine(std::string_view labelLine);

} // namespace quelmaro::test
