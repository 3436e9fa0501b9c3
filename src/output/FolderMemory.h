#pragma once
// What a generated folder's set takes in the calculator's memory, from the files in it: what enviar
// tells of the folder it sends, by the same rule as the run (CalculatorMemory.h).

#include "output/CalculatorMemory.h"

#include <filesystem>
#include <string>

namespace quelmaro {

// The folder's HPnnnn files, instala and directory file, sized. Throws Error when one cannot be read.
SetMemory folderMemory(const std::filesystem::path& folder);

// memoryLine of the folder's set.
std::string folderMemoryLine(const std::filesystem::path& folder);

} // namespace quelmaro
