// What a set takes in the calculator's memory: the core's sizes against sizes counted by hand, the
// binary encoding's (BinaryObject.h) and what a real HP 48GX held (tests/data/real-48gx), and
// against the tests' own model of the calculator (support/calculator/ObjectSize.h), which sizes the
// objects that its import and its run of the installer leave.

#include "analysis/RandomMarkup.h"
#include "document/Error.h"
#include "document/Markup.h"
#include "output/BinaryObject.h"
#include "output/CalculatorMemory.h"
#include "output/DirectoryFile.h"
#include "output/FolderMemory.h"
#include "output/GenerationRun.h"
#include "output/OutputCheck.h"
#include "output/OutputFile.h"
#include "output/RecordingHost.h"
#include "output/SectionFile.h"
#include "output/SectionScan.h"
#include "output/TransferHeader.h"
#include "support/BinaryObjects.h"
#include "support/CalculatorModel.h"
#include "support/TempDir.h"
#include "support/calculator/ObjectSize.h"
#include "support/calculator/TransferImport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

using test::RecordingHost;
using test::TempDir;
namespace calc = test::calc;

const std::string SEP(kSeparador);

struct SizedFile {
    const char* name;
    char scheme;
    std::string body; // after the header line
    Nibbles nibbles;  // counted by hand
    // The object the calculator makes of the body, as the binary encoding writes it, where it has
    // its kind.
    std::optional<CalculatorObject> object{};
};

void PrintTo(const SizedFile& file, std::ostream* os)
{
    *os << file.name;
}

// The calculator's objects of text: a program's « and », the integer 1, which the ROM holds, and a
// command (EVAL's address: a command's size is its address, whichever it is).
CalculatorObject textProgram(std::vector<CalculatorObject> items)
{
    items.insert(items.begin(), romObject(0x2361E));
    items.push_back(romObject(0x23639));
    return programObject(std::move(items));
}
const CalculatorObject kOne = romObject(0x2A2C9);
const CalculatorObject kCommand = romObject(0x1A3BE);

CalculatorObject directoryOf(std::vector<std::pair<std::string, CalculatorObject>> variables)
{
    CalculatorObject directory = directoryObject();
    for (auto& [name, object] : variables)
        store(directory, name, std::move(object));
    return directory;
}

class ObjectSizes : public ::testing::TestWithParam<SizedFile> {};

