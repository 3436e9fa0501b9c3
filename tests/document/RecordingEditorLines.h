#pragma once
// Editor lines over a LineBuffer that record what a caller asks of them: the view commands in order,
// the indexes of the lines read and how often the line count was read.

#include "document/EditorLines.h"
#include "document/LineBuffer.h"
#include "document/TextFile.h"

#include <string>
#include <vector>

namespace quelmaro::test {

class RecordingEditorLines final : public EditorLines {
public:
    enum class View { ScrollToEnd, ScrollOneRowUp };

    explicit RecordingEditorLines(std::size_t maxLength = kTextLimit) : inner_(maxLength)
    {
        inner_.setChangeHandler([this] {
            ++changes;
            notifyChanged();
        });
    }

    int count() const override
    {
        ++countReads;
        return inner_.count();
    }
    std::string line(int i) const override
    {
        lineReads.push_back(i);
        return inner_.line(i);
    }
    void insertLine(int i, std::string_view s) override { inner_.insertLine(i, s); }
    void deleteLine(int i) override { inner_.deleteLine(i); }
    void clear() override { inner_.clear(); }
    void load(const std::string& path) override { inner_.load(path); }
    void save(const std::string& path) const override { inner_.save(path); }
    void readAll(const std::function<void(TextLines&)>& use) const override { inner_.readAll(use); }
    void replaceAll(std::string text) override { inner_.replaceAll(std::move(text)); }
    std::size_t caretPosition() const override { return inner_.caretPosition(); }
    void setCaretPosition(std::size_t position) override { inner_.setCaretPosition(position); }
    int caretRow() const override { return inner_.caretRow(); }
    void scrollToEnd() override { views.push_back(View::ScrollToEnd); }
    void scrollOneRowUp() override { views.push_back(View::ScrollOneRowUp); }

    const std::string& text() const { return inner_.text(); }

    std::vector<View> views;
    mutable std::vector<int> lineReads;
    mutable int countReads = 0;
    int changes = 0;

private:
    LineBuffer inner_;
};

} // namespace quelmaro::test
