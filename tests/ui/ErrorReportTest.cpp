// The window's error report: an error that ends a handler is shown in one message box, with the
// message both programs give it; a handler that ends normally shows none.

#include "ui/window/ErrorReport.h"

#include "document/Error.h"
#include "ui/support/ModalDialogs.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace quelmaro::test {
namespace {

TEST(ErrorReport, ShowsTheFailureMessageOfEachKindOfError)
{
    struct Case {
        std::function<void()> fail;
        QString message;
    };
    const std::vector<Case> cases = {
        {[] { throw Error("Disk full"); }, "Disk full."},
        {[] { throw Error("continuar..."); }, "continuar..."},
        {[] { throw std::bad_alloc(); }, "Out of memory."},
        {[] { throw std::runtime_error("algo falhou"); }, "algo falhou."},
    };
    QWidget parent;
    for (const Case& c : cases) {
        ModalDialogs dialogs;
        runHandler(&parent, c.fail);
        ASSERT_EQ(dialogs.seen().size(), 1u) << c.message.toStdString();
        EXPECT_EQ(dialogs.seen()[0].title, "Quelmaro");
        EXPECT_EQ(dialogs.seen()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(dialogs.seen()[0].text, c.message);
    }
}

TEST(ErrorReport, HandlerThatEndsNormallyShowsNothing)
{
    QWidget parent;
    ModalDialogs dialogs;
    bool ran = false;
    runHandler(&parent, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.seen().empty());
}

} // namespace
} // namespace quelmaro::test