// The core and the model alike give the hand-counted size, and so does the binary encoding of the
// same object: its size, and the file it writes as the tests' reader sizes it.
TEST_P(ObjectSizes, AreTheCalculatorsOwn)
{
    const SizedFile& f = GetParam();
    const std::string file = std::string("%%HP: T(") + f.scheme + ")A(D)F(.);\r\n" + f.body;
    EXPECT_EQ(transferObjectNibbles(file), f.nibbles);
    const calc::Transfer t = calc::importTransfer(file);
    ASSERT_TRUE(t.loaded) << t.error;
    EXPECT_EQ(calc::objectSize(t.object), static_cast<long long>(f.nibbles));
    if (f.object) {
        EXPECT_EQ(objectNibbles(*f.object), f.nibbles);
        const std::optional<test::BinaryObject> written = test::readBinaryFile(binaryFile(*f.object));
        ASSERT_TRUE(written);
        EXPECT_EQ(written->nibbles, f.nibbles);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ObjectSizes,
    ::testing::Values(
        // What BYTES reports on the calculators: "abc" 8 bytes, « » 10, « 1 » and « DUP » 12.5,
        // « 10 » 20.5, « CHOOSE » 15.5, « A » 14.5, « 'A' » 19.5, { } 5, { A } 9.5.
        SizedFile{"String", '3', "\"abc\"", 16, stringObject("abc")},
        SizedFile{"EmptyProgram", '3', "\\<< \\>>", 20, textProgram({})},
        SizedFile{"ProgramOfARomReal", '3', "\\<< 1 \\>>", 25, textProgram({kOne})},
        SizedFile{"ProgramOfACommand", '3', "\\<< DUP \\>>", 25, textProgram({kCommand})},
        SizedFile{"ProgramOfAReal", '3', "\\<< 10 \\>>", 41},
        SizedFile{"ProgramOfChoose", '3', "\\<< CHOOSE \\>>", 31, textProgram({libraryCommand(0x0AB, 0x05C)})},
        SizedFile{"ProgramOfAName", '3', "\\<< A \\>>", 29, textProgram({globalName("A")})},
        SizedFile{"ProgramOfAQuotedName", '3', "\\<< 'A' \\>>", 39},
        SizedFile{"EmptyList", '3', "{ }", 10, listObject({})},
        SizedFile{"ListOfAName", '3', "{ A }", 19, listObject({globalName("A")})},
        // The same rules in files: a line break is one character under schemes 1 to 3.
        SizedFile{"StringLineBreakOneCharacter", '3', "\"a\r\nb\"", 16, stringObject("a\nb")},
        SizedFile{"StringLineBreakTwoUnderScheme0", '0', "\"a\r\nb\"", 18, stringObject("a\r\nb")},
        SizedFile{"StringSequenceTranslated", '3', "\"\\pi r\"", 16, stringObject("\x87 r")},
        SizedFile{"StringSequenceKeptUnderScheme1", '1', "\"\\pi r\"", 20, stringObject("\\pi r")},
        SizedFile{"Real", '3', "1.5", 21}, SizedFile{"RomReal", '3', "-9", 5},
        SizedFile{"Loop", '3', "\\<< 1 2 FOR I I NEXT \\>>", 20 + 5 + 5 + 5 + 9 + 9 + 5},
        SizedFile{"NestedProgram", '3', "{ \\<< \\>> 1 }", 10 + 20 + 5, listObject({textProgram({}), kOne})},
        // prolog, libraries 3, offset 5, then each variable: 9, 2 a character, the object
        SizedFile{"Directory", '3', "DIR\r\n  A \"x\"\r\nEND", 13 + 9 + 2 + 12, directoryOf({{"A", stringObject("x")}})},
        SizedFile{"NestedLists", '3', "{ { 1 } \"x\" }", 5 + (5 + 5 + 5) + 12 + 5,
                  listObject({listObject({kOne}), stringObject("x")})},
        // No binary object: the binary objects' readers take a directory's variable only as an
        // object with its prolog, not a ROM object.
        SizedFile{"DirectoryInDirectory", '3', "DIR A DIR B \"x\" END C 1 END", 13 + 11 + (13 + 11 + 12) + 11 + 5}));

// A file the run writes for a case a real HP 48GX was given (tests/data/real-48gx), and the variable
// that held, after the calculator received it, the object it made of the file.
struct SentObject {
    const char* name;
    const char* folder; // the case's
    const char* file;
    const char* variable; // as its file in the case's after/ is named
};

void PrintTo(const SentObject& sent, std::ostream* os)
{
    *os << sent.name;
}

// The core's value of an object read back, where the core has its kind: none with a real or a
// local name in it.
std::optional<CalculatorObject> coreObject(const test::BinaryObject& held)
{
    using Kind = test::BinaryObject::Kind;
    CalculatorObject object;
    switch (held.kind) {
    case Kind::String:
        return stringObject(held.bytes);
    case Kind::GlobalName:
        return globalName(held.bytes);
    case Kind::Rom:
        return romObject(held.address);
    case Kind::Library:
        return libraryCommand(static_cast<std::uint16_t>(held.address / 0x1000),
                              static_cast<std::uint16_t>(held.address % 0x1000));
    case Kind::List:
        object = listObject({});
        break;
    case Kind::Program:
        object = programObject({});
        break;
    case Kind::Directory:
        object = directoryObject();
        break;
    case Kind::Real:
    case Kind::LocalName:
        return std::nullopt;
    }
    for (std::size_t k = 0; k < held.items.size(); ++k) {
        std::optional<CalculatorObject> item = coreObject(held.items[k]);
        if (!item)
            return std::nullopt;
        if (held.kind == Kind::Directory)
            store(object, held.names[k], std::move(*item));
        else
            object.items.push_back(std::move(*item));
    }
    return object;
}

class SentObjects : public ::testing::TestWithParam<SentObject> {};

// The size the core gives a file the run writes is that of the object the calculator made of it;
// the core reads the same size from the calculator's own binary object, and the binary encoding
// gives it to the object's value where the core has its kind.
TEST_P(SentObjects, AreTheSizeOfWhatTheCalculatorMadeOfThem)
{
    const SentObject& sent = GetParam();
    const std::filesystem::path recorded = std::filesystem::path(QUELMARO_TEST_DATA) / "real-48gx" / sent.folder;
    RecordingHost host;
    host.folder = sent.folder;
    std::istringstream args(test::readFile(recorded / "args"));
    for (std::string flag; args >> flag;) {
        host.value.breakLines = host.value.breakLines || flag == "--quebrar";
        host.value.directory = host.value.directory || flag == "--diretorio";
    }
    const std::string input = test::readFile(recorded / "input.txt");
    TempDir dir;
    ASSERT_EQ(GerarArquivos(TextLines::split(input), dir.path(), host).result, GenerationResult::Written);

    const std::string held = test::readFile(recorded / "after" / sent.variable);
    const test::BinaryObject object = test::parseBinaryFile(held);
    EXPECT_EQ(transferObjectNibbles(test::readFile(dir.path() / sent.folder / sent.file)), object.nibbles);
    EXPECT_EQ(binaryFileNibbles(held), object.nibbles);
    if (const std::optional<CalculatorObject> value = coreObject(object)) {
        EXPECT_EQ(objectNibbles(*value), object.nibbles);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealCalculator, SentObjects,
    ::testing::Values(
        // Sections' strings: plain text, accented letters, « and backslashes, lines broken.
        SentObject{"String", "plain", "HP0000", "Vetores"},
        SentObject{"StringOfAccents", "acentos-cp1252", "HP0000", "F%F3rmulas"},
        SentObject{"StringOfBackslashes", "barra-t3", "HP0000", "Programas"},
        SentObject{"StringOfBrokenLines", "quebrar", "HP0000", "Longa"},
        // Files that quotes cut into several objects: the calculator holds them as one program.
        SentObject{"SeveralObjects", "aspas", "HP0000", "HP0000"},
        SentObject{"SeveralObjectsAgain", "aspas", "HP0001", "HP0001"},
        // The directory file: the viewer's program (names, a list, CHOOSE) and the sections.
        SentObject{"Directory", "diretorio", "diretorio", "diretorio"}));

// A hostile text nests objects a million deep: they are sized, level by level, without the stack.
TEST(ObjectSizes, OfObjectsNestedAMillionDeepAreCounted)
{
    constexpr std::size_t n = 1'000'000;
    const std::string header = "%%HP: T(3)A(D)F(.);\r\n";
    // Lists left open: each is its prolog and end marker.
    EXPECT_EQ(transferObjectNibbles(header + std::string(n, '{')), 10 * n);
    // Programs closed, a string at the bottom: each is its prolog, the addresses of « and » and its
    // end marker.
    std::string programs;
    for (std::size_t k = 0; k < n; ++k)
        programs += "\\<< ";
    programs += "\"ab\"";
    for (std::size_t k = 0; k < n; ++k)
        programs += " \\>>";
    EXPECT_EQ(transferObjectNibbles(header + programs), 20 * n + 14);
    // Directories, each the variable A of the one around it; the last A is read as a name.
    std::string directories;
    for (std::size_t k = 0; k < n; ++k)
        directories += "DIR A ";
    EXPECT_EQ(transferObjectNibbles(header + directories), (n - 1) * (13 + 11) + 13 + 9);
}

// A variable is its object, 4.5 bytes and its name's characters.
TEST(CalculatorMemory, OfAVariableIsItsObjectAndItsName)
{
    EXPECT_EQ(variableNibbles(4, stringNibbles(3)), 16u + 9 + 8);
    EXPECT_EQ(calc::variableSize("Nota", calc::Object::string("abc")), 16 + 9 + 8);
}

const std::string kExample = "Lista de exercicios\r\n" + SEP + "\r\nVetores:\r\nSoma de dois vetores\r\n"
                             "Produto escalar\r\n\r\n" + SEP + "\r\nMatrizes:\r\nDeterminante 2x2";

// The worked example, counted by hand. HP0000's string "Vetores:\nSoma de dois vetores\nProduto
// escalar" has 45 characters (100 nibbles), HP0001's 26 (62). The viewer « CLLCD "Escolha" {
// Matrizes Vetores } 1 CHOOSE IF 1 == THEN EVAL END » is 149 (20 for the program, 11 for CHOOSE),
// instala's program 660. Arriving: HP0000 9+12+100, +100 once more, +531; HP0001 121 held, 83,
// +62, +531; instala 204 held, 9+14+660, +660, +531: 2078, the peak. Installed: VerTxt 9+12+149,
// Vetores 9+14+100, Matrizes 9+16+62: 380. The directory Ex: 9+4 + 13+170+123+87 = 406; arriving,
// its largest entry, VerTxt's 149, once more and 800: 1355.
TEST(CalculatorMemory, OfTheWorkedExampleIsCountedByHandAndAlikeEverywhere)
{
    TempDir dir;
    RecordingHost host;
    host.folder = "Ex";
    host.value.directory = true;
    const TextLines text = TextLines::split(kExample);
    ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written);
    ASSERT_TRUE(host.memory);
    EXPECT_EQ(host.memory->needed, 2078u);
    EXPECT_EQ(host.memory->installed, 380u);
    EXPECT_EQ(host.memory->directory, 406u);
    EXPECT_EQ(host.memory->directoryNeeded, 1355u);
    EXPECT_EQ(memoryLine(*host.memory),
              "Na calculadora: precisa de 1,0 KB livres durante a instalação e ocupa 190 bytes depois; cabe numa "
              "48GX ou 48G+ (125 KB livres) e numa 48G (29 KB). O diretório sozinho: precisa de 677,5 bytes "
              "livres ao chegar e ocupa 203 bytes; cabe numa 48GX ou 48G+ (125 KB livres) e numa 48G (29 KB). "
              "Uma calculadora que já guarda outras coisas tem menos livre (MEM mostra quanto).");
    // Sent alone, the directory file's figures only.
    EXPECT_EQ(directoryMemoryLine(*host.memory),
              "Na calculadora: o diretório precisa de 677,5 bytes livres ao chegar e ocupa 203 bytes; cabe numa "
              "48GX ou 48G+ (125 KB livres) e numa 48G (29 KB). Uma calculadora que já guarda outras coisas tem "
              "menos livre (MEM mostra quanto).");

    const SetMemory estimated = estimateMemory(text, {.options = {}, .directoryName = "Ex"});
    EXPECT_EQ(estimated.needed, 2078u);
    EXPECT_EQ(estimated.installed, 380u);
    EXPECT_EQ(estimated.directory, 406u);
    EXPECT_EQ(folderMemoryLine(dir.path() / "Ex"), memoryLine(*host.memory));

    const calc::MemoryUse model = calc::memoryUse(dir.path() / "Ex");
    EXPECT_EQ(model.needed, 2078);
    EXPECT_EQ(model.installed, 380);
    EXPECT_EQ(model.directory, 406);
    EXPECT_EQ(model.directoryNeeded, 1355);
}

// A folder's set is what its transfer files give: here the directory file alone (9 + 2 x 2 for its
// name and 36 for the directory of one string), beside files the calculator is not sent.
TEST(CalculatorMemory, OfAFolderIsWhatItsTransferFilesHoldAndAFolderNotReadIsAnError)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "pasta");
    dir.write("pasta/Ex", "%%HP: T(3)A(D)F(.);\r\nDIR\r\n  A \"x\"\r\nEND");
    dir.write("pasta/Original.txt", "%%HP: T(3)A(D)F(.);\r\n\"texto\"");
    dir.write("pasta/notas.txt", "\"x\"");
    const SetMemory memory = folderMemory(dir.path() / "pasta");
    EXPECT_EQ(memory.needed, 0u);
    EXPECT_EQ(memory.installed, 0u);
    EXPECT_EQ(memory.directory, 9u + 4 + 36);
    EXPECT_FALSE(memory.directorySeries); // no viewer tells it
    try {
        folderMemory(dir.path() / "nenhuma");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("Não foi possível ler a pasta \"" +
                                                    (dir.path() / "nenhuma").string() + "\": "));
    }
}

