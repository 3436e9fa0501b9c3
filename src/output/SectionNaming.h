#pragma once
// How sections are named: the number text, the section file name and the label entry.

#include <string>
#include <string_view>

namespace quelmaro {

// The section number with zeros in front up to four digits: "0000" to "9999", then "10000" on.
std::string numberText(int number);
// "HP" and the number text: HP0000, HP0001, ..., HP10000.
std::string sectionFileName(int number);
// The label line without its last character; with indexing, "~" and the number text follow.
std::string labelEntry(std::string_view labelLine, bool indexing, int number);

} // namespace quelmaro
