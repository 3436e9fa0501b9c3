#pragma once
// Finding the names of a list that an earlier name of the list repeats, for lists of tens of
// thousands of label entries: one pass over a table of positions, allocated once, in place of a
// tree or hash map of nodes.

#include <string_view>
#include <vector>

namespace quelmaro {

// For each name, the position of the latest earlier name equal to it (byte for byte), or -1.
std::vector<int> latestEqualBefore(const std::vector<std::string_view>& names);

} // namespace quelmaro
