#include "transfer/SendList.h"

#include "document/Error.h"
#include "output/DirectoryFile.h"
#include "output/SetNames.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quelmaro {

namespace fs = std::filesystem;

namespace {

std::int64_t sizeOf(const fs::path& file)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        throwIoError(file.string(), ec.value());
    return static_cast<std::int64_t>(size);
}

std::string readWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        throwIoError(file.string(), EIO);
    return bytes;
}

} // namespace

std::optional<std::string> directoryFileOf(const fs::path& folder)
{
    std::error_code ec;
    const std::string name = directoryFileName(fs::absolute(folder, ec).lexically_normal());
    if (ec || !isDirectoryFile(folder / name))
        return std::nullopt;
    return name;
}

std::vector<SendFile> filesToSend(const fs::path& folder, bool directoryOnly)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw Error("A pasta " + folder.string() + " não existe");
    const fs::path installer = folder / kInstallerFile;
    const bool haveInstaller = fs::is_regular_file(installer, ec);
    if (directoryOnly) {
        const std::optional<std::string> name = directoryFileOf(folder);
        if (!haveInstaller || !name)
            throw Error("A pasta " + folder.string() + " não tem o arquivo de diretório " +
                        directoryFileName(fs::absolute(folder, ec).lexically_normal()) +
                        ": gere os arquivos com o diretório (--diretorio, ou \"Gerar também um diretório\")");
        return {{*name, *name, sizeOf(folder / *name)}};
    }
    const std::string_view purged = haveInstaller ? purgedInstallerName(readWhole(installer)) : std::string_view();
    if (purged.empty())
        throw Error("A pasta " + folder.string() + " não tem um conjunto gerado (falta o instalador " +
                    std::string(kInstallerFile) + "): escolha a pasta que a geração criou");

    std::vector<std::string> sections;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isSectionFileName(name) && it->is_regular_file(ec))
            sections.push_back(name);
    }
    if (ec)
        throwIoError(folder.string(), ec.value());
    // HP9999 before HP10000.
    std::sort(sections.begin(), sections.end(), [](const std::string& a, const std::string& b) {
        return std::pair(a.size(), a) < std::pair(b.size(), b);
    });
    std::vector<SendFile> files;
    files.reserve(sections.size() + 1);
    for (const std::string& name : sections)
        files.push_back({name, name, sizeOf(folder / name)});
    // Last: on the calculator a set without all of its sections has no installer yet.
    files.push_back({std::string(kInstallerFile), std::string(purged), sizeOf(installer)});
    return files;
}

} // namespace quelmaro
