#include "analysis/RandomMarkup.h"

#include "document/TextLines.h"

#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace quelmaro::test {
namespace {

const std::string kSep = "$.---->>>> Separador <<<<----.$";
constexpr int kRead = static_cast<int>(kLineReadLimit);

class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    std::string text()
    {
        longLines_ = chance(8);
        std::vector<std::string> lines;
        if (chance(60))
            for (int k = uniform(1, 4); k > 0; --k)
                lines.push_back(looseLine());
        for (int s = uniform(1, 6); s > 0; --s) {
            for (int k = pick({0, 1, 1, 1, 2, 3}); k > 0; --k)
                lines.emplace_back();
            lines.push_back(separatorLine());
            if (chance(12))
                for (int k = uniform(1, 2); k > 0; --k)
                    lines.emplace_back();
            const int label = uniform(0, 99);
            if (label < 70) {
                lines.push_back(labelLine());
            } else if (label < 82) {
                // Separators in a row, sometimes more than two.
                for (int k = chance(25) ? 2 : 1; k > 0; --k)
                    lines.push_back(separatorLine());
                if (chance(60))
                    lines.push_back(labelLine());
            } else if (label < 90) {
                lines.emplace_back(); // an empty label line
            }
            for (int k = pick({0, 0, 1, 2, 3, 4, 6}); k > 0; --k)
                lines.push_back(looseLine());
        }
        if (chance(15)) {
            lines.push_back(separatorLine());
            if (chance(30))
                lines.push_back(separatorLine());
        }
        if (chance(30))
            for (int k = uniform(1, 4); k > 0; --k)
                lines.emplace_back();

        bool visible = false;
        for (const std::string& line : lines)
            visible = visible || line.substr(0, kLineReadLimit).find(kSep) != std::string::npos;
        if (!visible)
            lines.insert(lines.begin() + uniform(0, static_cast<int>(lines.size())), kSep);

        std::string text;
        for (std::size_t k = 0; k < lines.size(); ++k)
            text += (k ? "\r\n" : "") + lines[k];
        if (chance(50))
            text += "\r\n";
        return text;
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return uniform(0, 99) < percent; }
    int pick(std::initializer_list<int> values)
    {
        return values.begin()[uniform(0, static_cast<int>(values.size()) - 1)];
    }

    // Any byte a line may hold: 1 to 255 without CR and LF.
    char anyByte()
    {
        int b = uniform(1, 253);
        if (b >= 10)
            ++b;
        if (b >= 13)
            ++b;
        return static_cast<char>(b);
    }

    // Bytes weighted towards what label lines hold and what the rules treat specially.
    char labelishByte()
    {
        static constexpr std::string_view letters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        static constexpr std::string_view others = " :!-.,_@[`{~\x7f";
        const int kind = uniform(0, 99);
        if (kind < 40)
            return letters[static_cast<std::size_t>(uniform(0, 51))];
        if (kind < 55)
            return static_cast<char>('0' + uniform(0, 9));
        if (kind < 62)
            return '\b';
        if (kind < 75)
            return others[static_cast<std::size_t>(uniform(0, static_cast<int>(others.size()) - 1))];
        if (kind < 88)
            return static_cast<char>(uniform(128, 255));
        return anyByte();
    }

    std::string bytes(int length, bool labelish)
    {
        std::string s;
        for (int k = 0; k < length; ++k)
            s += labelish ? labelishByte() : anyByte();
        return s;
    }

    // Something that is not the separator text but may look like part of it.
    std::string decoration()
    {
        switch (uniform(0, 3)) {
        case 0:
            return kSep.substr(0, static_cast<std::size_t>(uniform(1, 30)));
        case 1:
            return kSep.substr(static_cast<std::size_t>(uniform(1, 30)));
        case 2:
            return std::string(static_cast<std::size_t>(uniform(1, 3)), ' ');
        default:
            return bytes(uniform(1, 8), false);
        }
    }

    std::string separatorLine()
    {
        if (longLines_ && chance(25))
            return longSeparatorLine();
        switch (pick({0, 0, 0, 0, 1, 2, 3, 4})) {
        case 0:
            return kSep;
        case 1:
            return decoration() + kSep;
        case 2:
            return kSep + decoration();
        case 3:
            return decoration() + kSep + decoration();
        default:
            return (chance(50) ? decoration() : "") + kSep + (chance(50) ? decoration() : "") + kSep +
                   (chance(50) ? decoration() : "");
        }
    }

    // A line past the read limit that holds the separator text: ending before the limit (a
    // separator line), across it or beyond it (an ordinary line to every reader).
    std::string longSeparatorLine()
    {
        const int start = pick({0, 3000, kRead - 31, kRead - 30, kRead - 1, kRead, kRead + 50});
        return bytes(start, false) + kSep + bytes(uniform(0, 200) + (start < kRead - 31 ? kRead : 0), false);
    }

    std::string labelLine()
    {
        if (longLines_ && chance(20))
            return bytes(uniform(kRead - 10, kRead + 100), true);
        int length = pick({0, 1, 2, 3, 24, 25, 26, 27, 28, -1, -1, -2});
        if (length == -1)
            length = uniform(4, 23);
        else if (length == -2)
            length = uniform(29, 60);
        std::string s = bytes(length, true);
        if (length > 0 && chance(70))
            s.back() = ':';
        return s;
    }

    // A line before the first separator or among the content lines.
    std::string looseLine()
    {
        if (longLines_ && chance(15))
            return chance(50) ? bytes(uniform(kRead - 5, kRead + 300), false) : longSeparatorLine();
        switch (pick({0, 0, 0, 0, 1, 1, 2, 3})) {
        case 0:
            return bytes(uniform(1, 20), chance(50));
        case 1:
            return {};
        case 2:
            return std::string(static_cast<std::size_t>(uniform(1, 4)), chance(80) ? ' ' : '\t');
        default: {
            // Almost the separator text: one character changed.
            std::string s = kSep;
            s[static_cast<std::size_t>(uniform(0, 30))] = chance(50) ? 's' : anyByte();
            return s;
        }
        }
    }

    std::mt19937 rng_;
    bool longLines_ = false;
};

} // namespace

std::string randomMarkup(std::uint32_t seed)
{
    return Generator(seed).text();
}

std::string escapeBytes(std::string_view bytes)
{
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\' || c == '"')
            out += std::string("\\") + ch;
        else if (c >= 32 && c < 127)
            out += ch;
        else {
            std::array<char, 8> octal{};
            std::snprintf(octal.data(), octal.size(), "\\%03o", c);
            out += octal.data();
        }
    }
    return out;
}

} // namespace quelmaro::test