struct SeriesLine {
    const char* name;
    CalculatorSeries series;
    bool binary;
    std::vector<std::string> named; // each in the set's fit and in the directory file's
    std::vector<std::string> notNamed;
};

void PrintTo(const SeriesLine& l, std::ostream* os)
{
    *os << l.name;
}

class LineOfASeries : public ::testing::TestWithParam<SeriesLine> {};

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The line names only the models that run the set, in the run and as the folder's files tell it
// to enviar: a 48SX has no CHOOSE, a 48G no TMENU menu of ours, and a binary directory's viewer is
// compiled for the 48G series.
TEST_P(LineOfASeries, NamesOnlyTheModelsThatRunTheSet)
{
    const SeriesLine& l = GetParam();
    TempDir dir;
    RecordingHost host;
    host.folder = "Ex";
    host.value.directory = true;
    host.value.binary = l.binary;
    host.value.series = l.series;
    ASSERT_EQ(GerarArquivos(TextLines::split(kExample), dir.path(), host).result, GenerationResult::Written);
    ASSERT_TRUE(host.memory);
    const std::string line = memoryLine(*host.memory);
    for (const std::string& model : l.named)
        EXPECT_EQ(occurrences(line, model), 2u) << model << " in " << line;
    for (const std::string& model : l.notNamed)
        EXPECT_EQ(occurrences(line, model), 0u) << model << " in " << line;
    EXPECT_EQ(folderMemoryLine(dir.path() / "Ex"), line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineOfASeries,
    ::testing::Values(SeriesLine{"G", CalculatorSeries::G, false, {"numa 48GX ou 48G+ (", " e numa 48G ("}, {"48SX"}},
                      SeriesLine{"S", CalculatorSeries::S, false, {"cabe numa 48SX (29 KB livres)"}, {"48G"}},
                      SeriesLine{"BinaryDirectory", CalculatorSeries::G, true,
                                 {"numa 48GX ou 48G+ (", " e numa 48G ("}, {"48SX"}}));

TEST(CalculatorMemory, IsShownInBytesOrKilobytes)
{
    EXPECT_EQ(memoryText(1), "0,5 bytes");
    EXPECT_EQ(memoryText(2047), "1023,5 bytes");
    EXPECT_EQ(memoryText(2048), "1,0 KB");
    EXPECT_EQ(memoryText(2048 * 20 + 2048 * 4 / 10), "20,4 KB");
    EXPECT_EQ(memoryText(2048 * 1024 * 3 / 2), "1,5 MB");
}

struct FreeFigure {
    const char* model;
    CalculatorSeries series; // whose viewer it runs: a 48SX has no CHOOSE
    Nibbles free;            // MEM on the empty calculator, in nibbles
};

// What MEM showed on each model's own firmware: 127,889.5 bytes, 29,585.5 and about 30,190.
TEST(CalculatorMemory, KnowsEachModelsFreeMemory)
{
    const FreeFigure measured[] = {{"48GX ou 48G+", CalculatorSeries::G, 255779},
                                   {"48G", CalculatorSeries::G, 59171},
                                   {"48SX", CalculatorSeries::S, 60380}};
    ASSERT_EQ(std::size(kCalculatorModels), std::size(measured));
    for (std::size_t k = 0; k < std::size(measured); ++k) {
        EXPECT_EQ(kCalculatorModels[k].name, measured[k].model);
        EXPECT_EQ(kCalculatorModels[k].series, measured[k].series);
        EXPECT_EQ(kCalculatorModels[k].free, measured[k].free);
    }
}

struct Fit {
    const char* name;
    Nibbles needed;
    SeriesFit series;
    MemoryFit fit;
    std::string text;
};

void PrintTo(const Fit& f, std::ostream* os)
{
    *os << f.name;
}

class Fits : public ::testing::TestWithParam<Fit> {};

// A set fits a model when it needs no more than the model has free; only the models of the set's
// series are named (every model when its files do not tell it); a RAM card is named only for the
// models that take one, where the set does not fit but HP's largest cards would make room.
TEST_P(Fits, ComparesWithEachModelsFreeMemory)
{
    EXPECT_EQ(memoryFit(GetParam().needed, GetParam().series), GetParam().fit);
    EXPECT_EQ(fitText(GetParam().needed, GetParam().series), GetParam().text);
}

const std::string kSxCard = "na 48SX, um cartão de RAM na porta 1 ou 2 (as duas se juntam à memória)";
const std::string kGxCard = "na 48GX, um cartão de RAM na porta 1 (só essa porta se junta à memória)";
constexpr SeriesFit kG = CalculatorSeries::G;
constexpr SeriesFit kS = CalculatorSeries::S;
constexpr SeriesFit kEvery = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Table, Fits,
    ::testing::Values(
        Fit{"Small", 1743, kG, MemoryFit::FitsEvery, "cabe numa 48GX ou 48G+ (125 KB livres) e numa 48G (29 KB)"},
        Fit{"AllOfA48G", 59171, kG, MemoryFit::FitsEvery, "cabe numa 48GX ou 48G+ (125 KB livres) e numa 48G (29 KB)"},
        // 100 sections of 200 characters need 30,159.5 bytes: not a 48G's 29,585.5.
        Fit{"HundredSections", 60319, kG, MemoryFit::NeedsMore,
            "cabe numa 48GX ou 48G+ (125 KB livres); numa 48G (29 KB) não"},
        Fit{"AllOfA48GX", 255779, kG, MemoryFit::NeedsMore,
            "cabe numa 48GX ou 48G+ (125 KB livres); numa 48G (29 KB) não"},
        Fit{"MoreThanA48GX", 255780, kG, MemoryFit::NeedsMore,
            "não cabe numa 48GX ou 48G+ (125 KB livres) nem numa 48G (29 KB), a não ser com mais memória: " +
                kGxCard},
        Fit{"BeyondA48GXsCard", 255779 + 262144 + 1, kG, MemoryFit::TooLarge,
            "não cabe numa 48GX ou 48G+ (125 KB livres) nem numa 48G (29 KB)"},
        Fit{"SmallOnA48SX", 1743, kS, MemoryFit::FitsEvery, "cabe numa 48SX (29 KB livres)"},
        Fit{"HundredSectionsOnA48SX", 60319, kS, MemoryFit::FitsEvery, "cabe numa 48SX (29 KB livres)"},
        Fit{"MoreThanA48SX", 60381, kS, MemoryFit::NeedsMore,
            "não cabe numa 48SX (29 KB livres), a não ser com mais memória: " + kSxCard},
        Fit{"AllOfA48GXOnA48SX", 255779, kS, MemoryFit::NeedsMore,
            "não cabe numa 48SX (29 KB livres), a não ser com mais memória: " + kSxCard},
        Fit{"BeyondA48SXsCards", 60380 + 2 * 262144 + 1, kS, MemoryFit::TooLarge, "não cabe numa 48SX (29 KB livres)"},
        // Of every model, the 48G's and the 48SX's 29 KB told apart where one fits and the other not.
        Fit{"HundredSectionsOnAny", 60319, kEvery, MemoryFit::NeedsMore,
            "cabe numa 48GX ou 48G+ (125 KB livres) e numa 48SX (29,5 KB); numa 48G (28,9 KB) não"},
        Fit{"MoreThanA48GXOnAny", 255780, kEvery, MemoryFit::NeedsMore,
            "não cabe numa 48GX ou 48G+ (125 KB livres) nem numa 48G ou 48SX (29 KB), a não ser com mais memória: " +
                kGxCard + "; " + kSxCard}));

