#pragma once
// Finding line breaks 64 bytes at a time, for the passes that cut a whole text into lines: one
// mask per block and a bit scan per line cost far less than a search call per line when lines are
// short.

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelmaro {

inline constexpr std::size_t kLineBreakBlock = 64;

// Bit k tells whether byte k of the block is a CR or an LF. Reads all 64 bytes.
inline std::uint64_t lineBreakMask(const char* block)
{
#if defined(__SSE2__)
    // Sixteen bytes compared at once, their flags gathered by movemask.
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(breaks))) << (16 * part);
    }
    return mask;
#else
    const auto* p = reinterpret_cast<const unsigned char*>(block);
    if constexpr (std::endian::native == std::endian::little) {
        // A byte loop that the compiler turns into vector code, then the eight flags of each word
        // gathered into eight bits by one multiplication.
        unsigned char flag[kLineBreakBlock];
        for (std::size_t k = 0; k < kLineBreakBlock; ++k)
            flag[k] = static_cast<unsigned char>((p[k] == '\n') | (p[k] == '\r'));
        std::uint64_t mask = 0;
        for (std::size_t w = 0; w < 8; ++w) {
            std::uint64_t word;
            std::memcpy(&word, flag + 8 * w, 8);
            mask |= ((word * 0x0102040810204080ull) >> 56) << (8 * w);
        }
        return mask;
    } else {
        std::uint64_t mask = 0;
        for (std::size_t k = 0; k < kLineBreakBlock; ++k)
            mask |= static_cast<std::uint64_t>((p[k] == '\n') | (p[k] == '\r')) << k;
        return mask;
    }
#endif
}

} // namespace quelmaro
