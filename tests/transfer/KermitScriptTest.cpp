// The script's text as C-Kermit itself reads it: what kermitLiteral writes must come back from the
// real C-Kermit as the same bytes, whatever they are.

#include "transfer/KermitScript.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quelmaro {
namespace {

using ::testing::HasSubstr;

// What C-Kermit makes of `text` written with kermitLiteral in a command, between two markers.
std::string readBack(const std::string& text)
{
    test::TempDir dir;
    const auto script = dir.write("ler.ksc", "echo <" + kermitLiteral(text) + ">\nexit 0\n");
    const std::string command = "kermit '" + script.string() + "' -Y </dev/null 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        pclose(pipe);
    const std::size_t open = out.find('<');
    const std::size_t close = out.rfind(">\n");
    return open == std::string::npos || close == std::string::npos ? out : out.substr(open + 1, close - open - 1);
}

TEST(KermitLiteral, CKermitReadsBackEveryByteAsItIs)
{
    if (std::system("command -v kermit >/dev/null") != 0)
        GTEST_SKIP() << "C-Kermit is not installed";
    for (const std::string& text : {
             std::string("/dev/ttyUSB0"), std::string("nome com espaços"), std::string("{chave} e }aberta{"),
             std::string("\\v(time) \\%1 \\fexec(exit) \\\\"), std::string("a, b; c # d ? e -"),
             std::string("linha\nnova, exit 1"), std::string("acentuação é \xe7\x80\x9f"),
             std::string("\"aspas\" 'simples' %x $HOME ~/"), std::string("fim com -")}) {
        EXPECT_EQ(readBack(text), text);
    }
}

TEST(KermitWait, GivesUpAfterAboutTheTimeLimit)
{
    for (const int seconds : {1, 2, 3, 5, 7, 60, 600}) {
        const KermitWait wait = kermitWait(seconds);
        EXPECT_GE(wait.timeout, 1);
        EXPECT_GE(wait.retries, 1);
        EXPECT_GE(wait.timeout * wait.retries, seconds);
        EXPECT_LT(wait.timeout * wait.retries, seconds + wait.retries) << seconds;
    }
}

TEST(KermitScript, NamesEachFileAndTheDeviceOnlyAsLiterals)
{
    SendRequest request;
    request.device = "/dev/pts/7; finish";
    request.finishServer = false;
    const std::string script =
        kermitScript(request, {{"HP0000", "HP0000", 10}, {"instala", "INSTALA", 20}});
    EXPECT_THAT(script, HasSubstr("set line \\{47}dev\\{47}pts\\{47}7\\{59}\\{32}finish\n"));
    EXPECT_THAT(script, HasSubstr("send /as-name:INSTALA instala\n"));
    EXPECT_THAT(script, ::testing::Not(HasSubstr("\nfinish\n")));
    request.finishServer = true;
    EXPECT_THAT(kermitScript(request, {}), HasSubstr("\nfinish\n"));
}

} // namespace
} // namespace quelmaro