// Notes whose every section the model loads and installs: the mend under scheme 3, or tidy notes
// of plain names and lines without quotes.
std::string randomNote(std::mt19937& random, bool safe)
{
    const auto below = [&](int n) { return std::uniform_int_distribution(0, n - 1)(random); };
    const std::string oddSafe[] = {"ele disse \"oi\"", "C:\\065\\dados", "\\pi r^2", "{ 1 2 }", "<< >>", "@ nota",
                                   "\x8d\x87 s\xedmbolos", "DUP DROP"};
    const std::string oddPlain[] = {"C:\\065\\dados", "\\pi r^2", "\\\\ barra", "\x8d\x87 s\xedmbolos", "a\xe7\xe3o"};
    std::string text = below(2) ? "Notas\r\n" : "";
    const int sections = 1 + below(6);
    for (int s = 0; s < sections; ++s) {
        text += SEP + "\r\n";
        text += (safe && below(3) == 0 ? std::string("Lei de Ohm ") : std::string("Nota")) + std::to_string(s) +
                std::string(below(4), 'x') + ":\r\n";
        const int lines = below(5);
        for (int k = 0; k < lines; ++k) {
            if (below(3) == 0)
                text += safe ? oddSafe[below(8)] : oddPlain[below(5)];
            else
                text += std::string(below(60), static_cast<char>('a' + below(26)));
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// The size the run reports, the check's estimate, the folder's and the model's agree.
TEST(CalculatorMemory, EqualsTheModelsOnRandomNotes)
{
    std::mt19937 random(4848);
    TempDir dir;
    for (int round = 0; round < 300; ++round) {
        const bool safe = round % 2 == 0;
        const std::string bytes = randomNote(random, safe);
        const TextLines text = TextLines::split(bytes);
        RecordingHost host;
        host.folder = "r" + std::to_string(round);
        host.value.safe = safe;
        const bool indexing = random() % 3 == 0;
        host.value.indexing = indexing;
        host.value.breakLines = random() % 2 == 0;
        host.value.directory = random() % 2 == 0;
        host.value.sorting = random() % 2 == 0;
        const std::string context = "round " + std::to_string(round) + (safe ? ", safe" : "") +
                                    (indexing ? ", indexing" : "") + (host.value.breakLines ? ", broken lines" : "") +
                                    (host.value.directory ? ", directory" : "") + ": " + test::escapeBytes(bytes);
        ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written) << context;
        const std::filesystem::path folder = dir.path() / host.folder;
        ASSERT_TRUE(host.memory) << context;

        const calc::MemoryUse model = calc::memoryUse(folder);
        EXPECT_EQ(static_cast<long long>(host.memory->needed), model.needed) << context;
        EXPECT_EQ(static_cast<long long>(host.memory->installed), model.installed) << context;
        ASSERT_EQ(host.memory->directory.has_value(), host.value.directory) << context;
        if (host.value.directory) {
            EXPECT_EQ(host.memory->directory, model.directory) << context;
            EXPECT_EQ(static_cast<long long>(host.memory->directoryNeeded), model.directoryNeeded) << context;
        }

        const std::string directoryName = host.value.directory ? directoryFileName(host.destination) : std::string();
        const SetMemory estimated =
            estimateMemory(text, {.options = host.value, .directoryName = directoryName});
        EXPECT_EQ(estimated.needed, host.memory->needed) << context;
        EXPECT_EQ(estimated.installed, host.memory->installed) << context;
        EXPECT_EQ(estimated.directory, host.memory->directory) << context;
        EXPECT_EQ(folderMemoryLine(folder), memoryLine(*host.memory)) << context;
    }
}

// Notes whose installer may stop part-way or store two sections under one name: labels that are a
// command, a number, an earlier label again, or several names.
std::string labelledNote(std::mt19937& random)
{
    const auto below = [&](int n) { return std::uniform_int_distribution(0, n - 1)(random); };
    const std::string odd[] = {"DUP", "12", "-3", "CHOOSE", "Nota0", "Lei de Ohm", "1.5"};
    std::string text;
    const int sections = 1 + below(6);
    for (int s = 0; s < sections; ++s) {
        text += SEP + "\r\n" + (below(3) == 0 ? odd[below(7)] : "Nota" + std::to_string(s)) + ":\r\n";
        for (int k = below(4); k > 0; --k)
            text += std::string(below(80), static_cast<char>('a' + below(26))) + "\r\n";
        text += "\r\n";
    }
    return text;
}

// What stays after an installer that stops, or replaces a section, is what the model's run leaves.
TEST(CalculatorMemory, EqualsTheModelsWhereTheInstallerStops)
{
    std::mt19937 random(2948);
    TempDir dir;
    int stopped = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = labelledNote(random);
        const TextLines text = TextLines::split(bytes);
        RecordingHost host;
        host.folder = "p" + std::to_string(round);
        host.value.safe = round % 3 == 0;
        const std::string context = "round " + std::to_string(round) + (host.value.safe ? ", safe" : "") + ": " +
                                    test::escapeBytes(bytes);
        ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written) << context;
        ASSERT_TRUE(host.memory) << context;
        const calc::MemoryUse model = calc::memoryUse(dir.path() / host.folder);
        EXPECT_EQ(static_cast<long long>(host.memory->needed), model.needed) << context;
        EXPECT_EQ(static_cast<long long>(host.memory->installed), model.installed) << context;
        const SetMemory estimated = estimateMemory(text, {.options = host.value, .directoryName = {}});
        EXPECT_EQ(estimated.needed, host.memory->needed) << context;
        EXPECT_EQ(estimated.installed, host.memory->installed) << context;
        for (const OutputProblem& p : checkOutput(text, {.options = host.value, .typedSymbols = false}))
            if (p.message.find("o instalador para") != std::string::npos) {
                ++stopped;
                break;
            }
    }
    EXPECT_GT(stopped, 30) << stopped; // the rounds test stopped runs
}

