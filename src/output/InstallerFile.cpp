#include "output/InstallerFile.h"

#include "output/OutputFile.h"

namespace quelmaro {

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
    OutputFile file(set, "instala");
    file.write(transferHeader(options));
    if (safe && labels.empty()) {
        file.writeLine("\\<< CLLCD");
        file.writeLine("\"Nada a instalar\" 3 DISP");
        file.writeLine("'instala' PURGE");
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
    file.writeLine(safe ? "{ LOrigem LDestino instala } PURGE" : "{ LOrigem LDestino INSTALA } PURGE");
    file.write("\\>>");
    file.close();
}

} // namespace quelmaro
