#pragma once
// What a section becomes on the calculator: the string it holds after the import, cut into the
// lines of the calculator's screen, and the viewer's menu in its final order. The string is read
// from the section's file, its string or its binary object as SectionFile.h builds them, never
// built again here.

#include "document/TextLines.h"
#include "output/LineBreaking.h"
#include "output/MenuSort.h"
#include "output/SectionFile.h"
#include "output/SectionScan.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

// The calculator's screen: 131 x 64 pixels, kScreenColumns characters a line and 8 lines in the
// normal font.
inline constexpr int kScreenRows = 8;

// The string the section's entry holds once the installer has stored it (mended or not):
// - under schemes 1 to 3 each CR LF becomes LF (scheme 0 keeps both codes);
// - under schemes 2 and 3 the backslash sequences are translated, except in a mended file, whose
//   doubled backslashes give the text's own back;
// - a '"' in the string, or a line after its closing quote, makes the file several objects, of
//   which the installer stores the last (InstallerRun.h): the string after the last quote, or an
//   empty string when the last object is none; a file mended under scheme 3 is one program that
//   rebuilds the quotes.
// With the binary directory, the string is the one the binary object holds (`binaryString`).
std::string heldString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how);

// The held string in screen lines: cut at each LF, and each line into pieces of `columns`
// characters; an empty line is one empty screen line.
std::vector<std::string> screenLines(std::string_view held, int columns = kScreenColumns);

// Each section's entry, in text order: the label entries as the run writes them (`safe`: the mend's
// names), or the binary directory's (`binary`).
std::vector<std::string> heldEntries(const TextLines& text, const std::vector<SectionSpan>& spans,
                                     const GenerationOptions& how);

// The viewer's menu entries in the order its choose box lists them: `heldEntries`, sorted as the
// run sorts them when `sorting`.
std::vector<std::string> menuEntries(const TextLines& text, const GenerationOptions& how,
                                     const LabelComparison& compare);

} // namespace quelmaro
