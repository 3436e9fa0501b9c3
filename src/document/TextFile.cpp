#include "document/TextFile.h"

#include "document/Error.h"
#include "document/FileWriter.h"
#include "document/TemporaryNames.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace quelmaro {

namespace {


std::string checkedBytes(std::string raw, const std::string& name)
{
    if (std::memchr(raw.data(), '\0', raw.size()))
        refuseNotAText(name);
    return raw;
}

std::string converted(std::string raw, const std::string& name, std::size_t limit)
{
    if (raw.size() + lineBreakGrowth(raw) > limit)
        refuseTooLarge(name, limit);
    return toModelLineBreaks(std::move(raw));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

// How many bytes converting the line breaks adds: one for every lone CR and every lone LF.
std::size_t lineBreakGrowth(std::string_view b)
{
    std::size_t extra = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const std::size_t n = b.size();
    if (n == 0)
        return 0;
    // Branch-free so that the compiler can vectorise it.
    for (std::size_t i = 1; i < n; ++i) {
        extra += static_cast<std::size_t>((p[i] == '\n') & (p[i - 1] != '\r'));
        extra += static_cast<std::size_t>((p[i - 1] == '\r') & (p[i] != '\n'));
    }
    extra += static_cast<std::size_t>(p[0] == '\n');
    extra += static_cast<std::size_t>(p[n - 1] == '\r');
    return extra;
}

void refuseNotAText(const std::string& name)
{
    throw Error("O arquivo " + name + " não é um texto (contém bytes nulos) e não pode ser aberto");
}

void refuseTooLarge(const std::string& name, std::size_t limit)
{
    const std::string size = limit >= (std::size_t{1} << 20)
                                 ? std::to_string(limit >> 20) + " MB"
                                 : std::to_string(limit) + " caracteres";
    throw Error("O arquivo " + name + " é grande demais: o texto pode ter até " + size);
}

std::string toModelLineBreaks(std::string bytes)
{
    const std::size_t extra = lineBreakGrowth(bytes);
    if (extra == 0)
        return bytes;
    std::string out;
    out.resize(bytes.size() + extra);
    char* o = out.data();
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char c = *p++;
        if (c == '\r') {
            *o++ = '\r';
            *o++ = '\n';
            if (p < end && *p == '\n')
                ++p;
        } else if (c == '\n') {
            *o++ = '\r';
            *o++ = '\n';
        } else {
            *o++ = c;
        }
    }
    return out;
}

std::string readTextBytes(std::FILE* stream, const std::string& name, std::size_t limit)
{
    std::string raw;
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stream);
        raw.append(chunk, got);
        if (raw.size() > limit)
            refuseTooLarge(name, limit);
        if (got < sizeof chunk) {
            if (std::ferror(stream))
                throwIoError(name, errno ? errno : EIO);
            break;
        }
    }
    return checkedBytes(std::move(raw), name);
}

std::string readTextBytes(const std::string& path, std::size_t limit)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw Error("Cannot open file " + path);
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw Error("Cannot open file " + path);
    // Read a regular file in one go into a string of its size.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size >= 0 && std::fseek(file.get(), 0, SEEK_SET) == 0) {
            if (static_cast<unsigned long>(size) > limit)
                refuseTooLarge(path, limit);
            std::string raw(static_cast<std::size_t>(size), '\0');
            const std::size_t got = std::fread(raw.data(), 1, raw.size(), file.get());
            if (got != raw.size() || std::fgetc(file.get()) != EOF) {
                if (std::ferror(file.get()))
                    throwIoError(path, errno ? errno : EIO);
                // The file changed size while being read: read it as a stream instead.
                std::rewind(file.get());
                return readTextBytes(file.get(), path, limit);
            }
            return checkedBytes(std::move(raw), path);
        }
        std::clearerr(file.get());
    }
    return readTextBytes(file.get(), path, limit);
}

void checkTextLimit(const TextLines& text, const std::string& name, std::size_t limit)
{
    if (text.byteSize() > limit)
        refuseTooLarge(name, limit);
}

std::string loadText(std::FILE* stream, const std::string& name, std::size_t limit)
{
    return converted(readTextBytes(stream, name, limit), name, limit);
}

std::string loadText(const std::string& path, std::size_t limit)
{
    return converted(readTextBytes(path, limit), path, limit);
}

namespace {

// Messages name the file as `shownAs`.
template <class WriteAll>
void saveWith(const std::string& path, bool createNew, const std::string& shownAs, WriteAll writeAll)
{
    FileWriter out;
    if (!(createNew ? out.createNew(path) : out.create(path)))
        throw Error("Cannot create file " + shownAs);
    const bool written = writeAll(out);
    if (!out.close() || !written)
        throw Error(shownAs + ": Failed to Save Stream (" + ioErrorMessage(out.error()) + ")");
}

bool writeLines(FileWriter& out, const TextLines& text)
{
    bool written = true;
    text.writeTo([&](std::string_view piece) { written = written && out.write(piece); });
    return written;
}

} // namespace

void saveText(const std::string& path, std::string_view text)
{
    saveWith(path, false, path, [&](FileWriter& out) { return out.write(text); });
}

void saveText(const std::string& path, const TextLines& text)
{
    saveWith(path, false, path, [&](FileWriter& out) { return writeLines(out, text); });
}

void saveNewText(const std::string& path, const TextLines& text, const std::string& shownAs)
{
    saveWith(path, true, shownAs, [&](FileWriter& out) { return writeLines(out, text); });
}

void replaceText(const std::string& path, const TextLines& text)
{
    namespace fs = std::filesystem;
    std::error_code ec; // a file that does not exist yet is none
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target = fs::weakly_canonical(target, ec);
        if (ec)
            throw Error("Cannot create file " + path);
    }
    if (target.filename().empty())
        throw Error("Cannot create file " + path);
    // The temporary name does not grow with the chosen one, so that any name the folder takes can
    // be saved to.
    static std::mt19937 random{std::random_device{}()};
    const fs::path staged = target.parent_path() / (std::string(kTemporaryMark) + "texto-" + std::to_string(random()));
    try {
        saveNewText(staged.string(), text, path);
    } catch (...) {
        fs::remove(staged, ec);
        throw;
    }
    const fs::file_status existing = fs::status(target, ec);
    if (!ec && fs::is_regular_file(existing))
        fs::permissions(staged, existing.permissions(), ec);
    fs::rename(staged, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(staged, ignored);
        throw Error("Cannot create file " + path + " (" + ec.message() + ")");
    }
}

} // namespace quelmaro
