// floor_convert IN OUT: the least a line-by-line rewriting of a text can cost, as the second baseline
// of `quelmaro-cli analisar` in bench/run.sh. It reads IN in pieces of 128 KiB, cuts it into lines
// at each LF (the bench's texts have no other line break) and writes the lines to OUT joined by
// CR LF, from a buffer of 512 KiB, on one thread. It looks at nothing else in the lines. `cat`, the
// first baseline, copies the file inside the system in one step (copy_file_range), which no program
// that changes the bytes on their way can do: it reads them into its memory and writes them back.

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 17;
constexpr std::size_t kBlock = std::size_t{1} << 19;

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_convert IN OUT\n");
        return 2;
    }
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0) {
        std::perror("floor_convert");
        return 1;
    }
    // A line longer than a piece stays whole in the input buffer: it grows to hold it.
    std::size_t capacity = kPiece;
    auto input = std::make_unique<char[]>(capacity);
    const auto output = std::make_unique<char[]>(kBlock);
    std::size_t used = 0;
    std::size_t open = 0; // bytes of the line that the previous piece left unended
    bool first = true;
    const auto put = [&](const char* bytes, std::size_t size) {
        if (size > kBlock - used) {
            if (!writeAll(out, output.get(), used))
                return false;
            used = 0;
            if (size > kBlock)
                return writeAll(out, bytes, size);
        }
        std::memcpy(output.get() + used, bytes, size);
        used += size;
        return true;
    };
    const auto line = [&](const char* bytes, std::size_t size) {
        if (!first && !put("\r\n", 2))
            return false;
        first = false;
        return put(bytes, size);
    };
    for (;;) {
        if (open == capacity) {
            auto larger = std::make_unique<char[]>(capacity * 2);
            std::memcpy(larger.get(), input.get(), open);
            input = std::move(larger);
            capacity *= 2;
        }
        const ssize_t got = ::read(in, input.get() + open, capacity - open);
        if (got < 0) {
            std::perror("floor_convert");
            return 1;
        }
        if (got == 0)
            break;
        const char* start = input.get();
        const char* const end = input.get() + open + got;
        for (const char* stop; (stop = static_cast<const char*>(std::memchr(start, '\n', end - start)));
             start = stop + 1) {
            if (!line(start, static_cast<std::size_t>(stop - start))) {
                std::perror("floor_convert");
                return 1;
            }
        }
        open = static_cast<std::size_t>(end - start);
        std::memmove(input.get(), start, open);
    }
    // The text ends with a line break when no bytes are left after the last one.
    if ((open > 0 ? !line(input.get(), open) : (!first && !put("\r\n", 2))) || !writeAll(out, output.get(), used) ||
        ::close(out) != 0) {
        std::perror("floor_convert");
        return 1;
    }
    return 0;
}