// The set's files sized whole, and given to the tally in pieces of a few bytes cut anywhere, as a
// file of megabytes is: the same figures.
TEST(CalculatorMemory, OfFilesGivenInPiecesIsThatOfTheWholeFiles)
{
    std::mt19937 random(1990);
    TempDir dir;
    for (int round = 0; round < 60; ++round) {
        RecordingHost host;
        host.folder = "p" + std::to_string(round);
        host.value.safe = round % 2 == 0;
        host.value.directory = round % 3 == 0;
        host.value.transfer.scheme = "0123333"[round % 7];
        host.value.series = round % 4 == 1 ? CalculatorSeries::S : CalculatorSeries::G;
        // A label the installer's own names take, so that what it purges itself under counts.
        const std::string own = round % 5 == 0 ? SEP + "\r\nINSTALA:\r\nx\r\n" : "";
        const std::string bytes =
            randomNote(random, host.value.safe) + own + SEP + "\r\nDIR A { \"x\r\n\r\n";
        ASSERT_EQ(GerarArquivos(TextLines::split(bytes), dir.path(), host).result, GenerationResult::Written);
        MemoryTally whole;
        MemoryTally pieces;
        // The files from the last name to the first, the sections in reverse.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() / host.folder))
            files.push_back(entry.path());
        std::ranges::sort(files, std::ranges::greater{});
        MemoryTally shuffled;
        for (const std::filesystem::path& path : files)
            shuffled.write(path.filename().string(), test::readFile(path));
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() / host.folder)) {
            const std::string name = entry.path().filename().string();
            const std::string file = test::readFile(entry.path());
            whole.write(name, file);
            pieces.open(name);
            for (std::size_t at = 0; at < file.size();) {
                const std::size_t n = 1 + random() % 5;
                pieces.append(std::string_view(file).substr(at, n));
                at += n;
            }
            pieces.close();
        }
        const SetMemory a = whole.result();
        const SetMemory b = pieces.result();
        EXPECT_EQ(a.needed, b.needed) << test::escapeBytes(bytes);
        EXPECT_EQ(a.installed, b.installed) << test::escapeBytes(bytes);
        EXPECT_EQ(a.directory, b.directory) << test::escapeBytes(bytes);
        EXPECT_EQ(a.series, b.series) << test::escapeBytes(bytes);
        const SetMemory c = shuffled.result();
        EXPECT_EQ(c.needed, a.needed) << test::escapeBytes(bytes);
        EXPECT_EQ(c.installed, a.installed) << test::escapeBytes(bytes);
        EXPECT_EQ(a.series, host.value.series) << test::escapeBytes(bytes);
    }
}

