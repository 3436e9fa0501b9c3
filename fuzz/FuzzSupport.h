#pragma once
// What the fuzz harnesses share: stopping on a broken property, a private scratch folder per
// process, a line break conversion written apart from the core's, and the small markup language
// that turns fuzz bytes into marked-up texts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace quelmaro::fuzz {

// Prints what went wrong and stops the process so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "\n*** property violated: %s\n", what);
    if (!detail.empty()) {
        std::fprintf(stderr, "    ");
        for (unsigned char c : detail.substr(0, 2000)) {
            if (c >= 32 && c < 127 && c != '\\')
                std::fputc(c, stderr);
            else
                std::fprintf(stderr, "\\x%02x", c);
        }
        std::fprintf(stderr, "%s\n", detail.size() > 2000 ? " ..." : "");
    }
    std::fflush(stderr);
    std::abort();
}

inline void require(bool ok, const char* what, std::string_view detail = {})
{
    if (!ok)
        fail(what, detail);
}

// The two texts and where they first differ, for a failure message.
inline std::string difference(std::string_view expected, std::string_view actual)
{
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const std::size_t from = at > 40 ? at - 40 : 0;
    return "first difference at byte " + std::to_string(at) + " (expected size " +
           std::to_string(expected.size()) + ", actual size " + std::to_string(actual.size()) +
           "); expected ..." + std::string(expected.substr(from, 120)) + "... actual ..." +
           std::string(actual.substr(from, 120)) + "...";
}

// A folder of this process alone below the system's temporary folder, made on first use and
// removed when the process exits normally (libFuzzer's time limit and -runs end that way).
inline const std::filesystem::path& scratchFolder(const char* harness)
{
    static const std::filesystem::path folder = [harness] {
        const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                        (std::string("quelmaro-") + harness + "-" +
                                         std::to_string(static_cast<long>(::getpid())));
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
        std::filesystem::create_directories(p);
        return p;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    require(static_cast<bool>(out), "the harness could not write its input file", path.string());
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    require(static_cast<bool>(in), "the harness could not read a file", path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// CR LF, a lone CR and a lone LF each become CR LF; every other byte stays. Written here on its own
// so that it can judge the core's conversion.
inline std::string crlfText(std::string_view in)
{
    std::string out;
    out.reserve(in.size() * 2);
    for (std::size_t k = 0; k < in.size(); ++k) {
        if (in[k] == '\r') {
            out += "\r\n";
            if (k + 1 < in.size() && in[k + 1] == '\n')
                ++k;
        } else if (in[k] == '\n') {
            out += "\r\n";
        } else {
            out += in[k];
        }
    }
    return out;
}

// Whether every CR is followed by an LF and every LF follows a CR.
inline bool onlyCrlfBreaks(std::string_view s)
{
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] == '\r' && (k + 1 >= s.size() || s[k + 1] != '\n'))
            return false;
        if (s[k] == '\n' && (k == 0 || s[k - 1] != '\r'))
            return false;
    }
    return true;
}

// Spelled out here too rather than taken from the core.
inline constexpr std::string_view kSeparatorText = "$.---->>>> Separador <<<<----.$";
inline constexpr std::size_t kReadLimit = 4096;

// The lines of a text in the model's form (CR LF breaks only), without their breaks: the rows
// less a trailing empty one.
inline std::vector<std::string_view> modelLines(std::string_view model)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < model.size()) {
        const std::size_t stop = model.find("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.push_back(model.substr(start));
            break;
        }
        lines.push_back(model.substr(start, stop - start));
        start = stop + 2;
    }
    return lines;
}

// Whether a line, as reading sees it (its first kReadLimit bytes), holds the separator text.
inline bool seesSeparator(std::string_view line)
{
    return line.substr(0, kReadLimit).find(kSeparatorText) != std::string_view::npos;
}

// Limits that keep the step-by-step reference analysis fast.
inline constexpr std::size_t kTextCap = 24 * 1024;
inline constexpr int kLineCap = 700;

