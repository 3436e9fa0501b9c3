#pragma once
// Will the set fit: what a generated set takes in an HP 48's memory, from the objects that its
// files give the calculator. One rule sizes a file's bytes, whether the run made them, the check
// made them in memory only (`estimateMemory`) or they are read back from a folder (FolderMemory.h),
// so that the check, the window, gerar and enviar give the same figures.
//
// Sizes are in nibbles (half bytes), the calculator's unit; BYTES shows them in bytes, with ".5"
// for an odd count. Each object's size is its binary encoding's (BinaryObject.h); what each moment
// holds beside the objects is given in CalculatorMemory.cpp beside its figure, as BYTES and MEM
// measured them on an HP 48GX and an HP 48SX.
//
// The set's moments, of which `needed` is the largest:
// - the transfer, one file at a time, in the order enviar sends them: what the earlier files left,
//   and the arriving file;
// - the installer's run: what the transfer left, then VerTxt, LDestino and LOrigem, then each
//   section in LOrigem's order as it moves from its HPnnnn to its entry;
// - the directory file, sent alone.
// What stays (`installed`) is what the check predicts of the installer's run (`runInstaller`): a
// run to its end leaves VerTxt and each section under its entry; a run that stops leaves also the
// string it was storing on the stack, the later sections' HPnnnn, its lists and itself.

#include "document/TextLines.h"
#include "output/FileSink.h"
#include "output/GenerationOptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {

using Nibbles = std::uint64_t;

inline constexpr Nibbles kNibblesPerKilobyte = 2048;

// What each model has free when empty: MEM after its first SERVER, on the calculator's own
// firmware (an HP 48GX, revisions L to R, with 128 KB and with 32 KB as a 48G; an HP 48SX, ROM J,
// whose I/O settings take about 32 bytes more once made). Each typed command line takes about 11
// bytes more of command history. `series` is the one whose viewer runs on it. For the models that take a
// RAM card, `card` says how one adds to the memory and `cards` the most it adds, with HP's largest
// card, 128 KB, in each port it merges.
struct CalculatorModel {
    std::string_view name;
    CalculatorSeries series;
    Nibbles free;
    std::string_view card;
    Nibbles cards;
};
inline constexpr CalculatorModel kCalculatorModels[] = {
    {"48GX ou 48G+", CalculatorSeries::G, 255779,
     "na 48GX, um cartão de RAM na porta 1 (só essa porta se junta à memória)", 128 * kNibblesPerKilobyte},
    {"48G", CalculatorSeries::G, 59171, {}, 0},
    {"48SX", CalculatorSeries::S, 60380, "na 48SX, um cartão de RAM na porta 1 ou 2 (as duas se juntam à memória)",
     2 * 128 * kNibblesPerKilobyte},
};

// More than any HP 48 holds: 128 KB of its own and two 128 KB cards.
inline constexpr Nibbles kLargestMemory = 3 * 128 * kNibblesPerKilobyte;
// The largest transfer file that memory could take in: a file's byte gives at least half a nibble
// (a character written "\233" is a string's 2), so a larger file cannot be held and is not sent.
inline constexpr std::uint64_t kLargestTransferFile = 2 * kLargestMemory;

// The models a fit is told for: those of a series, the one whose viewer a set's files hold; every
// model when the files hold no viewer of ours (as a directory file of strings alone, or an
// installer of an empty text, which run on any).
using SeriesFit = std::optional<CalculatorSeries>;

enum class MemoryFit {
    FitsEvery, // an empty one of every model of the series
    NeedsMore, // not of every model: a larger model, or one with a RAM card
    TooLarge,  // no model of the series, even with HP's largest cards
};

MemoryFit memoryFit(Nibbles needed, SeriesFit series);

struct SetMemory {
    Nibbles installed = 0; // after the installer: VerTxt and each section under its entry
    Nibbles needed = 0;    // the most the transfer and the installation hold at once
    std::optional<Nibbles> directory; // the directory file's one variable, when the set has one
    Nibbles directoryNeeded = 0;      // the most its transfer holds
    // A binary directory's object alone (BinaryObject.h), when the directory file is one.
    std::optional<Nibbles> binaryObject;
    SeriesFit series;          // the installer's viewer's (viewerSeries)
    SeriesFit directorySeries; // the directory file's: a binary one's is the 48G series
};

// The object of a transfer file's bytes (header included), as the calculator reads it; a file of
// several objects is the one program of them that the calculator holds.
Nibbles transferObjectNibbles(std::string_view file);

// The sections whose files a list names, one a name (-1 for a name that is no section file's): a
// count alone while they are 0, 1, 2, ... in order, as the installer's LOrigem of a million names is.
class SectionNumbers {
public:
    void push_back(std::int32_t number)
    {
        if (listed_.empty() && number == static_cast<std::int32_t>(inOrder_)) {
            ++inOrder_;
            return;
        }
        if (listed_.empty())
            for (std::size_t k = 0; k < inOrder_; ++k)
                listed_.push_back(static_cast<std::int32_t>(k));
        listed_.push_back(number);
    }
    std::size_t size() const { return listed_.empty() ? inOrder_ : listed_.size(); }
    std::int32_t operator[](std::size_t k) const
    {
        return listed_.empty() ? static_cast<std::int32_t>(k) : listed_[k];
    }

private:
    std::size_t inOrder_ = 0;
    std::vector<std::int32_t> listed_;
};

