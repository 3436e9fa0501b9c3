#pragma once
// The output check: what the calculator will do with the files of a generation that the user would
// not expect. It only reports; the generation writes the same bytes whatever it finds.

#include "document/TextLines.h"
#include "output/TransferHeader.h"

#include <functional>
#include <string>
#include <vector>

namespace quelmaro {

enum class ProblemKind {
    Quote,           // a '"' in a label or content line: it ends the section's string early
    Backslash,       // a backslash sequence that the scheme translates into one character
    CalculatorSymbol, // a byte 128 to 159: the calculator shows its own symbol there
    InstallerScheme, // the installer needs scheme 3 for its "\<<", "\>>" and "OBJ\->"
    OpenString,      // the section's string holds an odd number of '"': the last one never closes
    OutsideString,   // a line written after the closing quote: the calculator reads it as commands
    DuplicateLabel,  // the label entry of an earlier section: the later one replaces it
    InvalidName,     // the label entry is no name the calculator can store under
};

struct OutputProblem {
    ProblemKind kind;
    int section; // the section number from 0; -1 for the installer
    int line;    // the editor line, from 0; -1 for the installer
    int column;  // the byte in the line, from 0; -1 for a whole line or the installer
    std::string message; // in Portuguese and UTF-8, without the place; the text's characters as the
                         // calculator shows them
};

// A problem as the check finds it. Its message is built only when asked for: a text can hold
// millions of problems, of which the user is shown a few.
class FoundProblem {
public:
    ProblemKind kind;
    int section;
    int line;
    int column;

    virtual std::string message() const = 0;
    OutputProblem withMessage() const { return {kind, section, line, column, message()}; }

protected:
    FoundProblem(ProblemKind kind, int section, int line, int column)
        : kind(kind), section(section), line(line), column(column)
    {
    }
    ~FoundProblem() = default;
};

// Called once per problem; the problem lives only during the call.
using ProblemVisitor = std::function<void(const FoundProblem&)>;

// The problems in text order (the installer's first), with the options and the indexing the run
// would use, handed one at a time to `visit`.
void checkOutput(const TextLines& text, const TransferOptions& options, bool indexing,
                 const ProblemVisitor& visit);

// The same problems, all of them with their messages.
std::vector<OutputProblem> checkOutput(const TextLines& text, const TransferOptions& options,
                                       bool indexing);

// The problem for the user: "Seção 3, linha 12, coluna 5: ..." (places counted from 1).
std::string describeProblem(const OutputProblem& problem);

// Why the label entry is no calculator name, or empty when it is one. A name is refused when it:
// - is empty;
// - starts with a digit (the calculator reads a number);
// - holds a space or a control character, or a character that the calculator reads as a
//   delimiter or an operator: " ' # { } [ ] ( ) < > = + - * / ^ ! @ , ; : _ and its codes 128 ∠,
//   131 √, 132 ∫, 136 ∂, 137 ≤, 138 ≥, 139 ≠, 141 →, 171 «, 187 »;
// - is a word of the programming language's structures (IF, THEN, FOR, ...), which the calculator
//   never reads as a name;
// - is a name the installer and the viewer use themselves (VerTxt, LDestino, LOrigem, INSTALA) or
//   the name of a section file (HP0000, ...), which the installer overwrites or purges.
std::string nameProblem(std::string_view entry);

} // namespace quelmaro
