#include "document/SeparatorInsertion.h"

#include "document/Markup.h"

namespace quelmaro {

void InsereSeparador(EditorLines& editor, std::string_view label, int& linhaCursor)
{
    linhaCursor = editor.caretRow();
    const int k = linhaCursor;
    int c = 0;
    if (k != 0) {
        if (!editor.line(k).empty()) {
            editor.appendLine("");
            c = 1;
        }
        editor.appendLine("");
        ++c;
    }
    editor.insertLine(k + c, kSeparador);
    editor.insertLine(k + c + 1, std::string(label) + ":");
    if (editor.count() - 4 <= k) {
        editor.scrollToEnd();
        editor.scrollOneRowUp();
        editor.scrollOneRowUp();
    }
}

char filterLabelKey(char typed)
{
    return isLabelCharacter(static_cast<unsigned char>(typed)) ? typed : '\0';
}

LabelFieldState labelFieldChanged(std::string_view text)
{
    if (text.empty())
        return {false, std::nullopt};
    if (text.front() >= '0' && text.front() <= '9') {
        std::string fixed(text);
        fixed.front() = 'a';
        return {true, std::move(fixed)};
    }
    return {true, std::nullopt};
}

} // namespace quelmaro
