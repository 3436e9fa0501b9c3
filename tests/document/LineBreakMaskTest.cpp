// The line-break mask of a block against the byte-by-byte definition: every byte value at every
// position, and whole blocks of random bytes.

#include "document/LineBreakMask.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace quelmaro {
namespace {

std::uint64_t byDefinition(const std::array<char, kLineBreakBlock>& block)
{
    std::uint64_t mask = 0;
    for (std::size_t k = 0; k < block.size(); ++k)
        if (block[k] == '\n' || block[k] == '\r')
            mask |= std::uint64_t{1} << k;
    return mask;
}

TEST(LineBreakMask, MarksExactlyTheCrAndLfBytes)
{
    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < kLineBreakBlock; ++at) {
            std::array<char, kLineBreakBlock> block;
            block.fill('a');
            block[at] = static_cast<char>(value);
            ASSERT_EQ(lineBreakMask(block.data()), byDefinition(block)) << "byte " << value << " at " << at;
        }
    }
    std::mt19937 random(7);
    // Bytes drawn mostly from the line breaks and their neighbours in value, and from the upper half.
    const char pool[] = {'\n', '\r', '\t', '\v', '\f', 'a', '\x8a', '\x8d', '\xff', '\0'};
    for (int round = 0; round < 2000; ++round) {
        std::array<char, kLineBreakBlock> block;
        for (char& c : block)
            c = pool[random() % sizeof pool];
        ASSERT_EQ(lineBreakMask(block.data()), byDefinition(block)) << "round " << round;
    }
}

} // namespace
} // namespace quelmaro
