// What the entry points report of an error that reached them: the message of each kind of error,
// with its final stop by the report's rule.

#include "document/Error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace quelmaro {
namespace {

struct FailureCase {
    const char* name;
    std::function<void()> fail;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failure, IsReportedWithItsMessage)
{
    try {
        GetParam().fail();
        FAIL() << "nothing was thrown";
    } catch (const std::exception& e) {
        EXPECT_EQ(failureMessage(e), GetParam().message);
    }
}

struct Unnamed : std::exception {};

INSTANTIATE_TEST_SUITE_P(
    Table, Failure,
    ::testing::Values(
        FailureCase{"ErrorGetsAStop", [] { throw Error("Disk full"); }, "Disk full."},
        FailureCase{"ErrorEndingInAStopKeepsIt", [] { throw Error("continuar..."); }, "continuar..."},
        // "!" and ")" come before "." (46); "/" and the letters after it.
        FailureCase{"ErrorEndingBelowTheStop", [] { throw Error("Falhou!"); }, "Falhou!"},
        FailureCase{"ErrorEndingInAParenthesis", [] { throw Error("x (y)"); }, "x (y)"},
        FailureCase{"ErrorEndingInASlash", [] { throw Error("Cannot open file /tmp/"); },
                    "Cannot open file /tmp/."},
        FailureCase{"ErrorEndingInAByteAboveAscii", [] { throw Error("pasta \xE9"); }, "pasta \xE9."},
        FailureCase{"EmptyErrorStaysEmpty", [] { throw Error(""); }, ""},
        FailureCase{"IoError", [] { throwIoError("a.txt", ENOSPC); }, "a.txt: Disk full."},
        FailureCase{"FailedAllocation", [] { throw std::bad_alloc(); }, "Out of memory."},
        FailureCase{"FailedArrayAllocation", [] { throw std::bad_array_new_length(); }, "Out of memory."},
        FailureCase{"RuntimeError", [] { throw std::runtime_error("algo falhou"); }, "algo falhou."},
        FailureCase{"LogicError", [] { throw std::out_of_range("vector::_M_range_check"); },
                    "vector::_M_range_check."},
        FailureCase{"ExceptionWithoutAMessageOfItsOwn", [] { throw Unnamed(); },
                    std::string(std::exception().what()) + "."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro
