#pragma once
// Writing the markup of a new section at the caret, and the rules of the label field.

#include "document/EditorLines.h"

#include <optional>
#include <string>
#include <string_view>

namespace quelmaro {

// Inserts a separator line and the label line `label` + ":" at the caret's row; below row 0 it first
// appends one or two empty lines at the end of the text. `linhaCursor` receives the caret row that
// the insertion starts from. Scrolls the view to the end when the insertion lies near it.
void InsereSeparador(EditorLines& editor, std::string_view label, int& linhaCursor);

// The label field holds at most this many characters.
inline constexpr int kLabelFieldMaxLength = 25;

// The typed-character filter of the label field: a character it refuses comes back as code 0.
char filterLabelKey(char typed);

// What a change of the label field's text leads to.
struct LabelFieldState {
    bool insertEnabled;                 // sbInsereSeparador follows a non-empty field
    std::optional<std::string> newText; // set when a digit in front must become "a"
};
LabelFieldState labelFieldChanged(std::string_view text);

// Whether the analysis and the Next button are enabled for an editor of `lineCount` lines.
inline bool editorActionsEnabled(int lineCount)
{
    return lineCount != 0;
}

} // namespace quelmaro
