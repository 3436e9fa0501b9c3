#pragma once
// The mend "Tornar seguro para a calculadora": each section's string written so that the calculator
// holds it as the text has it. Off by default: the default output is the text byte for byte.
//
// - Under schemes 2 and 3 each backslash is written as "\\", which the calculator turns back into
//   one backslash, so no sequence of the text is translated.
// - Under scheme 3 a string that holds '"' is written as a program that rebuilds it on the
//   calculator: \<< "part" 34 CHR + "part" + ... \>>. The installer evaluates each section file,
//   which runs the program, and stores the string it leaves, so the installer stays as it is. The
//   program needs scheme 3 for its "\<<" and "\>>"; under the other schemes such a string is
//   written as it is.

#include "document/TextLines.h"
#include "output/OutputCheck.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

// The section's string with its delimiters, mended: between quotes, or as the program.
std::string safeString(std::string_view string, char scheme);

// The problems that remain in the mended output: those of the strings' backslash sequences, quotes
// and open strings go, as far as the scheme lets the mend remove them.
std::vector<OutputProblem> problemsAfterMend(std::vector<OutputProblem> problems, const TextLines& text,
                                             char scheme);

// The problems of the output as the run writes it, one at a time in text order: with the mend,
// only those it leaves.
void checkWrittenOutput(const TextLines& text, const TransferOptions& options, bool indexing, bool safe,
                        const ProblemVisitor& visit);

} // namespace quelmaro
