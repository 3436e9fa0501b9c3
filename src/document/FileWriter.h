#pragma once
// Buffered writing of one output file: the bytes go out exactly as given. Each operation tells
// whether it worked; error() then holds the system's error code. A file is complete on disk only
// once it is closed.

#include <cstdio>
#include <string>
#include <string_view>

namespace quelmaro {

class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter();

    // Creates the file, or truncates an existing one.
    bool create(const std::string& path);
    bool write(std::string_view bytes);
    // Flushes and closes; the file is closed afterwards even when this fails.
    bool close();
    int error() const { return error_; }

private:
    bool flush();

    std::FILE* file_ = nullptr;
    std::string buffer_;
    int error_ = 0;
};

} // namespace quelmaro
