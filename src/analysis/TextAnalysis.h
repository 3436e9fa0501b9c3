#pragma once
// The text analysis: the clean-up pass that merges empty sections, removes empty lines, puts one
// empty line before each separator line, trims the end, cuts separator lines to the separator text
// and normalises the labels.
//
// It gives exactly the lines of the pass as described step by step (which restarts from line 0 after
// every deletion), in time linear in the number of lines: both entry points run the text through
// AnalysisPipeline (analysis/AnalysisPipeline.h), which also analyses a text while it is read.
// Precondition for all of them: the text holds a separator line (ExisteSeparador).

#include "document/EditorLines.h"
#include "document/TextLines.h"

#include <string>
#include <string_view>

namespace quelmaro {

// Rewrites the snapshot in place; new label lines are owned by it.
void analyseText(TextLines& text);

// The pass over the editor lines: the text comes out once and goes back in one edit.
void AnalisaTexto(EditorLines& lines);

// A label line as the pass leaves it: the first character a label letter, the characters up to the
// next-to-last label characters (others become "a"), the last one unchanged, and a line of more than
// 26 characters cut to its first 25 followed by ":". `labelLine` is the line as reading gives it.
std::string normaliseLabelLine(std::string_view labelLine);
// The same into `into`, which is overwritten (so that its room can serve line after line).
void normaliseLabelLine(std::string_view labelLine, std::string& into);

} // namespace quelmaro
