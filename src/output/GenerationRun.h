#pragma once
// The generation run: "Original.txt", one section file per section, the installer file and, when
// asked for, the directory file, written into the destination folder below the output root.

#include "document/TextLines.h"
#include "output/GenerationHost.h"

#include <filesystem>

namespace quelmaro {

enum class GenerationResult {
    NoSeparator, // the guard stopped the run: nothing changed, nothing written
    Written,
    Kept, // the host kept the earlier set in the destination: nothing written
};

GenerationResult GerarArquivos(const TextLines& text, const std::filesystem::path& root,
                               GenerationHost& host);

} // namespace quelmaro
