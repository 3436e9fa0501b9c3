#pragma once
// Which files of a generated folder go to the calculator, in which order and under which names.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quelmaro {

struct SendFile {
    std::string localName;      // in the folder
    std::string calculatorName; // the variable the transfer makes, the name the installer expects
    std::int64_t size = 0;
};

// The name of the folder's directory file, when it holds one (a transfer file under the name the
// generation gives it), so that "only the directory file" can be offered.
std::optional<std::string> directoryFileOf(const std::filesystem::path& folder);

// The set: the section files HP0000, HP0001, ... in their order, under their own names, and the
// installer last, under the name its own last PURGE removes ("instala" or "INSTALA"); Original.txt
// stays. With `directoryOnly`, the directory file alone, under its name. Throws Error, naming the
// folder and what to do, for a folder that holds no set or, with `directoryOnly`, no directory file.
std::vector<SendFile> filesToSend(const std::filesystem::path& folder, bool directoryOnly);

} // namespace quelmaro
