#pragma once
// The command line of quelmaro-cli, parsed.

#include "output/GenerationOptions.h"
#include "transfer/SendRequest.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelmaro {

// How the input's bytes are read (--codificacao).
enum class InputEncoding {
    Cp1252, // as they are: each byte a Windows-1252 character, which the calculator gets unchanged
    Utf8,   // UTF-8, converted to the calculator's characters; any other text is refused
    Auto,   // converted when the text looks like UTF-8, else as they are
};

struct CliCommand {
    enum class Kind { Help, Version, Analisar, Gerar, Enviar };
    Kind kind = Kind::Help;
    std::string input;                     // ENTRADA; "-" is standard input
    std::optional<std::string> output;     // analisar -o SAIDA; else standard output
    std::optional<std::string> root;       // gerar --raiz DIR
    std::optional<std::string> folderName; // gerar --destino NOME
    bool analyse = false;                  // gerar --analisar
    GenerationOptions options;             // gerar --esquema, --angulo, --fracao and the flags of OptionRows.h
    bool strict = false;                   // gerar --estrito: the check's errors stop the run
    bool notices = false;                  // gerar --avisos: the check's notices are printed too
    bool allProblems = false;              // gerar --todos: every problem printed, not the first 100
    InputEncoding encoding = InputEncoding::Cp1252;
    SendRequest send;                      // enviar: the folder, the device and the options
};

// A command line that is not one of the forms of the usage text.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` without the program name.
CliCommand parseArguments(const std::vector<std::string>& args);

// The forms of the command line, as a usage error shows them.
std::string usageText();
// The text of --help: what the program does, the forms of usageText(), the commands and options.
std::string helpText();
// The line of --version: the program and its version.
std::string versionText();

} // namespace quelmaro
