#include "output/Leftovers.h"

#include "document/Error.h"
#include "document/TemporaryNames.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <system_error>

namespace quelmaro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNew = ".quelmaro-novo-";
constexpr std::string_view kEarlier = ".quelmaro-anterior-";
constexpr std::size_t kSuffixLength = 8;
// In the root, beside the lock.
constexpr std::string_view kFileName = ".quelmaro.pendente";
static_assert(kNew.starts_with(kTemporaryMark) && kEarlier.starts_with(kTemporaryMark) &&
              kFileName.starts_with(kRootFileStart));

std::string randomSuffix()
{
    static std::mt19937 random{std::random_device{}()};
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return text;
}

bool isSuffix(std::string_view text)
{
    return text.size() == kSuffixLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isWithin(const fs::path& root, const fs::path& path)
{
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

bool isEmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(folder, ec)) && fs::is_empty(folder, ec) && !ec;
}

// Puts an earlier set that a stopped replacement took away back where it was, when nothing took
// its place; a set put aside inside its own folder goes back file by file, where no new file came.
// Otherwise it was replaced, and goes.
bool restoreEarlier(const fs::path& folder, const fs::path& destination)
{
    std::error_code ec;
    if (folder.parent_path() == destination) {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path back = destination / it->path().filename();
            std::error_code absent;
            if (!fs::exists(fs::symlink_status(back, absent)))
                fs::rename(it->path(), back, absent);
        }
    } else if (!fs::exists(fs::symlink_status(destination, ec)) || isEmptyFolder(destination)) {
        fs::remove(destination, ec);
        fs::rename(folder, destination, ec);
        if (!ec)
            return true;
    }
    ec.clear();
    fs::remove_all(folder, ec);
    return !ec;
}

} // namespace

bool isStagingFolderName(const std::string& name)
{
    const std::string_view text(name);
    for (const std::string_view start : {kNew, kEarlier})
        if (text.starts_with(start) && isSuffix(text.substr(start.size())))
            return true;
    return false;
}

fs::path newSetFolder(const fs::path& folder)
{
    return folder / (std::string(kNew) + randomSuffix());
}

fs::path earlierSetFolder(const fs::path& folder)
{
    return folder / (std::string(kEarlier) + randomSuffix());
}

Leftovers::Leftovers(const fs::path& root) : root_(root), file_(root / kFileName)
{
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        return;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // Each note is the destination from the root and the folder's name, each ended by a NUL: a path
    // holds any other byte.
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(bytes.substr(start, end - start));
    for (std::size_t k = 0; k + 1 < fields.size(); k += 2) {
        const Note note{fs::path(fields[k]), fields[k + 1]};
        // What is no note of a run's is left alone.
        const bool valid = isStagingFolderName(note.name) && note.destination.is_relative() &&
                           isWithin(root_, (root_ / note.destination / "x").lexically_normal());
        if (valid && !clear(note))
            notes_.push_back(note);
    }
    rewrite();
}

Leftovers::~Leftovers()
{
    std::erase_if(notes_, [this](const Note& note) { return isGone(note); });
    rewrite();
}

bool Leftovers::isGone(const Note& note) const
{
    const fs::path destination = root_ / note.destination;
    std::error_code ec;
    return !fs::exists(fs::symlink_status(destination / note.name, ec)) &&
           (destination == root_ || !fs::exists(fs::symlink_status(destination.parent_path() / note.name, ec)));
}

// The folder may be inside its destination or beside it.
bool Leftovers::clear(const Note& note) const
{
    const fs::path destination = (root_ / note.destination).lexically_normal();
    std::vector<fs::path> places{destination / note.name};
    if (destination != root_)
        places.push_back(destination.parent_path() / note.name);
    bool cleared = true;
    for (const fs::path& folder : places) {
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(folder, ec)))
            continue;
        if (note.name.starts_with(kEarlier))
            cleared = restoreEarlier(folder, destination) && cleared;
        else
            cleared = fs::remove_all(folder, ec) != static_cast<std::uintmax_t>(-1) && !ec && cleared;
    }
    return cleared;
}

void Leftovers::note(const fs::path& destination, const std::string& name)
{
    notes_.push_back({destination.lexically_relative(root_), name});
    std::FILE* out = std::fopen(file_.c_str(), "ab");
    const std::string record = notes_.back().destination.string() + '\0' + name + '\0';
    errno = 0;
    const bool written = out && std::fwrite(record.data(), 1, record.size(), out) == record.size();
    int error = errno;
    const bool closed = out && std::fclose(out) == 0;
    if (written && closed)
        return;
    if (error == 0)
        error = errno ? errno : EIO;
    // Nothing is made without its note, and a note cut short goes (a full disk, a size limit).
    notes_.pop_back();
    rewrite();
    throwIoError(destination.string(), error);
}

void Leftovers::rewrite() const
{
    std::error_code ec;
    if (notes_.empty()) {
        fs::remove(file_, ec);
        return;
    }
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    for (const Note& note : notes_)
        out << note.destination.string() << '\0' << note.name << '\0';
}

} // namespace quelmaro
