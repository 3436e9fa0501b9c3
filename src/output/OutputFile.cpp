#include "output/OutputFile.h"

#include "document/Error.h"

namespace quelmaro {

OutputFile::OutputFile(const std::string& path, std::string shownAs) : shownAs_(std::move(shownAs))
{
    if (!writer_.createNew(path))
        throwIoError(shownAs_, writer_.error());
}

void OutputFile::write(std::string_view bytes)
{
    if (!writer_.write(bytes))
        throwIoError(shownAs_, writer_.error());
}

void OutputFile::writeLine(std::string_view bytes)
{
    write(bytes);
    write("\r\n");
}

void OutputFile::close()
{
    if (!writer_.close())
        throwIoError(shownAs_, writer_.error());
}

} // namespace quelmaro
