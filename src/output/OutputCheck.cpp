#include "output/OutputCheck.h"

#include "document/Utf8Conversion.h"
#include "output/CalculatorImport.h"
#include "output/SectionNaming.h"
#include "output/SectionScan.h"

#include <algorithm>
#include <map>

namespace quelmaro {

namespace {

constexpr std::string_view kDelimiters = "\"'#{}[]()<>=+-*/^!@,;:_";
constexpr unsigned char kOperatorCodes[] = {128, 131, 132, 136, 137, 138, 139, 141, 171, 187};
constexpr std::string_view kStructureWords[] = {
    "IF", "THEN", "ELSE", "END", "CASE", "IFERR", "FOR", "START", "NEXT", "STEP",
    "DO", "UNTIL", "WHILE", "REPEAT",
};
constexpr std::string_view kInstallerNames[] = {"VerTxt", "LDestino", "LOrigem", "INSTALA"};

bool isSectionFileName(std::string_view entry)
{
    return entry.size() >= 6 && entry.substr(0, 2) == "HP" &&
           std::all_of(entry.begin() + 2, entry.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The user's bytes in a message: in UTF-8, as the calculator shows them (codes 128 to 159 as its
// symbols, the others as Latin-1).
std::string shown(std::string_view bytes)
{
    std::string out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 128 && c <= 159) {
            const CalculatorSymbol& symbol = kCalculatorSymbols[c - 128];
            appendUtf8(out, symbol.character);
            if (symbol.mark != 0)
                appendUtf8(out, symbol.mark);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string characterText(unsigned char c)
{
    return c > 32 && c != 127 ? "\"" + shown(std::string(1, static_cast<char>(c))) + "\""
                              : "de código " + std::to_string(c);
}

// A problem whose message `make` builds when asked for.
template <class Make> class Found final : public FoundProblem {
public:
    Found(ProblemKind kind, int section, int line, int column, const Make& make)
        : FoundProblem(kind, section, line, column), make_(make)
    {
    }
    std::string message() const override { return make_(); }

private:
    const Make& make_;
};

class Checker {
public:
    Checker(const TextLines& text, const TransferOptions& options, const ProblemVisitor& visit)
        : text_(text), options_(options), visit_(visit)
    {
    }

    template <class Make> void add(ProblemKind kind, int section, int line, int column, const Make& make)
    {
        visit_(Found<Make>(kind, section, line, column, make));
    }

    // The characters of one label or content line, in the order of the line. A translated
    // sequence starts with a backslash, which is neither a quote nor a symbol: a column has one
    // problem at most.
    void scanLine(int section, int line)
    {
        const std::string_view bytes = text_.line(line);
        const std::vector<TranslatedSequence> sequences = translatedSequences(bytes, options_.scheme);
        auto sequence = sequences.begin();
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const int column = static_cast<int>(k);
            const auto c = static_cast<unsigned char>(bytes[k]);
            if (sequence != sequences.end() && sequence->at == k) {
                const TranslatedSequence& found = *sequence++;
                add(ProblemKind::Backslash, section, line, column, [&] {
                    return "a calculadora troca \"" + std::string(bytes.substr(found.at, found.length)) +
                           "\" pelo caractere " + characterText(found.code);
                });
            } else if (c == '"') {
                add(ProblemKind::Quote, section, line, column, [] {
                    return std::string(
                        "aspas (\") encerram a string da seção antes da hora; o resto é lido como comandos");
                });
            } else if (c >= 128 && c <= 159) {
                add(ProblemKind::CalculatorSymbol, section, line, column, [&] {
                    return "o caractere de código " + std::to_string(c) + " aparece na calculadora como \"" +
                           shown(bytes.substr(k, 1)) + "\"";
                });
            }
        }
    }

private:
    const TextLines& text_;
    const TransferOptions& options_;
    const ProblemVisitor& visit_;
};

int countQuotes(std::string_view bytes)
{
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '"'));
}

} // namespace

std::string nameProblem(std::string_view entry)
{
    if (entry.empty())
        return "o rótulo está vazio";
    if (entry[0] >= '0' && entry[0] <= '9')
        return "um rótulo não pode começar com um algarismo";
    for (char ch : entry) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 32 || c == 127)
            return c == 32 ? "um rótulo não pode ter espaços"
                           : "um rótulo não pode ter o caractere de controle " + characterText(c);
        if (kDelimiters.find(ch) != std::string_view::npos ||
            std::find(std::begin(kOperatorCodes), std::end(kOperatorCodes), c) != std::end(kOperatorCodes))
            return "um rótulo não pode ter o caractere " + characterText(c);
    }
    if (std::find(std::begin(kStructureWords), std::end(kStructureWords), entry) != std::end(kStructureWords))
        return "\"" + shown(entry) + "\" é uma palavra da linguagem da calculadora";
    if (std::find(std::begin(kInstallerNames), std::end(kInstallerNames), entry) != std::end(kInstallerNames) ||
        isSectionFileName(entry))
        return "\"" + shown(entry) + "\" é um nome que o instalador usa";
    return {};
}

