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

fs::path makeDestination(const fs::path& root, const std::string& folderName)
{
    checkFolderName(folderName);
    const std::vector<std::string> elements = elementsOf(folderName);
    const bool wildcard =
        !elements.empty() && elements.back().find_first_of("*?") != std::string::npos;

    fs::path folder = root;
    for (std::size_t k = 0; k < elements.size(); ++k)
        if (k + 1 < elements.size() || !wildcard)
            folder /= elements[k];
    std::error_code made;
    fs::create_directories(folder, made);

    fs::path destination = root;
    for (const std::string& element : elements)
        destination /= element;
    std::error_code ec;
    const bool namesFile = !elements.empty() && fs::exists(destination, ec) &&
                           !fs::is_directory(destination, ec);
    if (wildcard || namesFile)
        destination = destination.parent_path();

    destination = fs::absolute(destination, ec).lexically_normal();
    if (!destination.has_filename() && destination.has_relative_path())
        destination = destination.parent_path();
    if (!fs::is_directory(destination, ec)) {
        const int cause = made ? made.value() : (ec ? ec.value() : ENOENT);
        throwIoError(destination.string(), cause);
    }
    return destination;
}

} // namespace quelmaro
