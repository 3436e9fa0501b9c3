#include "output/InstallerFile.h"

#include "output/OutputFile.h"

namespace quelmaro {

std::string_view installerSelfName(bool safe)
{
    return safe ? "instala" : "INSTALA";
}

std::string_view purgedInstallerName(std::string_view installer)
{
    // The last line that purges: "{ LOrigem LDestino INSTALA } PURGE", or "'instala' PURGE" in a
    // mended installer of an empty text.
    const std::size_t purge = installer.rfind(" PURGE");
    if (purge == std::string_view::npos)
        return {};
    const std::size_t newline = installer.find_last_of('\n', purge);
    const std::size_t begin = newline == std::string_view::npos ? 0 : newline + 1;
    const std::string_view line = installer.substr(begin, purge - begin);
    for (const bool safe : {true, false}) {
        const std::string_view name = installerSelfName(safe);
        const std::size_t at = line.find(name);
        const auto boundary = [&](std::size_t i) {
            return i >= line.size() || line[i] == ' ' || line[i] == '\'' || line[i] == '}';
        };
        if (at != std::string_view::npos && (at == 0 || boundary(at - 1)) && boundary(at + name.size()))
            return name;
    }
    return {};
}

void writeViewer(OutputFile& file, const std::vector<std::string>& menu)
{
    file.writeLine("\\<< CLLCD \"Escolha\" {");
    for (const std::string& entry : menu)
        file.writeLine(entry);
    file.writeLine(" } 1 CHOOSE");
    file.write("IF 1 == THEN EVAL END \\>>");
}

void writeInstaller(FileSink& set, const TransferOptions& options, bool safe,
                    const std::vector<std::string>& labels, const std::vector<std::string>& menu,
                    const std::vector<std::string>& fileNames)
{
    OutputFile file(set, std::string(kInstallerFile));
    file.write(transferHeader(options));
    if (safe && labels.empty()) {
        file.writeLine("\\<< CLLCD");
        file.writeLine("\"Nada a instalar\" 3 DISP");
        file.writeLine("'" + std::string(installerSelfName(true)) + "' PURGE");
        file.write("\\>>");
        file.close();
        return;
    }
    // The names stored to: quoted with the mend.
    const auto stored = [&](std::string_view name) {
        return safe ? "'" + std::string(name) + "'" : std::string(name);
    };
    file.writeLine("\\<< CLLCD");
    file.writeLine("\"Instalando...\" 3 DISP ");
    file.write("{ ");
    writeViewer(file, menu);
    file.write(" } OBJ\\-> DROP " + stored("VerTxt") + " STO {");
    for (const std::string& entry : labels)
        file.writeLine(entry);
    file.writeLine("} " + stored("LDestino") + " STO {");
    for (const std::string& name : fileNames)
        file.writeLine(name);
    file.writeLine("} " + stored("LOrigem") + " STO");
    file.writeLine("1 " + std::to_string(labels.size()));
    file.writeLine("FOR I LOrigem I GET DUP");
    file.writeLine("EVAL SWAP PURGE");
    file.writeLine("LDestino I GET STO");
    file.writeLine("NEXT { VerTxt } ORDER");
    file.writeLine("{ LOrigem LDestino " + std::string(installerSelfName(safe)) + " } PURGE");
    file.write("\\>>");
    file.close();
}

} // namespace quelmaro
