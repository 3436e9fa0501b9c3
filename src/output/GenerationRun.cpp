#include "output/GenerationRun.h"

#include "document/Error.h"
#include "document/Markup.h"
#include "document/TextFile.h"
#include "output/Destination.h"
#include "output/InstallerFile.h"
#include "output/OutputFile.h"
#include "output/SectionNaming.h"

#include <string>
#include <vector>

namespace quelmaro {

namespace {

// Which lines are separator lines, worked out once for the whole scan.
class SeparatorMap {
public:
    explicit SeparatorMap(const TextLines& text) : flags_(separatorFlags(text)) {}
    bool operator()(int i) const
    {
        return i >= 0 && static_cast<std::size_t>(i) < flags_.size() &&
               flags_[static_cast<std::size_t>(i)];
    }

private:
    std::vector<char> flags_;
};

// "Original.txt" is the whole text or, after a failure, absent (or as an earlier run left it):
// it is written under a passing name and renamed into place once complete.
void saveCopy(const std::filesystem::path& destination, const TextLines& text)
{
    const std::filesystem::path copy = destination / "Original.txt";
    const std::filesystem::path partial = destination / ".Original.txt.parcial";
    try {
        saveText(partial.string(), text);
    } catch (const Error& e) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        // Say it of the file the user knows.
        std::string message = e.what();
        const std::string from = partial.string();
        for (std::size_t at; (at = message.find(from)) != std::string::npos;)
            message.replace(at, from.size(), copy.string());
        throw Error(message);
    }
    std::error_code renamed;
    std::filesystem::rename(partial, copy, renamed);
    if (renamed) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw Error("Cannot create file " + copy.string());
    }
}

} // namespace

GenerationResult GerarArquivos(const TextLines& text, const std::filesystem::path& root,
                               GenerationHost& host)
{
    if (!ExisteSeparador(text)) {
        host.warnNoSeparator();
        return GenerationResult::NoSeparator;
    }
    if (host.folderName().empty())
        host.setFolderName(host.defaultFolderName());
    // A name that would leave the root is refused while the window is still usable.
    checkFolderName(host.folderName());

    const int n = text.count();
    host.started(n);
    host.processPending();

    const TransferOptions options = host.transferOptions();
    const std::string header = transferHeader(options);
    std::vector<std::string> labels;
    std::vector<std::string> fileNames;

    const std::filesystem::path destination = makeDestination(root, host.folderName());
    host.destinationChosen(destination.string());

    saveCopy(destination, text);

    const SeparatorMap separator(text);
    int section = 0;
    int i = 0;
    do {
        if (!separator(i)) {
            ++i;
            continue;
        }
        ++i;
        const std::string_view labelLine = text.line(i);
        labels.push_back(labelEntry(labelLine, host.indexing(), section));
        std::string name = sectionFileName(section);
        host.writingFile(name);
        host.processPending();
        fileNames.push_back(name);

        OutputFile file((destination / name).string());
        file.write(header);
        file.write("\"");
        file.writeLine(labelLine);
        ++i;
        ++section;
        // The closing quote goes behind the line two above the next separator line, or behind the
        // last line; a section that never reaches either gets it at the very end of its file, so
        // that its string is closed.
        bool closed = false;
        while (!separator(i) && i < n) {
            file.write(text.line(i));
            if (separator(i + 2) || i == n - 1) {
                file.write("\"");
                closed = true;
            } else {
                file.write("\r\n");
            }
            ++i;
            host.progress(i);
        }
        if (!closed)
            file.write("\"");
        file.close();
    } while (i < n - 1);

    writeInstaller(
        destination, options, labels, fileNames, [&] { return host.sorting(); },
        [&](std::string_view a, std::string_view b) { return host.compareLabels(a, b); });

    host.finished();
    host.processPending();
    return GenerationResult::Written;
}

GenerationResult GerarArquivos(const EditorLines& lines, const std::filesystem::path& root,
                               GenerationHost& host)
{
    GenerationResult result = GenerationResult::NoSeparator;
    lines.readAll([&](TextLines& text) { result = GerarArquivos(text, root, host); });
    return result;
}

} // namespace quelmaro
