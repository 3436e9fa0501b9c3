#include "output/SectionFile.h"

#include "output/LineBreaking.h"
#include "output/SafeSections.h"

#include <vector>

namespace quelmaro {

void walkLine(const TextLines& text, int i, const GenerationOptions& how, StringSink& sink)
{
    const std::string_view line = writtenLine(text, i, how.safe);
    if (!how.breakLines || line.size() <= static_cast<std::size_t>(kScreenColumns)) {
        sink.write(line);
        return;
    }
    // The mend doubles every backslash, so no sequence is translated that a cut could split.
    const std::vector<std::string_view> pieces = screenPieces(line, how.safe ? '0' : how.transfer.scheme);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k > 0)
            sink.lineBreak();
        sink.write(pieces[k]);
    }
}

int walkString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how, StringSink& sink)
{
    sink.write(writtenLine(text, span.label, how.safe));
    sink.lineBreak();
    const int closing = stringClosing(text, span, how.safe);
    const int last = closing < 0 ? span.end - 1 : closing;
    for (int j = span.firstContent; j <= last; ++j) {
        walkLine(text, j, how, sink);
        if (j == closing)
            break;
        sink.lineBreak();
        sink.lineDone(j);
    }
    return closing;
}

namespace {

// A string taking the section's bytes, as OutputFile does.
struct BytesSink {
    std::string& bytes;
    void write(std::string_view more) { bytes.append(more); }
    void reserveMore(std::size_t more) { bytes.reserve(bytes.size() + more); }
};

// The string with `lineEnd` for each break.
class JoiningSink final : public StringSink {
public:
    JoiningSink(std::string& string, std::string_view lineEnd) : string_(string), lineEnd_(lineEnd) {}
    void write(std::string_view bytes) override { string_.append(bytes); }
    void lineBreak() override { string_.append(lineEnd_); }

private:
    std::string& string_;
    std::string_view lineEnd_;
};

// The string as the section's file writes it: straight into the file, or held for the mend.
template <class Out> class BodySink final : public StringSink {
public:
    BodySink(Out& out, std::string* held, const std::function<void(int)>& lineWritten)
        : out_(out), held_(held), lineWritten_(lineWritten)
    {
    }
    void write(std::string_view bytes) override
    {
        if (held_)
            held_->append(bytes);
        else
            out_.write(bytes);
    }
    void lineBreak() override { write("\r\n"); }
    void lineDone(int i) override
    {
        if (lineWritten_)
            lineWritten_(i);
    }

private:
    Out& out_;
    std::string* held_;
    const std::function<void(int)>& lineWritten_;
};

// The section's bytes after the header, each piece handed to `out` in order.
template <class Out>
bool writeBody(Out& out, const TextLines& text, const SectionSpan& span, const GenerationOptions& how,
               const std::function<void(int)>& lineWritten)
{
    // The string from the label line to the closing quote: written as it goes, or held for the
    // mend.
    std::string held;
    // A section of megabytes is made at its size, not by doubling: the text's bytes, each line's
    // break and the two quotes (more when broken for the screen); the string held for the mend
    // likewise, and the mend's at its own size.
    std::size_t size = writtenLine(text, span.label, how.safe).size() + 4;
    for (int j = span.firstContent; j < span.end; ++j)
        size += text.fullLine(j).size() + 2;
    if (how.safe)
        held.reserve(size);
    else
        out.reserveMore(size);
    if (!how.safe)
        out.write("\"");
    BodySink<Out> string(out, how.safe ? &held : nullptr, lineWritten);
    const int closing = walkString(text, span, how, string);
    if (how.safe) {
        std::size_t mended = 0;
        writeSafeString(held, how.transfer.scheme, [&](std::string_view bytes) { mended += bytes.size(); });
        out.reserveMore(mended);
        writeSafeString(held, how.transfer.scheme, [&](std::string_view bytes) { out.write(bytes); });
    } else {
        out.write("\"");
    }
    if (closing < 0)
        return false;
    if (lineWritten)
        lineWritten(closing);
    // The lines after the closing quote, each with its break.
    BodySink<Out> after(out, nullptr, lineWritten);
    for (int j = closing + 1; j < span.end; ++j) {
        walkLine(text, j, how, after);
        after.lineBreak();
        after.lineDone(j);
    }
    return closing < span.end - 1;
}

} // namespace

bool writeSectionBody(OutputFile& file, const TextLines& text, const SectionSpan& span, const GenerationOptions& how,
                      const std::function<void(int)>& lineWritten)
{
    return writeBody(file, text, span, how, lineWritten);
}

std::string sectionBody(const TextLines& text, const SectionSpan& span, const GenerationOptions& how)
{
    std::string body;
    BytesSink sink{body};
    writeBody(sink, text, span, how, {});
    return body;
}

std::string sectionString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how,
                          std::string_view lineEnd)
{
    std::string string;
    JoiningSink sink(string, lineEnd);
    walkString(text, span, how, sink);
    return string;
}

std::string binaryString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how)
{
    GenerationOptions mended = how;
    mended.safe = true;
    return sectionString(text, span, mended, "\n");
}

} // namespace quelmaro