// A section of megabytes, mended: the run writes its file in pieces, and sizes it as they go; the
// file holds the section's bytes, and the run, the check's estimate and the folder read back agree.
TEST(CalculatorMemory, OfASectionWrittenInPiecesIsThatOfItsFile)
{
    std::string line;
    for (int k = 0; k < 40; ++k)
        line += "a\"b\\c\\065 ";
    std::string bytes = SEP + "\r\nGrande \"x:\r\n";
    while (bytes.size() < 3 * OutputFile::kPiecesFrom / 2)
        bytes += line + "\r\n";
    const TextLines text = TextLines::split(bytes);
    TempDir dir;
    RecordingHost host;
    host.value.safe = true;
    ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written);
    const std::string file = test::readFile(dir.path() / host.folder / "HP0000");
    ASSERT_GT(file.size(), OutputFile::kPiecesFrom);
    EXPECT_TRUE(file == transferHeader(host.value.transfer) + sectionBody(text, scanSections(text)[0], host.value));
    ASSERT_TRUE(host.memory);
    EXPECT_EQ(folderMemoryLine(dir.path() / host.folder), memoryLine(*host.memory));
    const SetMemory estimated = estimateMemory(text, {.options = host.value, .directoryName = {}});
    EXPECT_EQ(estimated.needed, host.memory->needed);
    EXPECT_EQ(estimated.installed, host.memory->installed);
}

