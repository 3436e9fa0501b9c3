#pragma once
// Finding the names of a list that an earlier name of the list repeats, for lists of tens of
// thousands of label entries: one pass over a table of positions, allocated once, in place of a
// tree or hash map of nodes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quelmaro {

// For each of `count` names, name(0) to name(count - 1), in order: found(k, e) with the position e of
// the latest earlier name equal to it (byte for byte), or -1. The names are asked for, not copied
// into a list: a million entries would take as many views again.
template <class Name, class Found> void forLatestEqualBefore(std::size_t count, const Name& name, const Found& found)
{
    // Open addressing over a table at most two thirds full, of any size (a position maps to a slot
    // by a multiply and shift): each slot holds a position + 1, or 0.
    const std::size_t slots = count + count / 2 + 16;
    std::vector<std::uint32_t> table(slots, 0);
    const std::hash<std::string_view> hash;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view own = name(k);
        auto slot = static_cast<std::size_t>((static_cast<unsigned __int128>(hash(own)) * slots) >> 64);
        while (table[slot] != 0 && name(table[slot] - 1) != own)
            slot = slot + 1 == slots ? 0 : slot + 1;
        found(k, table[slot] != 0 ? static_cast<int>(table[slot] - 1) : -1);
        table[slot] = static_cast<std::uint32_t>(k + 1);
    }
}

// The same as a list.
template <class Name> std::vector<int> latestEqualBefore(std::size_t count, const Name& name)
{
    std::vector<int> earlier(count, -1);
    forLatestEqualBefore(count, name, [&](std::size_t k, int e) { earlier[k] = e; });
    return earlier;
}

} // namespace quelmaro
