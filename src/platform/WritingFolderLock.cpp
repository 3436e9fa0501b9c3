#include "platform/WritingFolderLock.h"

#include "document/Error.h"
#include "output/Destination.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelmaro {

namespace {

class FolderLock final : public OutputLock {
public:
    explicit FolderLock(int fd) : fd_(fd) {}
    ~FolderLock() override { ::close(fd_); }

private:
    int fd_;
};

// Whether the path still names the folder that is open: one that a run replaced while this one
// waited is another folder, whose lock is to be taken afresh.
bool stillThere(int fd, const std::filesystem::path& folder)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(folder.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<OutputLock> lockWritingFolder(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                              const std::function<void(bool first)>& waiting)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool told = false;
    for (;;) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
        // A folder that may be passed but not read (the folder above a root named "*") is locked as
        // a file system that locks no folders is, below.
        if (fd < 0 && errno == EACCES)
            fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
        if (fd < 0)
            throw Error("A pasta " + folder.string() + " não pode ser usada: " + folderProblem(errno));
        auto lock = std::make_unique<FolderLock>(fd);
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            // A file system that locks no folders (some network ones), or a folder that cannot be
            // read: the root's lock alone holds.
            if (errno == ENOLCK || errno == EBADF || errno == EOPNOTSUPP || errno == EINVAL)
                return lock;
            if (errno != EWOULDBLOCK && errno != EINTR)
                throw Error("A pasta " + folder.string() + " não pode ser usada: " + folderProblem(errno));
            if (std::chrono::steady_clock::now() >= deadline)
                throw Error("A pasta " + folder.string() +
                            " está em uso por outra geração: tente de novo quando ela terminar");
            if (waiting)
                waiting(!told);
            told = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (stillThere(fd, folder))
            return lock;
    }
}

} // namespace quelmaro
