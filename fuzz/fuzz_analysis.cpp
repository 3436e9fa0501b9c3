// The fast text analysis against the step-by-step reference, on marked-up texts: both entry points
// (the editor lines and the snapshot) must give exactly the reference's bytes.

#include "FuzzSupport.h"

#include "analysis/ReferenceAnalysis.h"
#include "analysis/TextAnalysis.h"
#include "document/LineBuffer.h"
#include "document/Markup.h"
#include "document/TextLines.h"

using namespace quelmaro;
using namespace quelmaro::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw = decodeText(data, size);
    const std::string model = crlfText(raw);
    const std::vector<std::string_view> lines = modelLines(model);

    bool expectSeparator = false;
    for (std::string_view line : lines)
        expectSeparator = expectSeparator || seesSeparator(line);

    // The guards and the separator marks agree with a plain look at each line.
    const TextLines split = TextLines::split(model);
    const std::vector<char> flags = separatorFlags(split);
    require(flags.size() == lines.size(), "separatorFlags: one flag per line expected");
    for (std::size_t k = 0; k < lines.size(); ++k)
        require((flags[k] != 0) == seesSeparator(lines[k]), "separatorFlags marks a line wrongly", lines[k]);
    require(ExisteSeparador(split) == expectSeparator, "ExisteSeparador(TextLines) is wrong");
    LineBuffer reference;
    reference.replaceAll(model);
    require(ExisteSeparador(reference) == expectSeparator, "ExisteSeparador(EditorLines) is wrong");
    if (!expectSeparator)
        return 0;

    quelmaro::test::referenceAnalysis(reference);
    const std::string& wanted = reference.text();

    LineBuffer buffer;
    buffer.replaceAll(model);
    AnalisaTexto(buffer);
    if (buffer.text() != wanted)
        fail("AnalisaTexto differs from the reference", difference(wanted, buffer.text()));

    TextLines snapshot = TextLines::split(model);
    analyseText(snapshot);
    const std::string joined = snapshot.join();
    if (joined != wanted)
        fail("analyseText differs from the reference", difference(wanted, joined));

    // Cut from the text as it came, with its lone CRs and LFs: the same lines, the same result.
    TextLines fromRaw = TextLines::split(raw);
    analyseText(fromRaw);
    const std::string joinedRaw = fromRaw.join();
    if (joinedRaw != wanted)
        fail("analyseText over the unconverted text differs from the reference", difference(wanted, joinedRaw));
    return 0;
}
