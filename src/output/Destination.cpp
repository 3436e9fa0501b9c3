#include "output/Destination.h"

#include "document/Error.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace quelmaro {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::vector<std::string> elementsOf(const std::string& name)
{
    std::vector<std::string> elements;
    std::string current;
    for (char c : name) {
        if (isSeparator(c)) {
            if (!current.empty())
                elements.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        elements.push_back(std::move(current));
    return elements;
}

bool hasDriveSpec(const std::string& name)
{
#ifdef _WIN32
    return name.size() >= 2 && name[1] == ':';
#else
    (void)name;
    return false;
#endif
}

} // namespace

fs::path outputRoot(bool driveLetters, std::string_view homeFolder)
{
    if (driveLetters)
        return fs::path("C:\\SaidaHP");
    return fs::path(homeFolder) / "SaidaHP";
}

fs::path defaultOutputRoot()
{
#ifdef _WIN32
    return outputRoot(true, {});
#else
    const char* home = std::getenv("HOME");
    return outputRoot(false, home && *home ? home : ".");
#endif
}

void checkFolderName(const std::string& folderName)
{
    bool leaves = (!folderName.empty() && isSeparator(folderName.front())) || hasDriveSpec(folderName);
    for (const std::string& element : elementsOf(folderName))
        leaves = leaves || element == "..";
    if (leaves)
        throw Error("A pasta de destino \"" + folderName +
                    "\" ficaria fora da pasta de saída: use um nome sem \"..\" e sem caminho absoluto");
}

namespace {

// Whether a canonical path is the canonical root or lies below it.
bool isWithin(const fs::path& root, const fs::path& path)
{
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

[[noreturn]] void refuseLeaving(const std::string& folderName, const fs::path& target)
{
    throw Error("A pasta de destino \"" + folderName + "\" leva para fora da pasta de saída, a " +
                target.string() + ": use uma pasta que fique dentro dela");
}

} // namespace

fs::path makeDestination(const fs::path& root, const std::string& folderName)
{
    checkFolderName(folderName);
    const std::vector<std::string> elements = elementsOf(folderName);
    const bool wildcard =
        !elements.empty() && elements.back().find_first_of("*?") != std::string::npos;

    // The root may itself be a link: where it leads is the user's choice. Below it, every element is
    // followed as the system would follow it, and one that leads out of the root is refused before
    // anything is made there.
    std::error_code ec;
    fs::create_directories(root, ec);
    const fs::path base = fs::canonical(root, ec);
    fs::path intended = fs::absolute(root, ec);
    for (const std::string& element : elements)
        intended /= element;
    intended = intended.lexically_normal();
    if (base.empty())
        throwIoError(intended.string(), ec ? ec.value() : ENOENT);

    fs::path destination = base;
    int cause = 0;
    for (std::size_t k = 0; k < elements.size() && cause == 0; ++k) {
        const bool last = k + 1 == elements.size();
        if (last && wildcard)
            break; // a file name: the destination is the folder above
        fs::path next = destination / elements[k];
        if (fs::is_symlink(fs::symlink_status(next, ec))) {
            const fs::path target = fs::weakly_canonical(next, ec);
            if (ec || !isWithin(base, target))
                refuseLeaving(folderName, ec ? next : target);
            next = target;
        }
        const fs::file_status status = fs::status(next, ec);
        if (fs::exists(status) && !fs::is_directory(status)) {
            if (last)
                break; // names an existing file: the folder above
            cause = ENOTDIR;
        } else if (!fs::exists(status)) {
            std::error_code made;
            if (!fs::create_directory(next, made) && made)
                cause = made.value();
        }
        destination = next;
    }
    if (cause != 0 || !fs::is_directory(destination, ec))
        throwIoError(cause ? intended.string() : destination.string(), cause ? cause : ENOENT);
    // Made or not, what stands there now is checked once more, resolved.
    const fs::path made = fs::canonical(destination, ec);
    if (ec || !isWithin(base, made))
        refuseLeaving(folderName, made);
    return made;
}

} // namespace quelmaro
