#pragma once
// Where the output goes: the output root, and the destination folder below it made from the folder
// name that the user typed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

// C:\SaidaHP on a system with drive letters, else the folder SaidaHP in the home folder.
std::filesystem::path outputRoot(bool driveLetters, std::string_view homeFolder);
// The output root of this system: in the home folder of HOME or, without it, of the user's entry in
// the system's user database. Throws an Error that says so when there is none, or it is no folder.
std::filesystem::path defaultOutputRoot();

// What is wrong with a folder that a system call refused with this code, in words: "não é uma
// pasta", "está num disco somente leitura", "sem permissão"...
std::string folderProblem(int systemError);

// Whether a name is one the program gives its own temporaries, which runs clear away: a hidden name
// holding kTemporaryMark or starting with kRootFileStart (document/TemporaryNames.h).
bool isTemporaryName(std::string_view name);
// The first element of a path (split at "\\" and "/") that is such a name; empty when none is.
std::string temporaryElement(const std::string& path);

// Refuses a folder name that would leave the output root (an absolute path, or a ".." element) or
// that names one of the program's own temporaries.
void checkFolderName(const std::string& folderName);

// The folders that a run made on the way to its destination, top first. Unless the run keeps them,
// they go again when it ends, those that are still empty, deepest first: a failed run leaves no
// empty folders behind.
class MadeFolders {
public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders();
    void add(std::filesystem::path folder) { folders_.push_back(std::move(folder)); }
    void keep() { folders_.clear(); }

private:
    std::vector<std::filesystem::path> folders_;
};

// Creates the output root and every missing folder above it (recorded in `made`), and checks that a
// run can write there. Throws an Error that names the root and what is wrong with it otherwise.
void makeOutputRoot(const std::filesystem::path& root, MadeFolders& made);

// A folder name that no entry of `folder` holds yet: the name itself, or the first of "name_2",
// "name_3", ... that is free.
std::string newFolderName(const std::filesystem::path& folder, const std::string& name);

// Creates the folder name below the output root (made by makeOutputRoot) and every missing folder
// on the way;
// backslashes (and slashes) in the name make nested folders, and a trailing one is ignored. When the
// name's last element holds "*" or "?", or names an existing file, it is taken for a file name and
// the destination is the folder above it. Returns the destination folder's full path, resolved. A
// name that leads out of the root through a symbolic link is refused before anything is made there.
// The folders made on the way are recorded in `made`.
std::filesystem::path makeDestination(const std::filesystem::path& root, const std::string& folderName,
                                      MadeFolders& made);

} // namespace quelmaro
