#pragma once
// Buffered writing of one output file: the bytes go out exactly as given. Each operation tells
// whether it worked; error() then holds the system's error code. A file is complete on disk only
// once it is closed.

#include <cstdio>
#include <cstring>
#include <memory>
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
    // Creates the file only if nothing of that name exists, not even a symbolic link.
    bool createNew(const std::string& path);
    bool write(std::string_view bytes)
    {
        // Most writes are short and land in the buffer.
        if (bytes.size() <= kBufferSize - used_) {
            if (bytes.empty()) // an empty view may have no data at all
                return true;
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return true;
        }
        return writeThrough(bytes);
    }
    // Flushes and closes; the file is closed afterwards even when this fails.
    bool close();
    int error() const { return error_; }

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;
    bool open(const std::string& path, const char* mode);
    bool writeThrough(std::string_view bytes);
    bool flush();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
};

} // namespace quelmaro
