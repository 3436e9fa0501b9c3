#include "output/GenerationRun.h"

#include "document/Error.h"
#include "document/Markup.h"
#include "document/TextFile.h"
#include "output/Destination.h"
#include "output/InstallerFile.h"
#include "output/OutputFile.h"
#include "output/SafeSections.h"
#include "output/SectionNaming.h"
#include "output/SectionScan.h"

#include <string>
#include <vector>

namespace quelmaro {

namespace {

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
    const bool safe = host.safe();
    const std::string header = transferHeader(options);
    std::vector<std::string> labels;
    std::vector<std::string> fileNames;

    const std::filesystem::path destination = makeDestination(root, host.folderName());
    host.destinationChosen(destination.string());

    saveCopy(destination, text);

    for (const SectionSpan& span : scanSections(text)) {
        const std::string_view labelLine = text.line(span.label);
        labels.push_back(labelEntry(labelLine, host.indexing(), span.number));
        std::string name = sectionFileName(span.number);
        host.writingFile(name);
        host.processPending();
        fileNames.push_back(name);

        OutputFile file((destination / name).string());
        file.write(header);
        // The string from the label line to the closing quote: written as it goes, or held for
        // the mend.
        std::string held;
        const auto inString = [&](std::string_view bytes) {
            if (safe)
                held.append(bytes);
            else
                file.write(bytes);
        };
        const auto closeString = [&] { file.write(safe ? safeString(held, options.scheme) : "\""); };
        if (!safe)
            file.write("\"");
        inString(labelLine);
        inString("\r\n");
        for (int j = span.firstContent; j < span.end; ++j) {
            if (span.closing >= 0 && j > span.closing) {
                file.writeLine(text.line(j));
            } else {
                inString(text.line(j));
                if (j == span.closing)
                    closeString();
                else
                    inString("\r\n");
            }
            host.progress(j + 1);
        }
        // A section that no content line closes gets its quote at the very end of its file.
        if (span.closing < 0)
            closeString();
        file.close();
    }

    writeInstaller(
        destination, options, labels, fileNames, [&] { return host.sorting(); },
        [&](std::string_view a, std::string_view b) { return host.compareLabels(a, b); });

    host.finished();
    host.processPending();
    return GenerationResult::Written;
}

} // namespace quelmaro
