#include "output/OutputFile.h"

#include "document/Error.h"

namespace quelmaro {

OutputFile::OutputFile(std::string path) : path_(std::move(path))
{
    if (!writer_.create(path_))
        throwIoError(path_, writer_.error());
}

namespace {

// A file whose writing failed stays on disk as far as it got; the message says so.
[[noreturn]] void throwIncomplete(const std::string& path, int systemError)
{
    throw Error(path + ": " + ioErrorMessage(systemError) + " (arquivo incompleto)");
}

} // namespace

void OutputFile::write(std::string_view bytes)
{
    if (!writer_.write(bytes))
        throwIncomplete(path_, writer_.error());
}

void OutputFile::writeLine(std::string_view bytes)
{
    write(bytes);
    write("\r\n");
}

void OutputFile::close()
{
    if (!writer_.close())
        throwIncomplete(path_, writer_.error());
}

} // namespace quelmaro
