#pragma once
// Swapping two folders in one step of the file system, where the system has such a step (Linux's
// renameat2 with RENAME_EXCHANGE, on the file systems that support it): a generation that replaces
// its destination folder then never leaves a moment with no folder of that name.

#include <filesystem>

namespace quelmaro {

// Each of the two folders takes the other's name, at once. False, with nothing changed, where the
// system or the file system cannot do that.
bool exchangeFolders(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace quelmaro
