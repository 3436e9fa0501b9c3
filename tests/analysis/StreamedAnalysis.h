#pragma once
// The streamed analysis that the command line runs: the chunked reader feeding the pipeline.

#include "analysis/AnalysisPipeline.h"
#include "document/ChunkedLineReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro::test {

// Joins the lines by CR LF as they come, copying each one at once.
struct JoiningSink {
    std::string text;
    std::size_t lines = 0;
    std::size_t made = 0;
    int ends = 0;

    void line(std::string_view t, bool madeByThePass)
    {
        if (lines++ > 0)
            text += "\r\n";
        text.append(t);
        made += madeByThePass ? 1 : 0;
    }
    void end(bool endsWithLineBreak)
    {
        ++ends;
        if (endsWithLineBreak)
            text += "\r\n";
    }
};

struct StreamCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The analysis as `analisar` streams it: the text read in pieces of `chunkSize` bytes, each line
// pushed as it comes, the result joined by CR LF.
inline std::string streamedAnalysis(const std::string& bytes, std::size_t chunkSize)
{
    std::unique_ptr<std::FILE, StreamCloser> file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    ChunkedLineReader reader(file.get(), "entrada.txt", chunkSize);
    JoiningSink sink;
    AnalysisPipeline<JoiningSink> pipeline(sink);
    std::vector<MarkedLine> lines;
    while (reader.next(lines)) {
        for (const MarkedLine& line : lines)
            pipeline.push(line);
        pipeline.keepHeldLine();
    }
    pipeline.finish(reader.endsWithLineBreak());
    EXPECT_EQ(sink.ends, 1);
    return sink.text;
}

} // namespace quelmaro::test
