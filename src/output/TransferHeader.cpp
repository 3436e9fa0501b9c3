#include "output/TransferHeader.h"

namespace quelmaro {

char schemeDigit(int itemIndex)
{
    return std::to_string(itemIndex).front();
}

char angleLetter(int itemIndex)
{
    switch (itemIndex) {
    case 1: return 'R';
    case 2: return 'G';
    default: return 'D';
    }
}

char fractionMark(int itemIndex)
{
    return itemIndex == 1 ? ',' : '.';
}

std::string transferHeader(const TransferOptions& options)
{
    std::string header(kTransferHeaderStart);
    header += " T(";
    header += options.scheme;
    header += ")A(";
    header += options.angle;
    header += ")F(";
    header += options.fraction;
    header += ");\r\n";
    return header;
}

} // namespace quelmaro
