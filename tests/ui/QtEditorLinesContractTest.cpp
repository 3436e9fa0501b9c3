// The window's editor adapter passes the same contract as the byte buffer.

#include "ui/editor/PlainTextEditor.h"
#include "ui/editor/QtEditorLines.h"

#include "document/EditorLinesContract.h"

namespace quelmaro::test {
namespace {

// An editor widget and its adapter, owned together and seen as editor lines.
class OwnedQtEditor final : public EditorLines {
public:
    explicit OwnedQtEditor(std::size_t maxLength) : editor_(nullptr), lines_(editor_, maxLength)
    {
        lines_.setChangeHandler([this] { notifyChanged(); });
    }
    int count() const override { return lines_.count(); }
    std::string line(int i) const override { return lines_.line(i); }
    void insertLine(int i, std::string_view s) override { lines_.insertLine(i, s); }
    void deleteLine(int i) override { lines_.deleteLine(i); }
    void clear() override { lines_.clear(); }
    void load(const std::string& path) override { lines_.load(path); }
    void save(const std::string& path) const override { lines_.save(path); }
    void readAll(const std::function<void(TextLines&)>& use) const override { lines_.readAll(use); }
    void replaceAll(std::string text) override { lines_.replaceAll(std::move(text)); }
    std::size_t caretPosition() const override { return lines_.caretPosition(); }
    void setCaretPosition(std::size_t position) override { lines_.setCaretPosition(position); }
    int caretRow() const override { return lines_.caretRow(); }
    void scrollToEnd() override { lines_.scrollToEnd(); }
    void scrollOneRowUp() override { lines_.scrollOneRowUp(); }

private:
    PlainTextEditor editor_;
    QtEditorLines lines_;
};

struct QtEditorFactory {
    static std::unique_ptr<EditorLines> make() { return std::make_unique<OwnedQtEditor>(kTextLimit); }
    static std::unique_ptr<EditorLines> makeWithLimit(std::size_t maxLength)
    {
        return std::make_unique<OwnedQtEditor>(maxLength);
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(QtEditor, EditorLinesContract, ::testing::Types<QtEditorFactory>);

} // namespace quelmaro::test