void checkOutput(const TextLines& text, const TransferOptions& options, bool indexing, const ProblemVisitor& visit)
{
    Checker checker(text, options, visit);
    if (options.scheme != '3')
        checker.add(ProblemKind::InstallerScheme, -1, -1, -1, [&] {
            return std::string("o instalador só carrega com o esquema de tradução 3 (escolhido: ") + options.scheme +
                   ")";
        });

    std::map<std::string, int> firstWithEntry;
    for (const SectionSpan& span : scanSections(text)) {
        const int s = span.number;
        const std::string entry = labelEntry(text.line(span.label), indexing, s);
        const std::string why = nameProblem(entry);
        if (!why.empty())
            checker.add(ProblemKind::InvalidName, s, span.label, -1, [&] {
                return "\"" + shown(entry) + "\" não é um nome válido na calculadora: " + why;
            });
        const auto [earlier, isNew] = firstWithEntry.emplace(entry, s);
        if (!isNew)
            checker.add(ProblemKind::DuplicateLabel, s, span.label, -1, [&, earlier = earlier] {
                return "o rótulo \"" + shown(entry) + "\" já é o da seção " + std::to_string(earlier->second + 1) +
                       ", que esta substitui na calculadora";
            });

        if (span.label < text.count())
            checker.scanLine(s, span.label);
        int quotes = countQuotes(text.line(span.label));
        const int lastInString = span.closing < 0 ? span.end - 1 : span.closing;
        for (int j = span.firstContent; j < span.end; ++j) {
            checker.scanLine(s, j);
            if (j <= lastInString)
                quotes += countQuotes(text.line(j));
            else if (!text.line(j).empty())
                checker.add(ProblemKind::OutsideString, s, j, -1, [] {
                    return std::string("a linha fica depois das aspas que fecham a string e é lida como comandos "
                                       "(deixe vazia a linha antes do separador)");
                });
        }
        // The file holds the opening quote, the quotes of the string and the closing quote: with an
        // odd number in between, the last quote opens a string that nothing closes.
        if (quotes % 2 != 0)
            checker.add(ProblemKind::OpenString, s, span.separator, -1, [&] {
                return "a string da seção fica aberta: ela tem " + std::to_string(quotes) + " aspas, um número ímpar";
            });
    }
}

std::vector<OutputProblem> checkOutput(const TextLines& text, const TransferOptions& options, bool indexing)
{
    std::vector<OutputProblem> problems;
    checkOutput(text, options, indexing, [&](const FoundProblem& p) { problems.push_back(p.withMessage()); });
    return problems;
}

std::string describeProblem(const OutputProblem& problem)
{
    std::string place;
    if (problem.section < 0)
        place = "Instalador";
    else {
        place = "Seção " + std::to_string(problem.section + 1) + ", linha " + std::to_string(problem.line + 1);
        if (problem.column >= 0)
            place += ", coluna " + std::to_string(problem.column + 1);
    }
    return place + ": " + problem.message;
}

} // namespace quelmaro
