#pragma once
// The installer file "instala": a User RPL program that, run once on the calculator, stores the
// viewer VerTxt, moves each section's string from HP0000, HP0001, ... to its label and cleans up.

#include "output/TransferHeader.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

using LabelComparison = std::function<int(std::string_view, std::string_view)>;

// Sorts the menu list ascending with this quicksort (not stable: equal entries end in the order its
// exchanges leave). Lists of one entry or none are left alone.
void sortMenu(std::vector<std::string>& menu, const LabelComparison& compare);

// Writes destination/instala from the label list and the file name list (both in text order, of
// equal length). `sorting` is read once, after the first four lines are written.
void writeInstaller(const std::filesystem::path& destination, const TransferOptions& options,
                    const std::vector<std::string>& labels, const std::vector<std::string>& fileNames,
                    const std::function<bool()>& sorting, const LabelComparison& compare);

} // namespace quelmaro
