#include "output/InstallerFile.h"

#include "output/OutputFile.h"

#include <utility>

namespace quelmaro {

namespace {

void quickSort(std::vector<std::string>& list, int l, int r, const LabelComparison& compare)
{
    do {
        int i = l;
        int j = r;
        const std::string p = list[static_cast<std::size_t>((l + r) / 2)];
        do {
            while (compare(list[static_cast<std::size_t>(i)], p) < 0)
                ++i;
            while (compare(list[static_cast<std::size_t>(j)], p) > 0)
                --j;
            if (i <= j) {
                std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j)
            quickSort(list, l, j, compare);
        l = i;
    } while (l < r);
}

} // namespace

void sortMenu(std::vector<std::string>& menu, const LabelComparison& compare)
{
    if (menu.size() > 1)
        quickSort(menu, 0, static_cast<int>(menu.size()) - 1, compare);
}

void writeInstaller(const std::filesystem::path& destination, const TransferOptions& options,
                    const std::vector<std::string>& labels, const std::vector<std::string>& fileNames,
                    const std::function<bool()>& sorting, const LabelComparison& compare)
{
    OutputFile file((destination / "instala").string());
    file.write(transferHeader(options));
    file.writeLine("\\<< CLLCD");
    file.writeLine("\"Instalando...\" 3 DISP ");
    file.writeLine("{ \\<< CLLCD \"Escolha\" {");

    std::vector<std::string> menu = labels;
    if (sorting())
        sortMenu(menu, compare);

    for (const std::string& entry : menu)
        file.writeLine(entry);
    file.writeLine(" } 1 CHOOSE");
    file.write("IF 1 == THEN EVAL END \\>> } OBJ\\-> DROP VerTxt STO {");
    for (const std::string& entry : labels)
        file.writeLine(entry);
    file.writeLine("} LDestino STO {");
    for (const std::string& name : fileNames)
        file.writeLine(name);
    file.writeLine("} LOrigem STO");
    file.writeLine("1 " + std::to_string(labels.size()));
    file.writeLine("FOR I LOrigem I GET DUP");
    file.writeLine("EVAL SWAP PURGE");
    file.writeLine("LDestino I GET STO");
    file.writeLine("NEXT { VerTxt } ORDER");
    file.writeLine("{ LOrigem LDestino INSTALA } PURGE");
    file.write("\\>>");
    file.close();
}

} // namespace quelmaro
