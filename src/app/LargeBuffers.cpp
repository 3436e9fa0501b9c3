#include "app/LargeBuffers.h"

#include <cstdlib> // defines __GLIBC__ where the library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quelmaro {

void giveBackLargeBuffers()
{
#if defined(__GLIBC__)
    // A fixed bound also ends glibc's raising of it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace quelmaro
