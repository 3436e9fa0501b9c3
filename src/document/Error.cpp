#include "document/Error.h"

#include <new>

namespace quelmaro {

std::string withFinalStop(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

std::string failureMessage(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return withFinalStop("Out of memory");
    return withFinalStop(error.what());
}

} // namespace quelmaro

#include <cerrno>

namespace quelmaro {

namespace {

// The platform's I/O error codes; the system's errno values are mapped onto them.
int ioErrorCode(int systemError)
{
    switch (systemError) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST: return 5;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 101;
    default: return -1;
    }
}

} // namespace

std::string ioErrorMessage(int systemError)
{
    switch (ioErrorCode(systemError)) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(systemError);
    }
}

void throwIoError(const std::string& path, int systemError)
{
    throw Error(path + ": " + ioErrorMessage(systemError));
}

} // namespace quelmaro
