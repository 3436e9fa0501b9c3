#pragma once
// The generation run: "Original.txt", one section file per section, the installer file and, when
// asked for, the directory file, written into the destination folder below the output root.

#include "document/TextLines.h"
#include "output/GenerationHost.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quelmaro {

enum class GenerationResult {
    NoSeparator, // the guard stopped the run: nothing changed, nothing written
    Written,
    Kept, // the host kept the earlier set in the destination: nothing written
};

// What a run put in place.
struct GenerationOutcome {
    GenerationResult result = GenerationResult::NoSeparator;
    std::filesystem::path destination; // once the run has chosen it (Kept too)
    GenerationOptions options;         // as the run read them, each at its latest read
    bool original = false;             // Original.txt, the text byte for byte, is in place
    std::vector<std::string> files;    // every file put in place, in the order written
};

GenerationOutcome GerarArquivos(const TextLines& text, const std::filesystem::path& root, GenerationHost& host);

} // namespace quelmaro
