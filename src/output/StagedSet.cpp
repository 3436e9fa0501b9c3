#include "output/StagedSet.h"

#include "document/Error.h"
#include "document/FileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

namespace quelmaro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".quelmaro-";
constexpr std::string_view kNew = "novo-";
constexpr std::string_view kEarlier = "anterior-";

std::string randomSuffix()
{
    static std::mt19937 random{std::random_device{}()};
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return text;
}

bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// A fresh, empty folder under a name that nothing used: it holds nothing planted in advance.
fs::path makeFreshFolder(const fs::path& folder, const std::string& prefix)
{
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = folder / (prefix + randomSuffix());
        if (fs::create_directory(path, ec))
            return path;
        if (ec && ec != std::errc::file_exists)
            throwIoError(path.string(), ec.value());
    }
    throwIoError((folder / prefix).string(), EEXIST);
}

bool isPlainFile(const fs::directory_entry& entry)
{
    std::error_code ec;
    const fs::file_status status = entry.symlink_status(ec);
    return fs::is_regular_file(status) || fs::is_symlink(status);
}

// A file the run writes: it starts with the transfer header. Links are not read.
bool isTransferFile(const fs::directory_entry& entry)
{
    std::error_code ec;
    if (!fs::is_regular_file(entry.symlink_status(ec)))
        return false;
    std::ifstream in(entry.path(), std::ios::binary);
    char start[5] = {};
    return in.read(start, sizeof start) && std::string_view(start, sizeof start) == "%%HP:";
}

bool isEmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(folder, ec)) && fs::is_empty(folder, ec) && !ec;
}

} // namespace

std::string unchangedNote(const fs::path& destination)
{
    return " (nada foi gravado: a pasta " + destination.string() + " ficou como estava)";
}

