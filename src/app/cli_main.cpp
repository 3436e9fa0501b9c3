// quelmaro-cli: the text analysis and the generation run from the command line.

#include "analysis/TextAnalysis.h"
#include "app/CliArguments.h"
#include "app/CliHost.h"
#include "document/Error.h"
#include "document/Markup.h"
#include "document/TextFile.h"
#include "document/TextLines.h"
#include "output/Destination.h"
#include "output/GenerationRun.h"
#include "ui/LocaleServices.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace quelmaro {

namespace {

enum ExitStatus { kOk = 0, kNoSeparator = 1, kUsage = 2, kFailure = 3 };

constexpr const char* kStandardInput = "(entrada padrão)";

// The input's bytes as they are: its lines are cut at every form of line break, as loading reads them.
std::string readInput(const std::string& input)
{
    if (input == "-")
        return readTextBytes(stdin, kStandardInput);
    return readTextBytes(input);
}

TextLines linesOf(const std::string& bytes, const std::string& input)
{
    TextLines text = TextLines::split(bytes);
    checkTextLimit(text, input == "-" ? std::string(kStandardInput) : input);
    return text;
}

void writeToStandardOutput(const TextLines& text)
{
    std::string buffer;
    buffer.reserve(1 << 20);
    bool ok = true;
    auto flush = [&] {
        ok = ok && std::fwrite(buffer.data(), 1, buffer.size(), stdout) == buffer.size();
        buffer.clear();
    };
    text.writeTo([&](std::string_view piece) {
        if (buffer.size() + piece.size() > buffer.capacity())
            flush();
        buffer.append(piece);
    });
    flush();
    if (!ok || std::fflush(stdout) != 0)
        throwIoError("(saída padrão)", errno ? errno : EIO);
}

int analisar(const CliCommand& command)
{
    const std::string bytes = readInput(command.input);
    TextLines text = linesOf(bytes, command.input);
    if (!ExisteSeparador(text)) {
        printNoSeparatorWarning();
        return kNoSeparator;
    }
    analyseText(text);
    if (command.output)
        saveText(*command.output, text);
    else
        writeToStandardOutput(text);
    return kOk;
}

int gerar(const CliCommand& command)
{
    const std::string bytes = readInput(command.input);
    TextLines text = linesOf(bytes, command.input);
    if (command.analyse) {
        if (!ExisteSeparador(text)) {
            printNoSeparatorWarning();
            return kNoSeparator;
        }
        analyseText(text);
    }
    CliHost host(command, currentDefaultFolderName());
    const std::filesystem::path root =
        command.root ? std::filesystem::path(*command.root) : defaultOutputRoot();
    if (GerarArquivos(text, root, host) == GenerationResult::NoSeparator)
        return kNoSeparator;
    std::printf("%s\n", host.destination().c_str());
    return kOk;
}

int run(const std::vector<std::string>& args)
{
    CliCommand command;
    try {
        command = parseArguments(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "quelmaro-cli: %s\n%s", e.what(), kUsageText);
        return kUsage;
    }
    try {
        switch (command.kind) {
        case CliCommand::Kind::Help: std::fputs(kHelpText, stdout); return kOk;
        case CliCommand::Kind::Version: std::fputs(kVersionText, stdout); return kOk;
        case CliCommand::Kind::Analisar: return analisar(command);
        case CliCommand::Kind::Gerar: return gerar(command);
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "quelmaro-cli: %s\n", withFinalStop(e.what()).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelmaro-cli: %s\n", withFinalStop(e.what()).c_str());
    }
    return kFailure;
}

} // namespace

} // namespace quelmaro

int main(int argc, char** argv)
{
    return quelmaro::run(std::vector<std::string>(argv + 1, argv + argc));
}
