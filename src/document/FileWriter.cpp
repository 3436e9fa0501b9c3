#include "document/FileWriter.h"

#include <cerrno>
#include <cstring>

namespace quelmaro {

FileWriter::~FileWriter()
{
    if (file_)
        std::fclose(file_);
}

bool FileWriter::create(const std::string& path)
{
    return open(path, "wb");
}

bool FileWriter::createNew(const std::string& path)
{
    return open(path, "wbx");
}

bool FileWriter::open(const std::string& path, const char* mode)
{
    errno = 0;
    file_ = std::fopen(path.c_str(), mode);
    if (!file_) {
        error_ = errno ? errno : EIO;
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0); // this class buffers
    if (!buffer_)
        buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    used_ = 0;
    return true;
}

bool FileWriter::writeThrough(std::string_view bytes)
{
    if (!flush())
        return false;
    if (bytes.size() < kBufferSize) {
        std::memcpy(buffer_.get(), bytes.data(), bytes.size());
        used_ = bytes.size();
        return true;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = errno ? errno : EIO;
        return false;
    }
    return true;
}

bool FileWriter::flush()
{
    if (used_ == 0)
        return true;
    errno = 0;
    const bool ok = std::fwrite(buffer_.get(), 1, used_, file_) == used_;
    if (!ok)
        error_ = errno ? errno : EIO;
    used_ = 0;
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