bool isSetFileName(const std::string& name)
{
    if (name == "Original.txt" || name == "instala")
        return true;
    return name.size() >= 6 && startsWith(name, "HP") &&
           std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

StagedSet::StagedSet(const fs::path& root, const fs::path& destination, std::string directoryName,
                     FolderExchange exchange)
    : destination_(destination), directoryName_(std::move(directoryName)), exchange_(std::move(exchange))
{
    // Nothing is ever made beside the root, only below it.
    wholeFolder_ = destination_ != root;
    clearLeftovers(wholeFolder_);
    std::error_code ec;
    for (auto it = fs::directory_iterator(destination_, ec); wholeFolder_ && !ec && it != fs::directory_iterator();
         it.increment(ec))
        wholeFolder_ = isOwnFile(*it);
    if (ec)
        throwIoError(destination_.string(), ec.value());
    staging_ = wholeFolder_
                   ? makeFreshFolder(destination_.parent_path(),
                                     "." + destination_.filename().string() + std::string(kMarker) + std::string(kNew))
                   : makeFreshFolder(destination_, std::string(kMarker) + std::string(kNew));
    destinationFolder_ = (destination_ / "").string();
    stagingFolder_ = (staging_ / "").string();
    files_ = std::make_unique<FileQueue>();
}

// A file of the user's that holds the directory file's name is not the set's: it stays.
bool StagedSet::isOwnFile(const fs::directory_entry& entry) const
{
    const std::string name = entry.path().filename().string();
    if (isSetFileName(name))
        return isPlainFile(entry);
    return name == directoryName_ && isTransferFile(entry);
}

StagedSet::~StagedSet()
{
    files_.reset(); // nothing is written into the folder once it goes
    if (!committed_ && !staging_.empty()) {
        std::error_code ignored;
        fs::remove_all(staging_, ignored);
    }
}

// What runs stopped half-way left: their hidden folders go. A replacement stopped between taking the
// earlier folder away and putting the new one in its place left no set in the destination (it was
// made again, empty, for this run): the earlier set goes back there.
void StagedSet::clearLeftovers(bool besideDestination)
{
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (auto it = fs::directory_iterator(destination_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (startsWith(it->path().filename().string(), std::string(kMarker) + std::string(kNew)))
            leftovers.push_back(it->path());
    const std::string sibling = "." + destination_.filename().string() + std::string(kMarker);
    std::vector<fs::path> earlier;
    for (auto it = fs::directory_iterator(destination_.parent_path(), ec);
         besideDestination && !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!startsWith(name, sibling) || !fs::is_directory(it->symlink_status(ec)))
            continue;
        const std::string_view kind = std::string_view(name).substr(sibling.size());
        if (startsWith(kind, kEarlier))
            earlier.push_back(it->path());
        else if (startsWith(kind, kNew))
            leftovers.push_back(it->path());
    }
    if (earlier.size() == 1 && isEmptyFolder(destination_)) {
        fs::rename(earlier.front(), destination_, ec);
        if (!ec)
            earlier.clear();
    }
    leftovers.insert(leftovers.end(), earlier.begin(), earlier.end());
    for (const fs::path& path : leftovers)
        fs::remove_all(path, ec);
}

void StagedSet::write(const std::string& name, std::string_view bytes)
{
    batch_.bytes.append(bytes);
    batch_.files.emplace_back(name, batch_.bytes.size());
    if (batch_.bytes.size() >= kBatchBytes || batch_.files.size() >= kBatchFiles)
        queueBatch();
}

void StagedSet::queueBatch()
{
    if (batch_.files.empty())
        return;
    const std::size_t size = batch_.bytes.size();
    files_->add(
        [this, batch = std::move(batch_)] {
            std::size_t start = 0;
            for (const auto& [name, end] : batch.files) {
                FileWriter out;
                if (!out.createNew(stagingFolder_ + name) ||
                    !out.writeAll(std::string_view(batch.bytes).substr(start, end - start)) || !out.close())
                    throwIoError(destinationFolder_ + name, out.error());
                start = end;
            }
        },
        size);
    batch_ = {};
}

void StagedSet::save(const std::string& name,
                     std::function<void(const std::string& where, const std::string& shownAs)> save)
{
    queueBatch();
    files_->add([where = stagingFolder_ + name, shownAs = destinationFolder_ + name,
                 save = std::move(save)] { save(where, shownAs); },
                0);
}

void StagedSet::commit()
{
    try {
        queueBatch();
        files_->finish();
    } catch (const Error& e) {
        throw Error(e.what() + unchangedNote(destination_));
    }
    if (wholeFolder_)
        replaceFolder();
    else
        replaceFiles();
    committed_ = true;
}

void StagedSet::replaceFolder()
{
    std::error_code ec;
    // The new folder is the same folder to the user: it keeps the earlier one's permissions.
    const fs::file_status status = fs::status(destination_, ec);
    if (!ec)
        fs::permissions(staging_, status.permissions(), ec);
    // In one step where the system has one: the earlier set then takes the hidden folder's name,
    // and is removed from there (or, if the run stops first, by the next run, as a leftover).
    if (exchange_ && exchange_(staging_, destination_)) {
        const fs::path earlier = staging_;
        staging_.clear();
        fs::remove_all(earlier, ec);
        return;
    }
    const fs::path earlier = destination_.parent_path() / ("." + destination_.filename().string() +
                                                           std::string(kMarker) + std::string(kEarlier) +
                                                           randomSuffix());
    fs::rename(destination_, earlier, ec);
    if (ec)
        throw Error(destination_.string() + ": " + ioErrorMessage(ec.value()) + unchangedNote(destination_));
    fs::rename(staging_, destination_, ec);
    if (ec) {
        const int cause = ec.value();
        fs::rename(earlier, destination_, ec);
        throw Error(destination_.string() + ": " + ioErrorMessage(cause) + unchangedNote(destination_));
    }
    staging_.clear();
    fs::remove_all(earlier, ec);
}

void StagedSet::replaceFiles()
{
    std::error_code ec;
    std::vector<std::string> fresh;
    for (auto it = fs::directory_iterator(staging_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        fresh.push_back(it->path().filename().string());
    if (ec)
        throwIoError(staging_.string(), ec.value());
    // The installer last: a set that is not all there yet has no installer of its own.
    std::sort(fresh.begin(), fresh.end(), [](const std::string& a, const std::string& b) {
        return std::pair(a == "instala", a) < std::pair(b == "instala", b);
    });
    // A name the new set needs that stands for a folder (or anything but a file), or for a file of
    // the user's, stops the run before anything is changed.
    for (const std::string& name : fresh) {
        const fs::file_status status = fs::symlink_status(destination_ / name, ec);
        if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status))
            throw Error((destination_ / name).string() + ": " + ioErrorMessage(EISDIR) +
                        unchangedNote(destination_));
        if (fs::exists(status) && !isOwnFile(fs::directory_entry(destination_ / name, ec)))
            throw Error((destination_ / name).string() + ": " + ioErrorMessage(EEXIST) +
                        unchangedNote(destination_));
    }
    std::vector<fs::path> stale;
    for (auto it = fs::directory_iterator(destination_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isOwnFile(*it) && std::find(fresh.begin(), fresh.end(), name) == fresh.end())
            stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        fs::remove(path, ec);
    for (const std::string& name : fresh) {
        fs::rename(staging_ / name, destination_ / name, ec);
        if (ec)
            throw Error((destination_ / name).string() + ": " + ioErrorMessage(ec.value()) +
                        " (a pasta ficou com parte dos arquivos: gere de novo)");
    }
    fs::remove(staging_, ec);
    staging_.clear();
}

} // namespace quelmaro
