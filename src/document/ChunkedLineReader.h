#pragma once
// Reading a text piece by piece, for the passes that stream it instead of holding it whole.

#include "document/TextFile.h"
#include "document/TextLines.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace quelmaro {

// Pieces of this size keep what is read in the processor's cache: reading in larger ones is slower.
inline constexpr std::size_t kReadChunkSize = std::size_t{1} << 17;

// Reads the rest of the stream once, only to check it as readTextBytes does: throws the same messages
// for a NUL byte and for a text longer than `limit` once its line breaks are CR LF. Returns whether the
// separator text occurs anywhere in it (a separator line is then likely, not certain: reading a line
// sees only its first kLineReadLimit characters). Leaves the stream at its end. Reads in pieces of
// `chunkSize` bytes; on an unbuffered stream, one system call each.
bool checkTextStream(std::FILE* stream, const std::string& name, std::size_t limit = kTextLimit,
                     std::size_t chunkSize = kReadChunkSize);

// Reads a text piece by piece and cuts it into lines as TextLines::split does: CR LF, a lone CR and a
// lone LF each end a line, also when a piece ends between the CR and the LF. Each line comes marked
// when it is a separator line. The text is checked on the way as readTextBytes checks it (a NUL byte,
// a text longer than `limit` with its line breaks counted as CR LF), with the same messages.
// It holds one piece of `chunkSize` bytes, or one line when a line is longer than that. On an
// unbuffered stream each piece is read straight into it, in one system call.
class ChunkedLineReader {
public:
    // `name` is what messages call the stream. The stream is read from where it stands.
    ChunkedLineReader(std::FILE* stream, std::string name, std::size_t chunkSize = kReadChunkSize,
                      std::size_t limit = kTextLimit);
    ChunkedLineReader(const ChunkedLineReader&) = delete;
    ChunkedLineReader& operator=(const ChunkedLineReader&) = delete;

    // Replaces `lines` by the lines that the next piece completes, in order; false once the text is
    // over (then `lines` is empty). The views are valid until the next call.
    bool next(std::vector<MarkedLine>& lines);

    // Whether the text read so far ends with a line break (never for the empty text); once next()
    // has answered false, whether the text does.
    bool endsWithLineBreak() const { return lineCount_ > 0 && !lastLineOpen_; }
    // Whether any line handed out so far is a separator line.
    bool separatorSeen() const { return separatorSeen_; }
    std::size_t lineCount() const { return lineCount_; }

private:
    static constexpr std::size_t kBlock = 64;
    static std::unique_ptr<char[]> allocate(std::size_t capacity);
    void cut(std::vector<MarkedLine>& lines, std::size_t from);
    void grow();

    std::FILE* stream_;
    std::string name_;
    std::size_t limit_;
    std::unique_ptr<char[]> data_;
    std::size_t capacity_;
    std::size_t filled_ = 0;    // bytes in data_
    std::size_t lineStart_ = 0; // where the line not yet ended begins
    std::size_t textSize_ = 0;  // of the lines handed out, line breaks counted as CR LF
    std::size_t lineCount_ = 0;
    bool skipLf_ = false; // the last piece ended with a CR: an LF at the start of the next one is its pair
    bool lastLineOpen_ = false;
    bool separatorSeen_ = false;
    bool finished_ = false;
};

} // namespace quelmaro
