#include "output/CalculatorImport.h"

namespace quelmaro {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool translatesBackslashes(char scheme)
{
    return scheme == '2' || scheme == '3';
}

std::vector<TranslatedSequence> translatedSequences(std::string_view bytes, char scheme)
{
    std::vector<TranslatedSequence> found;
    if (!translatesBackslashes(scheme))
        return found;
    const int highestCode = scheme == '3' ? 255 : 159;
    std::size_t k = 0;
    while ((k = bytes.find('\\', k)) != std::string_view::npos) {
        if (k + 1 >= bytes.size())
            break;
        const std::string_view rest = bytes.substr(k + 1);
        if (rest[0] == '\\') {
            found.push_back({k, 2, '\\'});
            k += 2;
            continue;
        }
        if (rest.size() >= 3 && isDigit(rest[0]) && isDigit(rest[1]) && isDigit(rest[2])) {
            const int code = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
            if (code <= highestCode) {
                found.push_back({k, 4, static_cast<unsigned char>(code)});
                k += 4;
                continue;
            }
        }
        bool matched = false;
        for (const LetterSequence& sequence : kLetterSequences) {
            if (rest.substr(0, 2) == sequence.letters && sequence.code <= highestCode) {
                found.push_back({k, 3, sequence.code});
                k += 3;
                matched = true;
                break;
            }
        }
        if (!matched)
            ++k;
    }
    return found;
}

std::string importedBytes(std::string_view bytes, char scheme)
{
    std::string result;
    result.reserve(bytes.size());
    std::size_t from = 0;
    for (const TranslatedSequence& sequence : translatedSequences(bytes, scheme)) {
        result.append(bytes.substr(from, sequence.at - from));
        result.push_back(static_cast<char>(sequence.code));
        from = sequence.at + sequence.length;
    }
    result.append(bytes.substr(from));
    return result;
}

} // namespace quelmaro
