#include "output/ShownText.h"

#include "document/Utf8Conversion.h"

namespace quelmaro {

std::string shown(std::string_view bytes)
{
    std::string out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 128 && c <= 159) {
            const CalculatorSymbol& symbol = kCalculatorSymbols[c - 128];
            appendUtf8(out, symbol.character);
            if (symbol.mark != 0)
                appendUtf8(out, symbol.mark);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string characterText(unsigned char c)
{
    return c > 32 && c != 127 ? "\"" + shown(std::string(1, static_cast<char>(c))) + "\""
                              : "de código " + std::to_string(c);
}

} // namespace quelmaro
