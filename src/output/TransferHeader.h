#pragma once
// The calculator's ASCII transfer header, the first line of every output file:
// "%%HP: T(3)A(D)F(.);" tells the calculator how to translate characters (scheme 0 to 3), which
// angle mode to use and which fraction mark.

#include <string>
#include <string_view>

namespace quelmaro {

struct TransferOptions {
    char scheme = '3';   // '0' to '3'
    char angle = 'D';    // 'D', 'R' or 'G'
    char fraction = '.'; // '.' or ','

    bool operator==(const TransferOptions&) const = default;
};

// The option characters from the selected items of the three radio groups.
char schemeDigit(int itemIndex);   // the first character of the index written in decimal
char angleLetter(int itemIndex);   // 0 "D", 1 "R", 2 "G"; anything else "D"
char fractionMark(int itemIndex);  // 0 ".", 1 ","; anything else "."

// How every header starts: a file that starts so is a transfer file.
inline constexpr std::string_view kTransferHeaderStart = "%%HP:";

// The header line with its CR LF.
std::string transferHeader(const TransferOptions& options);

} // namespace quelmaro