// One section of `lines` lines of 100 characters.
std::string largeNote(int lines)
{
    std::string text = SEP + "\r\nGrande:\r\n";
    for (int k = 0; k < lines; ++k)
        text += std::string(100, static_cast<char>('a' + k % 26)) + "\r\n";
    return text;
}

// A note whose set needs more than a 48G's 59,171 nibbles free and less than a 48SX's 60,380.
constexpr int kBetween48GAnd48SX = 146;

struct MemoryFinding {
    const char* name;
    CalculatorSeries series;
    int lines;
    bool found;
    ProblemKind kind;
    Severity severity;
    const char* verdict;
};

void PrintTo(const MemoryFinding& f, std::ostream* os)
{
    *os << f.name;
}

class CheckedMemory : public ::testing::TestWithParam<MemoryFinding> {};

// The check tells a set that an empty 48G cannot hold, with the figures of the run that writes it.
TEST_P(CheckedMemory, IsAFindingOfTheWholeSet)
{
    const MemoryFinding& f = GetParam();
    const std::string bytes = largeNote(f.lines);
    const TextLines text = TextLines::split(bytes);
    CheckSettings settings;
    settings.options.series = f.series;
    std::vector<OutputProblem> found;
    for (const OutputProblem& p : checkOutput(text, settings))
        if (p.kind == ProblemKind::SetTooLarge || p.kind == ProblemKind::SetNeedsMoreMemory)
            found.push_back(p);
    if (!f.found) {
        EXPECT_THAT(found, ::testing::IsEmpty());
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    TempDir dir;
    RecordingHost host;
    host.value.series = f.series;
    ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written);
    EXPECT_EQ(found[0].kind, f.kind);
    EXPECT_EQ(found[0].severity(), f.severity);
    EXPECT_EQ(describeProblem(found[0]), "Memória: o conjunto precisa de " + memoryText(host.memory->needed) +
                                             " livres durante a instalação (ocupa " +
                                             memoryText(host.memory->installed) + " depois): " + f.verdict +
                                             "; uma calculadora que já guarda outras coisas tem menos livre (MEM "
                                             "mostra quanto)");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckedMemory,
    ::testing::Values(
        // About 2 x 101 characters a line, twice: the section's variable and its copy as it arrives.
        MemoryFinding{"FitsA48G", CalculatorSeries::G, 120, false, ProblemKind::SetTooLarge, Severity::Error, ""},
        MemoryFinding{"NotA48G", CalculatorSeries::G, 200, true, ProblemKind::SetNeedsMoreMemory, Severity::Notice,
                      "cabe numa 48GX ou 48G+ (125 KB livres); numa 48G (29 KB) não"},
        MemoryFinding{"OnlyWithACard", CalculatorSeries::G, 700, true, ProblemKind::SetNeedsMoreMemory,
                      Severity::Notice,
                      "não cabe numa 48GX ou 48G+ (125 KB livres) nem numa 48G (29 KB), a não ser com mais "
                      "memória: na 48GX, um cartão de RAM na porta 1 (só essa porta se junta à memória)"},
        MemoryFinding{"TooLarge", CalculatorSeries::G, 1500, true, ProblemKind::SetTooLarge, Severity::Error,
                      "não cabe numa 48GX ou 48G+ (125 KB livres) nem numa 48G (29 KB)"},
        // More than a 48G has free, less than a 48SX.
        MemoryFinding{"BeyondA48G", CalculatorSeries::G, kBetween48GAnd48SX, true, ProblemKind::SetNeedsMoreMemory,
                      Severity::Notice, "cabe numa 48GX ou 48G+ (125 KB livres); numa 48G (29 KB) não"},
        MemoryFinding{"FitsA48SX", CalculatorSeries::S, kBetween48GAnd48SX, false, ProblemKind::SetTooLarge,
                      Severity::Error, ""},
        MemoryFinding{"OverA48SX", CalculatorSeries::S, 200, true, ProblemKind::SetNeedsMoreMemory, Severity::Notice,
                      "não cabe numa 48SX (29 KB livres), a não ser com mais memória: na 48SX, um cartão de RAM na "
                      "porta 1 ou 2 (as duas se juntam à memória)"},
        MemoryFinding{"TooLargeForA48SX", CalculatorSeries::S, 1500, true, ProblemKind::SetTooLarge, Severity::Error,
                      "não cabe numa 48SX (29 KB livres)"}));

