#include "document/Markup.h"

namespace quelmaro {

bool ExisteSeparador(const EditorLines& lines)
{
    const int n = lines.count();
    for (int i = 0; i < n; ++i)
        if (isSeparatorLine(lines.line(i)))
            return true;
    return false;
}

bool ExisteSeparador(const TextLines& lines)
{
    const int n = lines.count();
    for (int i = 0; i < n; ++i)
        if (isSeparatorLine(lines.line(i)))
            return true;
    return false;
}

} // namespace quelmaro