// The text that fuzz bytes stand for. Plain (`markup` false): the bytes are the text itself, NUL
// bytes dropped. Marked up: the bytes are a sequence of tokens (below) that builds a marked-up
// text, so that most inputs hold separator lines, labels and sections. Either way the result stops
// at about kTextCap bytes and kLineCap lines. decodeText takes the form from the input's first byte
// (odd: marked up) and decodes the rest.
//
// Tokens, by their value modulo 16 (digits and the six characters after "9" give them in order),
// with the bytes after them as their parameters; each line ends with the current line break:
//   0 1  the separator line       2  a separator line with bytes around it
//   3 4  an empty line            5 6  a label line (length, bytes)
//   7    a content line (length, bytes)       8  a line of blanks
//   9    the line break becomes CR LF, LF or CR (parameter modulo 3)
//   :    a line longer than the read limit, holding the separator around the limit or not at all
//   ;    a line holding the separator twice     <  a line holding a near miss of the separator
//   =    raw bytes, line breaks included        >  the text ends here, without a final line break
//   ?    the last line again, a few times
inline std::string decodeBody(bool markup, const std::uint8_t* data, std::size_t size)
{
    std::string text;
    if (!markup) {
        int lines = 0;
        for (std::size_t k = 0; k < size && text.size() < kTextCap && lines < kLineCap; ++k) {
            if (data[k] == 0)
                continue;
            text += static_cast<char>(data[k]);
            if (data[k] == '\n' || (data[k] == '\r' && (k + 1 >= size || data[k + 1] != '\n')))
                ++lines;
        }
        return text;
    }

    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    // A byte for inside a line: never NUL, CR or LF.
    auto lineByte = [](std::uint8_t b) -> char {
        return b == 0 || b == '\r' || b == '\n' ? 'A' : static_cast<char>(b);
    };
    std::string lineBreak = "\r\n";
    std::string last;
    int lines = 0;
    auto emit = [&](std::string line) {
        text += line;
        text += lineBreak;
        last = std::move(line);
        ++lines;
    };
    const std::string sep(kSeparatorText);
    while (at < size && text.size() < kTextCap && lines < kLineCap) {
        const std::uint8_t token = next();
        switch (token % 16) {
        case 0:
        case 1: emit(sep); break;
        case 2: {
            static constexpr char decor[] = "x $-.\t\xE9<";
            const int before = next() % 4;
            const int after = next() % 4;
            std::string line;
            for (int k = 0; k < before; ++k)
                line += decor[next() % 8];
            line += sep;
            for (int k = 0; k < after; ++k)
                line += decor[next() % 8];
            emit(line);
            break;
        }
        case 3:
        case 4: emit(""); break;
        case 5:
        case 6:
        case 7: {
            const int length = next() % (token % 16 == 7 ? 64 : 40);
            std::string line;
            for (int k = 0; k < length; ++k)
                line += lineByte(next());
            emit(line);
            break;
        }
        case 8: emit(std::string(1 + next() % 4, (next() & 1) ? ' ' : '\t')); break;
        case 9: {
            static const char* const breaks[] = {"\r\n", "\n", "\r"};
            lineBreak = breaks[next() % 3];
            break;
        }
        case 10: {
            const std::uint8_t p = next();
            std::string line;
            if (p & 0x80) {
                line.assign(kReadLimit + (p % 8) - 4, 'y');
            } else {
                // The separator starts a little before the limit: whole inside it up to offset
                // 4065, cut by it from 4066 on.
                const std::size_t offset = kReadLimit - sep.size() - 2 + (p % 6);
                line.assign(offset, 'y');
                line += sep;
                line += std::string(p % 3, 'z');
            }
            emit(line);
            break;
        }
        case 11: emit(sep + std::string(next() % 3, '.') + sep); break;
        case 12: {
            std::string line = sep;
            const std::size_t k = next() % sep.size();
            if (next() & 1)
                line.erase(k, 1);
            else
                line[k] = (line[k] == 'a') ? 'A' : 'a';
            emit(line);
            break;
        }
        case 13: {
            const int length = next() % 16;
            for (int k = 0; k < length; ++k) {
                const std::uint8_t b = next();
                text += b == 0 ? '\r' : static_cast<char>(b);
            }
            break;
        }
        case 14: {
            if (text.size() >= lineBreak.size() &&
                text.compare(text.size() - lineBreak.size(), lineBreak.size(), lineBreak) == 0)
                text.resize(text.size() - lineBreak.size());
            return text;
        }
        case 15: {
            const int times = 1 + next() % 6;
            for (int k = 0; k < times; ++k)
                emit(last);
            break;
        }
        }
    }
    return text;
}

inline std::string decodeText(const std::uint8_t* data, std::size_t size)
{
    return size == 0 ? std::string() : decodeBody((data[0] & 1) != 0, data + 1, size - 1);
}

} // namespace quelmaro::fuzz
