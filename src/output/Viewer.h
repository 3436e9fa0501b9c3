#pragma once
// The viewer VerTxt, a program: for the 48G series a choose box of the menu's entries that
// evaluates the one chosen,
//
//   « CLLCD "Escolha" { entry ... } 1 CHOOSE IF 1 == THEN EVAL END »
//
// and for the 48S series, which has no CHOOSE, a custom menu of the entries, a key each, six to a
// page (NXT shows the next), without storing it in CST: a key evaluates its name, which recalls
// the section's string.
//
//   « { entry ... } TMENU »
//
// One table of its words gives both forms: the ASCII text that the installer and the ASCII
// directory file hold, and the object the calculator compiles from it (the same addresses, as an
// HP 48GX compiled them), which the binary directory file holds. CHOOSE is a library command of
// the 48G series: a 48SX stops at it with "Undefined XLIB Name".

#include "output/CalculatorObject.h"
#include "output/GenerationOptions.h"
#include "output/MenuEntries.h"
#include "output/MenuSort.h"
#include "output/OutputFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

// The ASCII text, the entries one a line in the menu's order, for the calculator's parser.
void writeViewer(OutputFile& file, const EntryList& entries, const MenuOrder& menu,
                 CalculatorSeries series);

// The series of the viewer that an installer's or an ASCII directory file's bytes hold, as
// writeViewer wrote it; none when they hold no viewer of ours.
std::optional<CalculatorSeries> viewerSeries(std::string_view file);

// The same, for a file given piece by piece (a large installer is never held whole).
class ViewerSeriesSearch {
public:
    void add(std::string_view piece);
    std::optional<CalculatorSeries> series() const { return found_; }

private:
    std::string tail_; // the end of what came before, shorter than either opening line
    std::optional<CalculatorSeries> found_;
};

// The 48G series' compiled program, its list holding the entries as global names in the menu's order.
CalculatorObject viewerObject(const std::vector<std::string>& entries, const MenuOrder& menu);

} // namespace quelmaro
