// Generating with the analysis (the snapshot analysed in place, checked and generated, as
// `gerar --analisar` does) against analysing first (the streamed analysis of `analisar` into bytes,
// which are then loaded, checked and generated): over random marked-up texts and the options, the
// same files byte for byte and the same warnings.

#include "analysis/RandomMarkup.h"
#include "analysis/StreamedAnalysis.h"
#include "analysis/TextAnalysis.h"
#include "document/Markup.h"
#include "document/TextLines.h"
#include "output/GenerationRun.h"
#include "output/OutputCheck.h"
#include "output/RecordingHost.h"
#include "output/SafeSections.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::RecordingHost;
using test::TempDir;

constexpr std::uint32_t kTexts = 2000;

struct Options {
    char scheme;
    bool safe;
    bool indexing;
    bool sorting;
};

// The options and the line breaks that a text is read with, taken from its seed.
Options optionsFor(std::uint32_t seed)
{
    return {static_cast<char>('0' + seed % 4), (seed / 4) % 2 != 0, (seed / 8) % 2 != 0, (seed / 16) % 3 != 0};
}

// The text with its CR LF breaks as a file may hold them: kept, or all LF, or all CR.
std::string withBreaks(const std::string& crlf, std::uint32_t seed)
{
    const int form = static_cast<int>((seed / 48) % 3);
    if (form == 0)
        return crlf;
    std::string out;
    for (std::size_t k = 0; k < crlf.size(); ++k) {
        if (crlf.compare(k, 2, "\r\n") == 0) {
            out += form == 1 ? '\n' : '\r';
            ++k;
        } else {
            out += crlf[k];
        }
    }
    return out;
}

// The warnings as the command line prints them.
std::vector<std::string> warnings(const TextLines& text, const Options& o)
{
    CheckSettings settings;
    settings.options.transfer.scheme = o.scheme;
    settings.options.indexing = o.indexing;
    settings.options.safe = o.safe;
    std::vector<std::string> said;
    checkOutput(text, settings, [&](const FoundProblem& p) { said.push_back(describeProblem(p.withMessage())); });
    return said;
}

std::map<std::string, std::string> generate(const TextLines& text, const Options& o, const fs::path& root,
                                            const std::string& folder)
{
    RecordingHost host;
    host.folder = folder;
    host.value.transfer.scheme = o.scheme;
    host.value.safe = o.safe;
    host.value.indexing = o.indexing;
    host.value.sorting = o.sorting;
    EXPECT_EQ(GerarArquivos(text, root, host).result, GenerationResult::Written);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(root / folder))
        files[entry.path().filename().string()] = readFile(entry.path());
    fs::remove_all(root / folder);
    return files;
}

TEST(AnalysedGeneration, GivesTheFilesAndWarningsOfAnalysingFirst)
{
    TempDir dir;
    for (std::uint32_t seed = 0; seed < kTexts; ++seed) {
        const std::string bytes = withBreaks(test::randomMarkup(seed), seed);
        const Options o = optionsFor(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": \"" + test::escapeBytes(bytes) + "\"");

        TextLines together = TextLines::split(bytes);
        ASSERT_TRUE(ExisteSeparador(together));
        analyseText(together);
        const std::vector<std::string> togetherSaid = warnings(together, o);
        const auto togetherFiles = generate(together, o, dir.path(), "junto");

        const std::string analysed = test::streamedAnalysis(bytes, 97);
        const TextLines after = TextLines::split(analysed);
        ASSERT_EQ(togetherSaid, warnings(after, o));
        ASSERT_EQ(togetherFiles, generate(after, o, dir.path(), "depois"));
        ASSERT_EQ(togetherFiles.at("Original.txt"), analysed);
    }
}

} // namespace
} // namespace quelmaro
