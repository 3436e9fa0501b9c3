#pragma once
// One output file of a generation (a section file, the installer file). Every operation is checked
// as it completes; a failure raises the I/O error naming the file. A file whose writing failed stays
// on disk as far as it got.

#include "document/FileWriter.h"

#include <string>
#include <string_view>

namespace quelmaro {

class OutputFile {
public:
    explicit OutputFile(std::string path);
    void write(std::string_view bytes);
    void writeLine(std::string_view bytes); // the bytes and CR LF
    void close();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    FileWriter writer_;
};

} // namespace quelmaro
