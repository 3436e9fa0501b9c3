#include "document/LineBuffer.h"

#include "document/EditorLinesContract.h"

namespace quelmaro::test {
namespace {

struct LineBufferFactory {
    static std::unique_ptr<EditorLines> make() { return std::make_unique<LineBuffer>(); }
    static std::unique_ptr<EditorLines> makeWithLimit(std::size_t maxLength)
    {
        return std::make_unique<LineBuffer>(maxLength);
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(LineBuffer, EditorLinesContract, ::testing::Types<LineBufferFactory>);

} // namespace quelmaro::test
