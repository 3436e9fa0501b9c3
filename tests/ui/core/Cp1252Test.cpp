#include "ui/Cp1252.h"

#include <gtest/gtest.h>

namespace quelmaro {
namespace {

TEST(Cp1252, EveryByteGoesThereAndBackUnchanged)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
}

struct CharCase {
    unsigned char byte;
    char16_t unicode;
};

class Cp1252Chars : public ::testing::TestWithParam<CharCase> {};

TEST_P(Cp1252Chars, MapToTheirUnicodeCharacter)
{
    const auto [byte, unicode] = GetParam();
    EXPECT_EQ(fromCp1252(std::string(1, static_cast<char>(byte))), QString(QChar(unicode)));
    EXPECT_EQ(toCp1252(QString(QChar(unicode))), std::string(1, static_cast<char>(byte)));
}

INSTANTIATE_TEST_SUITE_P(Table, Cp1252Chars,
                         ::testing::Values(CharCase{'a', u'a'}, CharCase{0x80, u'\u20AC'},
                                           CharCase{0x85, u'\u2026'}, CharCase{0x93, u'\u201C'},
                                           CharCase{0x9F, u'\u0178'}, CharCase{0x81, u'\u0081'},
                                           CharCase{0xE7, u'\u00E7'}, CharCase{0xE3, u'\u00E3'},
                                           CharCase{0x08, u'\u0008'}));

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u03C0b")), "a?b");     // Greek pi
    EXPECT_EQ(toCp1252(QString::fromUtf8("x\U0001F600y")), "x?y"); // beyond the first plane
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u0080b")), "a?b");     // C1 control with a glyph in 0x80
}

} // namespace
} // namespace quelmaro