// The sets whose least free memory the calculator was measured with, built as they were described:
// "1 section of 3 characters", "50 (100) sections x 200 characters" (labels Secao1: on, 210
// characters of content: the texts for which the estimate's earlier rules gave the 424 bytes, 15.0
// KB and 29.5 KB quoted beside the measures), and "a note with quotes" in safe mode, whose
// directory file alone is 29,040 bytes (guessed: lines with and without a quoted phrase, in nine
// chapters, the first longer).
std::string measuredSmallest()
{
    return SEP + "\r\nab:";
}

std::string measuredSections(int count)
{
    std::string text;
    for (int k = 1; k <= count; ++k)
        text += SEP + "\r\nSecao" + std::to_string(k) + ":\r\n" + std::string(210, 'x') + "\r\n\r\n";
    return text;
}

std::string measuredQuotedNote()
{
    const std::string plain = "A corrente que passa por um resistor e proporcional a tensao aplicada entre os seus "
                              "terminais.";
    const std::string quoted = "O professor chamou isso de \"lei de Ohm\" e pediu a prova na aula seguinte, com "
                               "cuidado.";
    std::string text = "Notas de fisica\r\n";
    for (int s = 0; s < 9; ++s) {
        text += SEP + "\r\nCapitulo" + std::to_string(s + 1) + ":\r\n";
        for (int k = 0; k < 31; ++k)
            text += (k % 4 == 0 ? quoted : plain) + "\r\n";
        if (s == 0)
            text += std::string(450, 'x') + "\r\n";
        text += "\r\n";
    }
    return text;
}

struct MeasuredSet {
    const char* name;
    std::string (*text)();
    bool safe;
    bool directory; // the directory file's figure
    Nibbles measured;
    Nibbles below; // how far below the measure the estimate may lie: 0 but for a guessed text
    Nibbles above; // and above it
    std::optional<Nibbles> stays; // what the calculator held after the installer, where measured
};

void PrintTo(const MeasuredSet& set, std::ostream* os)
{
    *os << set.name;
}

class MeasuredNeeds : public ::testing::TestWithParam<MeasuredSet> {};

// The estimate is not below what the calculator needed, and close above it.
TEST_P(MeasuredNeeds, AreCoveredCloselyByTheEstimate)
{
    const MeasuredSet& set = GetParam();
    TempDir dir;
    RecordingHost host;
    host.folder = "nota";
    host.value.safe = set.safe;
    host.value.directory = set.safe; // the note's directory file is measured too
    const std::string bytes = set.text();
    ASSERT_EQ(GerarArquivos(TextLines::split(bytes), dir.path(), host).result, GenerationResult::Written);
    ASSERT_TRUE(host.memory);
    if (set.safe) {
        ASSERT_EQ(std::filesystem::file_size(dir.path() / "nota" / "nota"), 29040u) << "not the note measured";
    }
    const Nibbles estimate = set.directory ? host.memory->directoryNeeded : host.memory->needed;
    EXPECT_GE(estimate + set.below, set.measured);
    EXPECT_LE(estimate, set.measured + set.above) << estimate - set.measured << " nibbles above";
    if (set.stays) {
        EXPECT_EQ(host.memory->installed, *set.stays);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeasuredNeeds,
    ::testing::Values(
        // 871.5 bytes: exactly, as receiving's own part is taken from it; 84 stay.
        MeasuredSet{"OneSectionOfThreeCharacters", measuredSmallest, false, false, 1743, 0, 0, 168},
        // 15,427.5 and 30,159.5 bytes, within 2%.
        MeasuredSet{"FiftySections", [] { return measuredSections(50); }, false, false, 30855, 0, 617, {}},
        MeasuredSet{"HundredSections", [] { return measuredSections(100); }, false, false, 60319, 0, 1206, {}},
        // 37,007.5 bytes in safe mode, and 32,543.5 for the directory file alone: the note is a
        // guess, so within 1% below and 6% above.
        MeasuredSet{"QuotedNoteInSafeMode", measuredQuotedNote, true, false, 74015, 740, 4440, {}},
        MeasuredSet{"QuotedNotesDirectory", measuredQuotedNote, true, true, 65087, 650, 3905, {}}));

// What the measures tell of the fits: 100 sections of 200 characters do not fit a 48G.
TEST(CalculatorMemory, OfAHundredSectionsIsNoSetForA48G)
{
    TempDir dir;
    RecordingHost host;
    const std::string bytes = measuredSections(100);
    ASSERT_EQ(GerarArquivos(TextLines::split(bytes), dir.path(), host).result, GenerationResult::Written);
    EXPECT_EQ(memoryFit(host.memory->needed, CalculatorSeries::G), MemoryFit::NeedsMore);
    EXPECT_THAT(memoryLine(*host.memory), ::testing::HasSubstr("; numa 48G (29 KB) não."));
}

} // namespace
} // namespace quelmaro
