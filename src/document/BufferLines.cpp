#include "document/BufferLines.h"

#include "document/Error.h"

#include <algorithm>

namespace quelmaro {

std::string BufferLines::line(int i) const
{
    if (i < 0 || i >= buffer().rowCount())
        return {};
    return std::string(buffer().row(i).substr(0, kLineReadLimit));
}

void BufferLines::insertLine(int i, std::string_view s)
{
    const auto insertion = buffer().lineInsertion(i, s, maxLength_);
    if (!insertion)
        return;
    const TextBuffer::Edit& change = insertion->edit;
    if (change.bytes.empty())
        setCaretPosition(change.from);
    else
        edit(change, change.from + change.bytes.size());
    if (!insertion->complete)
        throw Error("RichEdit line insertion error");
}

void BufferLines::deleteLine(int i)
{
    const auto deletion = buffer().lineDeletion(i);
    if (!deletion)
        return;
    if (deletion->to == deletion->from)
        setCaretPosition(deletion->from);
    else
        edit(*deletion, deletion->from);
}

void BufferLines::save(const std::string& path) const
{
    saveText(path, buffer().bytes());
}

int BufferLines::findLine(std::string_view needle, std::size_t within, int from) const
{
    return buffer().findRow(needle, within, from);
}

void BufferLines::readAll(const std::function<void(TextLines&)>& use) const
{
    TextLines lines = TextLines::split(buffer().bytes());
    use(lines);
}

void BufferLines::replaceAll(std::string text)
{
    if (text.size() > maxLength_)
        throw Error("RichEdit line insertion error");
    assign(std::move(text));
}

} // namespace quelmaro
