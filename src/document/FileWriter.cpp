#include "document/FileWriter.h"

#include <cerrno>
#include <cstring>

namespace quelmaro {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

FileWriter::~FileWriter()
{
    if (file_)
        std::fclose(file_);
}

bool FileWriter::create(const std::string& path)
{
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error_ = errno ? errno : EIO;
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0); // this class buffers
    buffer_.reserve(kBufferSize);
    return true;
}

bool FileWriter::write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > kBufferSize) {
        if (!flush())
            return false;
        if (bytes.size() >= kBufferSize) {
            errno = 0;
            if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
                error_ = errno ? errno : EIO;
                return false;
            }
            return true;
        }
    }
    buffer_.append(bytes);
    return true;
}

bool FileWriter::flush()
{
    if (buffer_.empty())
        return true;
    errno = 0;
    const std::size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    const bool ok = written == buffer_.size();
    if (!ok)
        error_ = errno ? errno : EIO;
    buffer_.clear();
    return ok;
}

bool FileWriter::close()
{
    if (!file_)
        return true;
    const bool flushed = flush();
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (flushed && !closed)
        error_ = errno ? errno : EIO;
    return flushed && closed;
}

} // namespace quelmaro
