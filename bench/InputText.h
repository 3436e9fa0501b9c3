#pragma once
// Marked-up input texts for the benchmarks: sections of prose, made from a seed so that every run
// and every machine sees the same bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmaro::bench {

// A text of exactly `lineCount` lines, each ended by `lineBreak` ("\n" for files, "\r\n" for the
// model's form). About one section per 20 lines: an empty line (not before the first section), the
// separator line, a label line "SecaoN:" and prose lines of varying length. About 10% of the lines
// are empty, some of them in pairs, and about 2% hold only blanks.
std::string makeInputText(std::size_t lineCount, std::uint64_t seed = 1,
                          std::string_view lineBreak = "\n");

} // namespace quelmaro::bench
