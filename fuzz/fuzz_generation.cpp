// The generation run on marked-up texts with options taken from the input: the files it writes
// must agree with the text, with the options and with each other.
//
// Input: byte 0 picks the text's form (bit 0, as in decodeText) and the options (bits 1-2 the
// scheme, bits 3-4 the angle, bit 5 the fraction mark, bit 6 sorting); byte 1 is the indexing
// answer for the sections, bit k%8 for the k-th read; the rest is the text.

#include "FuzzSupport.h"

#include "output/RecordingHost.h"
#include "document/TextLines.h"
#include "output/GenerationRun.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

using namespace quelmaro;
using namespace quelmaro::fuzz;
namespace fs = std::filesystem;

namespace {

const std::string kFolder = "saida";

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    require(!ec, "cannot list a folder", folder.string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string number4(int k)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", k);
    return buffer;
}

// Rows cut at CR LF; the last row is what follows the last CR LF.
std::vector<std::string> rowsOf(const std::string& bytes)
{
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = bytes.find("\r\n", start);
        if (stop == std::string::npos) {
            rows.push_back(bytes.substr(start));
            return rows;
        }
        rows.push_back(bytes.substr(start, stop - start));
        start = stop + 2;
    }
}

bool isSectionFileName(const std::string& name)
{
    if (name.size() < 6 || name.compare(0, 2, "HP") != 0)
        return false;
    return std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t pick = data[0];
    const std::uint8_t indexMask = data[1];
    const std::string raw = decodeBody((pick & 1) != 0, data + 2, size - 2);
    const std::string model = crlfText(raw);

    bool expectSeparator = false;
    for (std::string_view line : modelLines(model))
        expectSeparator = expectSeparator || seesSeparator(line);

    quelmaro::test::RecordingHost host;
    host.folder = kFolder;
    host.value.transfer.scheme = static_cast<char>('0' + ((pick >> 1) & 3));
    host.value.transfer.angle = "DRGD"[(pick >> 3) & 3];
    host.value.transfer.fraction = (pick & 0x20) ? ',' : '.';
    host.value.sorting = (pick & 0x40) != 0;
    std::vector<bool> indexAnswers;
    host.beforeSectionRead = [&](int k, quelmaro::GenerationOptions& options) {
        options.indexing = ((indexMask >> (k % 8)) & 1) != 0;
        indexAnswers.push_back(options.indexing);
        require(static_cast<std::size_t>(k) + 1 == indexAnswers.size(), "indexing reads out of order");
    };
    const std::string header = std::string("%%HP: T(") + host.value.transfer.scheme + ")A(" +
                               host.value.transfer.angle + ")F(" + host.value.transfer.fraction + ");\r\n";

    const fs::path& scratch = scratchFolder("generation");
    const fs::path root = scratch / "root";
    const fs::path destination = root / kFolder;
    std::error_code ec;
    fs::remove_all(destination, ec);
    fs::create_directories(root);
    require(entriesOf(scratch) == std::vector<std::string>{"root"}, "the scratch folder holds more than the root");
    require(entriesOf(root).empty(), "the output root is not empty before the run");

    const TextLines text = TextLines::split(raw);
    GenerationResult result = GenerationResult::NoSeparator;
    try {
        result = GerarArquivos(text, root, host).result;
    } catch (const std::exception& e) {
        fail("the generation run threw", e.what());
    }

    require(entriesOf(scratch) == std::vector<std::string>{"root"}, "the run wrote beside the output root");
    if (!expectSeparator) {
        require(result == GenerationResult::NoSeparator, "a run without a separator line wrote files");
        require(host.calls == std::vector<std::string>{"warn"}, "a run without a separator line did more than warn");
        require(entriesOf(root).empty(), "a run without a separator line left something in the root");
        return 0;
    }
    require(result == GenerationResult::Written, "a text with a separator line was not generated");
    require(entriesOf(root) == std::vector<std::string>{kFolder}, "the run wrote outside the destination folder");
    require(host.destination == fs::absolute(destination).lexically_normal().string(),
            "the destination reported is not the folder below the root", host.destination);
    require(std::count(host.calls.begin(), host.calls.end(), "options") == 1, "the options were not read once");
    require(std::count(host.calls.begin(), host.calls.end(), "sorting") == 1, "sorting was not read once");

    // What is in the destination folder: the copy, the installer and the section files, all files.
    std::vector<std::string> sectionFiles;
    bool copySeen = false;
    bool installerSeen = false;
    for (const std::string& name : entriesOf(destination)) {
        require(fs::is_regular_file(destination / name), "not a file in the destination", name);
        if (name == "Original.txt")
            copySeen = true;
        else if (name == "instala")
            installerSeen = true;
        else if (isSectionFileName(name))
            sectionFiles.push_back(name);
        else
            fail("an unexpected file in the destination", name);
    }
    require(copySeen, "Original.txt is missing");
    require(installerSeen, "instala is missing");

    const std::string copy = readFile(destination / "Original.txt");
    if (copy != model)
        fail("Original.txt is not the text", difference(model, copy));

    // The section files: HP0000, HP0001, ... in order, each a quoted string behind the header.
    const int n = static_cast<int>(sectionFiles.size());
    std::vector<std::string> written;
    for (const std::string& call : host.calls)
        if (startsWith(call, "file "))
            written.push_back(call.substr(5));
    require(static_cast<int>(written.size()) == n, "section files announced and found differ in number");
    std::vector<std::string> labelLines;
    for (int k = 0; k < n; ++k) {
        const std::string name = "HP" + number4(k);
        require(written[static_cast<std::size_t>(k)] == name, "section files not announced in order", name);
        require(std::binary_search(sectionFiles.begin(), sectionFiles.end(), name), "a section file is missing", name);
        const std::string bytes = readFile(destination / name);
        require(startsWith(bytes, header), "a section file does not begin with the transfer header", name);
        require(bytes.size() >= header.size() + 2 && bytes[header.size()] == '"',
                "a section file's string does not open after the header", name);
        const std::size_t lineEnd = bytes.find("\r\n", header.size());
        require(lineEnd != std::string::npos, "a section file has no label line", name);
        // Behind the label line: the content, holding the closing quote, which is its last byte
        // unless lines of the section follow it (each then ending with CR LF).
        const std::string_view body = std::string_view(bytes).substr(lineEnd + 2);
        require(body.find('"') != std::string_view::npos, "a section file's string is never closed", name);
        require(body.back() == '"' || (body.size() >= 2 && body.substr(body.size() - 2) == "\r\n"),
                "a section file ends neither with the closing quote nor with a line break", name);
        labelLines.push_back(bytes.substr(header.size() + 1, lineEnd - header.size() - 1));
    }
    require(indexAnswers.size() == static_cast<std::size_t>(n), "indexing was not read once per section");

    // The installer.
    const std::string installer = readFile(destination / "instala");
    require(startsWith(installer, header), "instala does not begin with the transfer header");
    const std::vector<std::string> rows = rowsOf(installer);
    const std::size_t r = rows.size();
    require(r >= 14, "instala is too short");
    static const char* const tail[] = {"} LOrigem STO", nullptr, "FOR I LOrigem I GET DUP", "EVAL SWAP PURGE",
                                       "LDestino I GET STO", "NEXT { VerTxt } ORDER",
                                       "{ LOrigem LDestino INSTALA } PURGE", "\\>>"};
    for (std::size_t k = 0; k < 8; ++k)
        if (tail[k])
            require(rows[r - 8 + k] == tail[k], "instala's closing rows are not as written", rows[r - 8 + k]);
    // The row after "} LOrigem STO": "1 N".
    const std::string& countRow = rows[r - 7];
    require(startsWith(countRow, "1 ") && countRow.size() > 2 &&
                std::all_of(countRow.begin() + 2, countRow.end(), [](char c) { return c >= '0' && c <= '9'; }),
            "instala's count row is not \"1 N\"", countRow);
    const int count = std::stoi(countRow.substr(2));
    require(count == n, "instala's count differs from the number of section files written",
            countRow + " vs " + std::to_string(n));

    // From the top: four fixed rows, the menu, " } 1 CHOOSE", the labels (the first on the row that
    // stores the viewer), the file names; exactly `count` entries each.
    const std::string storeRow = "IF 1 == THEN EVAL END \\>> } OBJ\\-> DROP VerTxt STO {";
    require(r == 3u * static_cast<std::size_t>(count) + 14u,
            "instala's rows do not hold as many labels and menu entries as section files",
            std::to_string(r) + " rows for " + std::to_string(count));
    require(rows[0] + "\r\n" == header && rows[1] == "\\<< CLLCD" && rows[2] == "\"Instalando...\" 3 DISP " &&
                rows[3] == "{ \\<< CLLCD \"Escolha\" {",
            "instala's opening rows are not as written");
    const std::size_t c = static_cast<std::size_t>(count);
    require(rows[4 + c] == " } 1 CHOOSE", "the menu does not end where the count says", rows[4 + c]);
    const std::string& store = rows[5 + c];
    require(startsWith(store, storeRow), "the row that stores the viewer is not where the count says", store);
    std::vector<std::string> labels;
    if (count == 0) {
        require(store == storeRow + "} LDestino STO {", "an empty label list is not closed on its row", store);
    } else {
        labels.push_back(store.substr(storeRow.size()));
        for (std::size_t k = 1; k < c; ++k)
            labels.push_back(rows[5 + c + k]);
        require(rows[5 + 2 * c] == "} LDestino STO {", "the label list does not end where the count says");
        for (std::size_t k = 0; k < c; ++k)
            require(rows[6 + 2 * c + k] == "HP" + number4(static_cast<int>(k)), "instala's file list is wrong",
                    rows[6 + 2 * c + k]);
    }

    // Each label entry is its section's label line less its last character, with the number
    // behind "~" when indexing said so.
    for (std::size_t k = 0; k < c; ++k) {
        const std::string& line = labelLines[k];
        std::string entry = line.empty() ? std::string() : line.substr(0, line.size() - 1);
        if (indexAnswers[k])
            entry += "~" + number4(static_cast<int>(k));
        require(labels[k] == entry, "a label entry does not match its section file",
                "entry \"" + labels[k] + "\" label line \"" + line + "\"");
    }

    // The menu: the labels, sorted when sorting said so.
    std::vector<std::string> menu(rows.begin() + 4, rows.begin() + 4 + static_cast<std::ptrdiff_t>(c));
    if (host.value.sorting) {
        for (std::size_t k = 1; k < c; ++k)
            require(host.compareLabels(menu[k - 1], menu[k]) <= 0, "the sorted menu is out of order", menu[k]);
        std::multiset<std::string> a(menu.begin(), menu.end()), b(labels.begin(), labels.end());
        require(a == b, "the sorted menu is not the label list");
    } else {
        require(menu == labels, "the menu is not the label list in text order");
    }

    fs::remove_all(destination, ec);
    require(!ec && entriesOf(root).empty(), "the destination could not be removed");
    return 0;
}
