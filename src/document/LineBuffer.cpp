#include "document/LineBuffer.h"

namespace quelmaro {

void LineBuffer::edit(const TextBuffer::Edit& change, std::size_t caret)
{
    text_.replace(change.from, change.to, change.bytes);
    caret_ = caret;
    notifyChanged();
}

void LineBuffer::assign(std::string text)
{
    caret_ = 0;
    if (text == text_.bytes())
        return;
    text_.assign(std::move(text));
    notifyChanged();
}

} // namespace quelmaro
