#pragma once
// One output file of a generation, created new where the run stages its set. Every operation is
// checked as it completes; a failure raises the I/O error naming the file by the name it is to have.

#include "document/FileWriter.h"

#include <string>
#include <string_view>

namespace quelmaro {

class OutputFile {
public:
    // `path` is where it is written, `shownAs` what messages call it.
    OutputFile(const std::string& path, std::string shownAs);
    void write(std::string_view bytes);
    void writeLine(std::string_view bytes); // the bytes and CR LF
    void close();

private:
    std::string shownAs_;
    FileWriter writer_;
};

} // namespace quelmaro