// The section files sized, by number: a run's million sections come in order, each one string, and
// take 4 bytes each, its string's length; any other is held whole beside them.
class SectionSizes {
public:
    struct Section {
        std::int32_t number;
        std::uint32_t stringLength; // of the string that evaluating it leaves
        // For the mend's program that rebuilds its string: the length of the string before its
        // last part is added; for a string, kWhole.
        std::uint32_t beforeLastPart;
        Nibbles variable; // as the transfer leaves it, under its file's name
    };
    static constexpr std::uint32_t kWhole = UINT32_MAX;

    // `oneString`: the file gives one string and has its number's own name.
    void add(const Section& section, bool oneString);
    // Once all are added: the sections in number order are slots 0 to count() - 1.
    void finish();
    std::size_t count() const { return inOrder_.size() + (beside_.size() - firstAfter_); }
    Section at(std::size_t slot) const;
    std::optional<std::size_t> slotOf(std::int32_t number) const;

private:
    static constexpr std::uint32_t kHeldBeside = UINT32_MAX;
    std::vector<std::uint32_t> inOrder_; // sections 0, 1, 2, ...: the string's length, or kHeldBeside
    std::vector<Section> beside_;        // by number once finished
    std::size_t firstAfter_ = 0;         // the first of beside_ numbered after inOrder_'s
};

// Sizes the set's files as they are made: HP0000, HP0001, ..., instala and the directory file;
// any other name is not the calculator's.
class MemoryTally final : public FileSink {
public:
    MemoryTally();
    ~MemoryTally();
    void write(const std::string& name, std::string_view bytes) override;
    // A section's file and the installer given piece by piece are sized as the pieces come, and
    // none of them is kept whole; the directory is held until `close`.
    void open(const std::string& name) override;
    void append(std::string_view bytes) override;
    void close() override;
    // Once every file is written (it sorts what it holds).
    SetMemory result();

private:
    struct Reading;
    std::unique_ptr<Reading> reading_; // the file being given
    // One turn of the installer's loop, up to where it stops, beside the section it takes (the
    // k-th of fromSections_): the length of the entry it stores it under, and whether its own
    // variable stays (no later turn stores to it, nor the end purges it).
    struct Move {
        std::uint32_t entryLength : 31;
        std::uint32_t stays : 1;
    };
    // A turn that stores to an earlier turn's entry, and so replaces its variable.
    struct Replacement {
        std::uint32_t turn;
        std::uint32_t earlier;
    };
    // The installer's lists read, and its run over LDestino's entries as the check predicts it.
    void readRun(Nibbles viewer, Nibbles toList, std::string_view entryLines, Nibbles fromList,
                 SectionNumbers fromSections, std::string_view ownName);

    SectionSizes sections_;
    std::optional<Nibbles> installer_; // its object
    Nibbles installerVariable_ = 0;
    Nibbles viewer_ = 0;
    Nibbles toList_ = 0;   // LDestino
    Nibbles fromList_ = 0; // LOrigem
    SectionNumbers fromSections_; // LOrigem's
    std::vector<Move> moves_;
    std::vector<Replacement> replacements_; // in turn order: few, the labels being told apart
    bool loads_ = true;         // the installer's entries can all be read
    bool runsToEnd_ = true;     // otherwise it stops at the turn after the last of moves_
    bool stopHoldsString_ = false; // and the string it was storing stays on the stack
    std::int32_t stopSection_ = -1;    // that string's section
    Nibbles stopTarget_ = 0;           // and the entry's object that STO refused, beside it
    bool viewerReplaced_ = false;
    std::optional<Nibbles> directory_;
    Nibbles directoryLargest_ = 0; // its largest entry's object
    std::optional<Nibbles> binaryObject_;
    SeriesFit series_;
    SeriesFit directorySeries_;
};

// What the run writes with these options.
struct MemorySettings {
    GenerationOptions options; // `directory` aside: the directory file is sized by its name
    std::string directoryName; // the directory file's, when the run writes one
};

// The set the run would write, made in memory one file at a time, without writing anything.
SetMemory estimateMemory(const TextLines& text, const MemorySettings& settings);

// A size for the user: "723,5 bytes", "20,4 KB" (1 KB = 1024 bytes).
std::string memoryText(Nibbles nibbles);

// The models of the series an empty one of which holds this much, and those it does not, with a
// RAM card where one could make room: "cabe numa 48GX ou 48G+ (125 KB livres); numa 48G (29 KB)
// não", "não cabe numa 48SX (29 KB livres), a não ser com mais memória: na 48SX, ...".
std::string fitText(Nibbles needed, SeriesFit series);

// What the line and the check add to it: the figures are an empty calculator's.
inline constexpr std::string_view kLessWhenHolding =
    "uma calculadora que já guarda outras coisas tem menos livre (MEM mostra quanto)";

// The line the programs print: "Na calculadora: precisa de 20,4 KB livres durante a instalação e
// ocupa 12,1 KB depois; cabe numa ... Uma calculadora que ..." and, with a directory file, the same
// for it (a binary one: its object's size too); each fit names the models of its file's series.
std::string memoryLine(const SetMemory& memory);

// The same for the directory file sent alone: "Na calculadora: o diretório sozinho precisa de ...
// livres ao chegar e ocupa ...; cabe numa ... Uma calculadora que ...". The whole set's line when
// the set has no directory file.
std::string directoryMemoryLine(const SetMemory& memory);

} // namespace quelmaro
