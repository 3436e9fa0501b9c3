#include "output/RepeatedNames.h"

#include <cstdint>
#include <functional>

namespace quelmaro {

std::vector<int> latestEqualBefore(const std::vector<std::string_view>& names)
{
    std::vector<int> earlier(names.size(), -1);
    // Open addressing over a table at most half full: each slot holds a position + 1, or 0.
    std::size_t slots = 16;
    while (slots < 2 * names.size())
        slots *= 2;
    std::vector<std::uint32_t> table(slots, 0);
    const std::hash<std::string_view> hash;
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::size_t slot = hash(names[k]) & (slots - 1);
        while (table[slot] != 0 && names[table[slot] - 1] != names[k])
            slot = (slot + 1) & (slots - 1);
        if (table[slot] != 0)
            earlier[k] = static_cast<int>(table[slot] - 1);
        table[slot] = static_cast<std::uint32_t>(k + 1);
    }
    return earlier;
}

} // namespace quelmaro
