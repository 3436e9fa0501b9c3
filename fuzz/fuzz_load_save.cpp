// Loading and saving arbitrary bytes: the loaded text is the input with its line breaks made CR LF
// (or a refusal for a NUL byte or a text over the limit), and saving writes it back unchanged.

#include "FuzzSupport.h"

#include "document/Error.h"
#include "document/LineBuffer.h"
#include "document/TextFile.h"
#include "document/TextLines.h"

#include <cstring>
#include <exception>

using namespace quelmaro;
using namespace quelmaro::fuzz;

namespace {

// Runs `load` and tells whether it refused with quelmaro::Error; any other exception is a fault.
template <class Load> bool refuses(Load&& load)
{
    try {
        load();
        return false;
    } catch (const Error&) {
        return true;
    } catch (const std::exception& e) {
        fail("an exception other than quelmaro::Error", e.what());
    }
}

void checkSaved(const std::filesystem::path& path, const std::string& expected, const char* what)
{
    const std::string saved = readFile(path);
    if (saved != expected)
        fail(what, difference(expected, saved));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = scratchFolder("load-save");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string expected = crlfText(input);
    const bool hasNul = std::memchr(input.data(), '\0', input.size()) != nullptr;
    const std::string inPath = (folder / "in.txt").string();
    writeFile(inPath, input);

    // The conversion alone, NUL bytes or not.
    {
        const std::string converted = toModelLineBreaks(input);
        if (converted != expected)
            fail("toModelLineBreaks differs from the independent conversion", difference(expected, converted));
    }
    require(onlyCrlfBreaks(expected), "the independent conversion left a lone CR or LF");

    // Cutting into lines: the same lines as the converted text, and joining gives that text.
    {
        const std::vector<std::string_view> lines = modelLines(expected);
        const TextLines split = TextLines::split(input);
        require(split.count() == static_cast<int>(lines.size()), "TextLines::split: wrong line count");
        for (std::size_t k = 0; k < lines.size(); ++k) {
            require(split.fullLine(static_cast<int>(k)) == lines[k], "TextLines::split: a line differs",
                    lines[k]);
            require(split.line(static_cast<int>(k)) == lines[k].substr(0, kReadLimit),
                    "TextLines::line: not the line cut to the read limit");
        }
        const bool trailing = expected.size() >= 2 && expected.compare(expected.size() - 2, 2, "\r\n") == 0;
        require(split.endsWithLineBreak() == trailing, "TextLines::split: wrong final line break");
        require(split.byteSize() == expected.size(), "TextLines::byteSize differs from the converted size");
        if (split.join() != expected)
            fail("TextLines::join differs from the converted text", difference(expected, split.join()));
        saveText((folder / "split.txt").string(), split);
        checkSaved(folder / "split.txt", expected, "saveText(TextLines) wrote other bytes");
    }

    // Reading the bytes as they are.
    {
        std::string raw;
        const bool refused = refuses([&] { raw = readTextBytes(inPath); });
        require(refused == hasNul, hasNul ? "readTextBytes accepted a NUL byte" : "readTextBytes refused a text");
        if (!refused && raw != input)
            fail("readTextBytes changed the bytes", difference(input, raw));
        if (!hasNul) {
            require(!refuses([&] { raw = readTextBytes(inPath, input.size()); }),
                    "readTextBytes refused a file exactly at its limit");
            if (!input.empty())
                require(refuses([&] { raw = readTextBytes(inPath, input.size() - 1); }),
                        "readTextBytes accepted a file one byte over its limit");
        }
    }

    // Loading: the converted text, or a refusal for a NUL byte.
    std::string loaded;
    const bool refused = refuses([&] { loaded = loadText(inPath); });
    if (hasNul) {
        require(refused, "loadText accepted a NUL byte");
    } else {
        require(!refused, "loadText refused a text without NUL bytes");
        if (loaded != expected)
            fail("loadText differs from the independent conversion", difference(expected, loaded));
        require(onlyCrlfBreaks(loaded), "loadText left a lone CR or LF");

        // The limit counts the converted text: exactly at it loads, one byte under refuses.
        std::string atLimit;
        require(!refuses([&] { atLimit = loadText(inPath, expected.size()); }),
                "loadText refused a text exactly at its limit");
        require(atLimit == expected, "loadText at its limit gave other bytes");
        if (!expected.empty())
            require(refuses([&] { atLimit = loadText(inPath, expected.size() - 1); }),
                    "loadText accepted a text one byte over its limit");

        saveText((folder / "saved.txt").string(), loaded);
        checkSaved(folder / "saved.txt", expected, "saveText wrote other bytes than the loaded text");
    }

    // The same through the editor lines in memory.
    {
        LineBuffer buffer;
        const std::string before = "sentinel line\r\n";
        buffer.replaceAll(before);
        const bool bufferRefused = refuses([&] { buffer.load(inPath); });
        require(bufferRefused == hasNul, "LineBuffer::load disagrees with loadText about refusing");
        if (bufferRefused) {
            require(buffer.text() == before, "a refused LineBuffer::load changed the text");
        } else {
            if (buffer.text() != expected)
                fail("LineBuffer::load differs from the converted text", difference(expected, buffer.text()));
            const std::vector<std::string_view> lines = modelLines(expected);
            require(buffer.count() == static_cast<int>(lines.size()), "LineBuffer: wrong line count");
            for (std::size_t k = 0; k < lines.size(); ++k)
                require(buffer.line(static_cast<int>(k)) == lines[k].substr(0, kReadLimit),
                        "LineBuffer::line differs from the converted text's line", lines[k]);
            require(buffer.line(static_cast<int>(lines.size())).empty(), "LineBuffer: a line past the end");
            buffer.save((folder / "buffer.txt").string());
            checkSaved(folder / "buffer.txt", expected, "LineBuffer::save wrote other bytes");
        }

        if (!hasNul && !expected.empty()) {
            LineBuffer small(expected.size() - 1);
            require(refuses([&] { small.load(inPath); }), "LineBuffer::load accepted a text over its limit");
            require(small.text().empty(), "a LineBuffer::load over the limit changed the text");
        }
    }
    return 0;
}
