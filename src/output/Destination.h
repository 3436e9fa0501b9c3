#pragma once
// Where the output goes: the output root, and the destination folder below it made from the folder
// name that the user typed.

#include <filesystem>
#include <string>
#include <string_view>

namespace quelmaro {

// C:\SaidaHP on a system with drive letters, else the folder SaidaHP in the home folder.
std::filesystem::path outputRoot(bool driveLetters, std::string_view homeFolder);
// The output root of this system.
std::filesystem::path defaultOutputRoot();

// Refuses a folder name that would leave the output root: an absolute path, or a ".." element.
void checkFolderName(const std::string& folderName);

// Creates the output root, the folder name below it and every missing folder on the way;
// backslashes (and slashes) in the name make nested folders, and a trailing one is ignored. When the
// name's last element holds "*" or "?", or names an existing file, it is taken for a file name and
// the destination is the folder above it. Returns the destination folder's full path, resolved. A
// name that leads out of the root through a symbolic link is refused before anything is made there.
std::filesystem::path makeDestination(const std::filesystem::path& root,
                                      const std::string& folderName);

} // namespace quelmaro
