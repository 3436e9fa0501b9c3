#pragma once
// Where `analisar` writes the result while the input is still being read: the sink of an
// AnalysisPipeline. Nothing reaches the destination before commit(): until then the bytes are held
// in memory, so that a text without any separator line leaves nothing behind. After commit() they go
// out in blocks: while one block is being written, on a thread of its own, the next one is filled,
// so that the system's copying into the file overlaps the analysis. Lines are joined by CR LF.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace quelmaro {

class BlockWriter;

class AnalysisWriter {
public:
    enum class Mode {
        StandardOutput,
        // The file is created (or truncated) by commit().
        File,
        // The file is written under a temporary name in its folder and renamed into place by close(),
        // so that it appears only whole, and an input that is the same file is read to its end
        // unchanged. A file that is replaced keeps its permissions; through a link, the file it leads
        // to is replaced.
        FileViaTemporary,
    };

    // `path` is the file for the two file modes.
    AnalysisWriter(Mode mode, std::string path);
    AnalysisWriter(const AnalysisWriter&) = delete;
    AnalysisWriter& operator=(const AnalysisWriter&) = delete;
    // Closes what is open; a temporary file that close() did not rename goes.
    ~AnalysisWriter();

    // The pipeline's sink.
    void line(std::string_view text, bool /*made*/)
    {
        // Lines are joined: the line break goes in front of every line but the first.
        if (text.size() + 2 <= capacity_ - used_) {
            char* at = buffer_.get() + used_;
            if (lines_++ > 0) {
                at[0] = '\r';
                at[1] = '\n';
                at += 2;
            }
            if (!text.empty()) // an empty line may have no data pointer at all
                std::memcpy(at, text.data(), text.size());
            used_ = static_cast<std::size_t>(at - buffer_.get()) + text.size();
            return;
        }
        if (lines_++ > 0)
            put("\r\n");
        put(text);
    }
    void end(bool endsWithLineBreak)
    {
        if (endsWithLineBreak)
            put("\r\n");
    }

    // Opens the destination and writes what is held. Throws "Cannot create file %s", or a message
    // that the name is a folder's.
    void commit();
    bool committed() const { return out_ != nullptr; }
    // After end() and commit(): writes the rest and closes. Throws "Failed to Save Stream" naming the
    // file, or the I/O error of standard output.
    void close();

private:
    void put(std::string_view bytes)
    {
        if (bytes.size() <= capacity_ - used_) {
            if (!bytes.empty())
                std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return;
        }
        putSlow(bytes);
    }
    void putSlow(std::string_view bytes);
    // Hands the full buffer to the block writer and goes on with the other one.
    void flush();
    void writeNow(std::string_view bytes);
    [[noreturn]] void writeFailed(int error);

    Mode mode_;
    std::string path_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* out_ = nullptr;
    std::unique_ptr<BlockWriter> blocks_;
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<char[]> spare_; // the block being written
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::size_t lines_ = 0;
};

} // namespace quelmaro
