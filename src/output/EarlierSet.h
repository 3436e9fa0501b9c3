#pragma once
// What a destination folder holds of a set that an earlier run wrote there, before a run replaces it.

#include <chrono>
#include <cstddef>
#include <filesystem>

namespace quelmaro {

struct EarlierSet {
    std::filesystem::path folder; // the destination, resolved
    std::size_t files = 0;        // the set's files there: Original.txt, the section files, instala, the directory file
    std::chrono::system_clock::time_point newest; // the latest modification among them
};

} // namespace quelmaro
