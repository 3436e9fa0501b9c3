#include "app/AnalysisWriter.h"

#include "app/Interruption.h"
#include "document/Error.h"
#include "document/TemporaryNames.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace quelmaro {

// The signals that stop a run go to the thread that reads the input, so that a read waiting on a
// pipe is interrupted: a thread started here has them blocked. Where no thread can be started (a
// limit on processes or on memory), there is none.
template <class Body> std::thread startWithoutStopSignals(Body body)
{
    sigset_t stop;
    sigemptyset(&stop);
    for (const int signal : kStopSignals)
        sigaddset(&stop, signal);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stop, &previous);
    std::thread thread;
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

// Writes one block at a time to a stream, on a thread of its own; without one, at once.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* out) : out_(out), thread_(startWithoutStopSignals([this] { run(); })) {}
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    ~BlockWriter()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    // Waits for the block before, then starts writing this one; its bytes must stay untouched until
    // the next call. Returns the system's error code of a failed write so far, or 0.
    int write(const char* data, std::size_t size)
    {
        if (!thread_.joinable()) {
            if (error_ == 0)
                error_ = writeBlock(data, size);
            return error_;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        const int error = error_;
        if (error == 0) {
            data_ = data;
            size_ = size;
            pending_ = true;
        }
        lock.unlock();
        changed_.notify_all();
        return error;
    }
    // Waits until the blocks given are written; the result as for write().
    int wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        return error_;
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return pending_ || stop_; });
            if (!pending_)
                return;
            const char* const data = data_;
            const std::size_t size = size_;
            lock.unlock();
            const int error = writeBlock(data, size);
            lock.lock();
            error_ = error;
            pending_ = false;
            lock.unlock();
            changed_.notify_all();
            lock.lock();
        }
    }

    int writeBlock(const char* data, std::size_t size)
    {
        errno = 0;
        return std::fwrite(data, 1, size, out_) == size ? 0 : (errno ? errno : EIO);
    }

    std::FILE* const out_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool pending_ = false;
    bool stop_ = false;
    int error_ = 0;
    std::thread thread_; // last: it starts once the rest is set up
};

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 19;
constexpr const char* kStandardOutputName = "(saída padrão)";

// A name in the file's folder that nothing uses yet, created empty and exclusively; of its own
// length, so that it fits wherever the file's name does.
std::FILE* createTemporary(const std::filesystem::path& file, std::filesystem::path& temporary)
{
    std::random_device seed;
    std::mt19937 random(seed());
    const std::filesystem::path folder = file.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(kTemporaryMark) + std::to_string(random() % 1000000);
        temporary = folder / name;
        errno = 0;
        if (std::FILE* f = std::fopen(temporary.string().c_str(), "wbx"))
            return f;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return nullptr;
}

// Whether the name is that of a folder: one that exists, or one written with a "/" at its end.
bool namesFolder(const std::string& path)
{
    std::error_code ec;
    return path.ends_with('/') || std::filesystem::is_directory(path, ec);
}

} // namespace

AnalysisWriter::AnalysisWriter(Mode mode, std::string path)
    : mode_(mode), path_(std::move(path)), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      capacity_(kBufferSize)
{
}

AnalysisWriter::~AnalysisWriter()
{
    blocks_.reset(); // waits for the block being written
    if (out_ && out_ != stdout)
        std::fclose(out_);
    if (!temporary_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
    }
}

void AnalysisWriter::commit()
{
    if (out_)
        return;
    if (mode_ != Mode::StandardOutput && namesFolder(path_))
        throw Error("O resultado não pode ser gravado em " + path_ + ": é o nome de uma pasta, não de um arquivo");
    switch (mode_) {
    case Mode::StandardOutput:
        out_ = stdout;
        break;
    case Mode::File:
        out_ = std::fopen(path_.c_str(), "wb");
        break;
    case Mode::FileViaTemporary: {
        // Through a link, the file it leads to is the one replaced.
        std::error_code ec;
        target_ = std::filesystem::is_symlink(path_, ec) ? std::filesystem::canonical(path_, ec)
                                                          : std::filesystem::path(path_);
        if (ec)
            target_ = path_;
        out_ = createTemporary(target_, temporary_);
        break;
    }
    }
    if (!out_)
        throw Error("Cannot create file " + path_);
    if (out_ != stdout)
        std::setvbuf(out_, nullptr, _IONBF, 0); // this class buffers
    else
        std::fflush(stdout);
    // What was held may have outgrown the buffer: it goes now, and the blocks are of one size again.
    writeNow({buffer_.get(), used_});
    used_ = 0;
    if (capacity_ > kBufferSize) {
        buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
        capacity_ = kBufferSize;
    }
    spare_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    blocks_ = std::make_unique<BlockWriter>(out_);
}

void AnalysisWriter::putSlow(std::string_view bytes)
{
    if (out_) {
        flush();
        if (bytes.size() >= capacity_) {
            if (const int error = blocks_->wait())
                writeFailed(error);
            writeNow(bytes);
            return;
        }
    } else {
        // Held until commit(): the buffer grows.
        const std::size_t capacity = std::max(capacity_ * 2, used_ + bytes.size());
        auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(buffer.get(), buffer_.get(), used_);
        buffer_ = std::move(buffer);
        capacity_ = capacity;
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void AnalysisWriter::flush()
{
    if (used_ == 0)
        return;
    if (const int error = blocks_->write(buffer_.get(), used_))
        writeFailed(error);
    std::swap(buffer_, spare_);
    used_ = 0;
}

void AnalysisWriter::writeNow(std::string_view bytes)
{
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size())
        writeFailed(errno);
}

void AnalysisWriter::writeFailed(int error)
{
    if (error == 0)
        error = EIO;
    if (mode_ == Mode::StandardOutput)
        throwIoError(kStandardOutputName, error);
    throw Error(path_ + ": Failed to Save Stream (" + ioErrorMessage(error) + ")");
}

void AnalysisWriter::close()
{
    commit();
    flush();
    if (const int error = blocks_->wait())
        writeFailed(error);
    blocks_.reset();
    if (out_ == stdout) {
        errno = 0;
        if (std::fflush(stdout) != 0)
            writeFailed(errno);
        return;
    }
    std::FILE* const f = out_;
    out_ = nullptr;
    errno = 0;
    if (std::fclose(f) != 0)
        writeFailed(errno);
    if (!temporary_.empty()) {
        std::error_code ec;
        // A file that is replaced keeps its permissions.
        const auto status = std::filesystem::status(target_, ec);
        if (!ec && std::filesystem::exists(status))
            std::filesystem::permissions(temporary_, status.permissions(), ec);
        // A signal before the rename stops the run with nothing changed; after it, the result is in place.
        throwIfInterrupted();
        std::filesystem::rename(temporary_, target_, ec);
        if (ec)
            throw Error("Cannot create file " + path_);
        temporary_.clear();
        passPointOfNoReturn();
    }
}

} // namespace quelmaro
