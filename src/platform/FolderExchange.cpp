#include "platform/FolderExchange.h"

#include <cstdio>

#include <fcntl.h>

namespace quelmaro {

bool exchangeFolders(const std::filesystem::path& a, const std::filesystem::path& b)
{
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

} // namespace quelmaro
