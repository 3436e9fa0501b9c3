#pragma once
// The behaviour every quelmaro::EditorLines implementation must show.
//
// A test binary runs it for one implementation through a factory type:
//
//     struct MyFactory {
//         static std::unique_ptr<quelmaro::EditorLines> make();
//         // An editor whose text holds at most maxLength characters, a line break counting two.
//         static std::unique_ptr<quelmaro::EditorLines> makeWithLimit(std::size_t maxLength);
//     };
//     namespace quelmaro::test {
//     INSTANTIATE_TYPED_TEST_SUITE_P(Mine, EditorLinesContract, ::testing::Types<MyFactory>);
//     }
//
// The binary must also build tests/support/TempDir.cpp.

#include "document/EditorLines.h"
#include "document/Error.h"
#include "document/TextLines.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quelmaro::test {

namespace editor_contract {

// One operation on the editor lines. For Read, `text` is the line that reading must give.
struct Op {
    enum Kind { Append, Insert, Delete, Clear, Replace, Read };
    Kind kind;
    int index = 0;
    std::string text;
};

inline Op appendOp(std::string s) { return {Op::Append, 0, std::move(s)}; }
inline Op insertOp(int i, std::string s) { return {Op::Insert, i, std::move(s)}; }
inline Op deleteOp(int i) { return {Op::Delete, i, {}}; }
inline Op clearOp() { return {Op::Clear, 0, {}}; }
inline Op replaceOp(std::string s) { return {Op::Replace, 0, std::move(s)}; }
inline Op readOp(int i, std::string expected) { return {Op::Read, i, std::move(expected)}; }

inline void apply(EditorLines& editor, const Op& op)
{
    switch (op.kind) {
    case Op::Append: editor.appendLine(op.text); break;
    case Op::Insert: editor.insertLine(op.index, op.text); break;
    case Op::Delete: editor.deleteLine(op.index); break;
    case Op::Clear: editor.clear(); break;
    case Op::Replace: editor.replaceAll(op.text); break;
    case Op::Read: EXPECT_EQ(editor.line(op.index), op.text) << "reading line " << op.index; break;
    }
}

// The whole text, as the passes that take it in one go see it.
inline std::string textOf(const EditorLines& editor)
{
    std::string text;
    editor.readAll([&](TextLines& lines) { text = lines.join(); });
    return text;
}

// Records the line count and the text that every change notification finds.
class ChangeLog {
public:
    explicit ChangeLog(EditorLines& editor)
    {
        editor.setChangeHandler([this, &editor] {
            counts.push_back(editor.count());
            texts.push_back(textOf(editor));
        });
    }
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    std::size_t size() const { return counts.size(); }

    std::vector<int> counts;
    std::vector<std::string> texts;
};

// A line of the letters a to z over and over, so that a cut in the wrong place shows.
inline std::string patterned(std::size_t length)
{
    std::string s(length, ' ');
    for (std::size_t k = 0; k < length; ++k)
        s[k] = static_cast<char>('a' + k % 26);
    return s;
}

inline std::string allHighBytes()
{
    std::string s;
    for (int c = 0x80; c <= 0xFF; ++c)
        s += static_cast<char>(c);
    return s;
}

} // namespace editor_contract

template <class Factory>
class EditorLinesContract : public ::testing::Test {
protected:
    static std::unique_ptr<EditorLines> withText(const std::string& text)
    {
        auto editor = Factory::make();
        editor->replaceAll(text);
        return editor;
    }
    static std::unique_ptr<EditorLines> limitedWithText(std::size_t limit, const std::string& text)
    {
        auto editor = Factory::makeWithLimit(limit);
        editor->replaceAll(text);
        return editor;
    }
    // The bytes that save writes.
    std::string saved(const EditorLines& editor) const
    {
        const auto path = dir.path() / "saved.txt";
        editor.save(path.string());
        return readFile(path);
    }

    TempDir dir;
};

TYPED_TEST_SUITE_P(EditorLinesContract);

TYPED_TEST_P(EditorLinesContract, EdgeCases)
{
    using namespace editor_contract;
    struct Case {
        const char* name;
        std::string before;
        std::vector<Op> ops;
        std::string after;
        int countAfter;
        std::size_t notifications;
    };
    const std::vector<Case> cases = {
        {"append x to the empty text", "", {appendOp("x")}, "x\r\n", 1, 1},
        {"append empty to the empty text", "", {appendOp(""), readOp(0, "")}, "\r\n", 1, 1},
        {"append empty ends the last line", "abc", {appendOp("")}, "abc\r\n", 1, 1},
        {"append empty after a line break", "abc\r\n", {appendOp(""), readOp(1, "")}, "abc\r\n\r\n", 2, 1},
        {"append empty twice adds one empty line", "abc", {appendOp(""), appendOp("")}, "abc\r\n\r\n", 2, 2},
        {"append x after an empty line", "\r\n", {appendOp("x")}, "\r\nx\r\n", 2, 1},
        {"insert at the count, no break at the end", "abc", {insertOp(1, "x"), readOp(1, "x")}, "abc\r\nx", 2, 1},
        {"insert at the count, break at the end", "abc\r\n", {insertOp(1, "x")}, "abc\r\nx\r\n", 2, 1},
        {"insert empty at the count, break at the end", "abc\r\n", {insertOp(1, "")}, "abc\r\n\r\n", 2, 1},
        {"insert empty at the count, no break at the end", "abc", {insertOp(1, "")}, "abc\r\n", 1, 1},
        {"insert past the trailing empty row", "abc\r\n", {insertOp(2, "x")}, "abc\r\n", 1, 0},
        {"insert past the end", "abc", {insertOp(2, "x")}, "abc", 1, 0},
        {"insert into the empty text at 0", "", {insertOp(0, "x")}, "x\r\n", 1, 1},
        {"insert into the empty text at 1", "", {insertOp(1, "x")}, "", 0, 0},
        {"insert at a negative index", "abc", {insertOp(-1, "x")}, "abc", 1, 0},
        {"insert empty at 0", "abc\r\nx", {insertOp(0, ""), readOp(0, ""), readOp(1, "abc"), readOp(2, "x")},
         "\r\nabc\r\nx", 3, 1},
        {"insert at 0 moves line 0 down", "abc\r\nx", {insertOp(0, "y")}, "y\r\nabc\r\nx", 3, 1},
        {"insert between lines", "abc\r\nx", {insertOp(1, "y")}, "abc\r\ny\r\nx", 3, 1},
        {"delete the last line, no break at the end", "abc\r\nx", {deleteOp(1)}, "abc\r\n", 1, 1},
        {"delete the last line, break at the end", "abc\r\nx\r\n", {deleteOp(1)}, "abc\r\n", 1, 1},
        {"delete line 0", "abc\r\nx", {deleteOp(0), readOp(0, "x")}, "x", 1, 1},
        {"delete the only line", "abc", {deleteOp(0)}, "", 0, 1},
        {"delete the only, empty line", "\r\n", {deleteOp(0)}, "", 0, 1},
        {"delete a middle line", "a\r\nb\r\nc", {deleteOp(1)}, "a\r\nc", 2, 1},
        {"delete an empty last line", "abc\r\n\r\n", {deleteOp(1)}, "abc\r\n", 1, 1},
        {"delete the trailing empty row", "abc\r\n", {deleteOp(1)}, "abc\r\n", 1, 0},
        {"delete in the empty text", "", {deleteOp(0)}, "", 0, 0},
        {"delete past the end", "abc\r\nx", {deleteOp(2), deleteOp(9), deleteOp(-1)}, "abc\r\nx", 2, 0},
        {"read past the end", "abc\r\nx", {readOp(2, ""), readOp(7, "")}, "abc\r\nx", 2, 0},
        {"read the trailing empty row", "abc\r\n", {readOp(0, "abc"), readOp(1, ""), readOp(5, "")},
         "abc\r\n", 1, 0},
        {"read empty lines", "\r\n\r\nz", {readOp(0, ""), readOp(1, ""), readOp(2, "z")}, "\r\n\r\nz", 3, 0},
        {"empty a text", "abc\r\nx", {clearOp()}, "", 0, 1},
        {"empty the empty text", "", {clearOp()}, "", 0, 0},
        {"replace by other text", "abc", {replaceOp("x\r\ny\r\n")}, "x\r\ny\r\n", 2, 1},
        {"replace by the same text", "abc\r\n", {replaceOp("abc\r\n")}, "abc\r\n", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = TestFixture::withText(c.before);
        ChangeLog log(*editor);
        for (const Op& op : c.ops)
            apply(*editor, op);
        EXPECT_EQ(textOf(*editor), c.after);
        EXPECT_EQ(editor->count(), c.countAfter);
        EXPECT_EQ(log.size(), c.notifications);
        if (!log.counts.empty()) {
            EXPECT_EQ(log.counts.back(), c.countAfter) << "line count seen by the last notification";
        }
    }
}

TYPED_TEST_P(EditorLinesContract, ReadingCutsLongLinesTheTextKeepsThem)
{
    using namespace editor_contract;
    for (std::size_t length : {std::size_t{4095}, kLineReadLimit, std::size_t{4097}, std::size_t{10000}}) {
        SCOPED_TRACE(length);
        const std::string longLine = patterned(length);
        const std::string text = "head\r\n" + longLine + "\r\ntail";
        auto editor = TestFixture::withText(text);

        EXPECT_EQ(editor->count(), 3);
        EXPECT_EQ(editor->line(0), "head");
        EXPECT_EQ(editor->line(1), longLine.substr(0, kLineReadLimit));
        EXPECT_EQ(editor->line(2), "tail");
        EXPECT_EQ(textOf(*editor), text);
        EXPECT_EQ(this->saved(*editor), text);
        editor->readAll([&](TextLines& lines) {
            EXPECT_EQ(lines.line(1), longLine.substr(0, kLineReadLimit));
            EXPECT_EQ(lines.fullLine(1), longLine);
        });

        // Edits around the long line keep it whole; deleting it removes all of it.
        editor->insertLine(1, "new");
        EXPECT_EQ(this->saved(*editor), "head\r\nnew\r\n" + longLine + "\r\ntail");
        editor->deleteLine(2);
        EXPECT_EQ(this->saved(*editor), "head\r\nnew\r\ntail");
    }
}

TYPED_TEST_P(EditorLinesContract, CaretRow)
{
    struct Case {
        std::string text;
        std::size_t position;
        int row;
    };
    const std::vector<Case> cases = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"abc", 3, 0},
        {"abc\r\n", 3, 0},
        {"abc\r\n", 5, 1}, // the trailing empty row: equal to the line count
        {"abc\r\nx", 5, 1}, // the start of a row belongs to it
        {"abc\r\nx", 6, 1},
        {"abc\r\n\r\n", 5, 1},
        {"abc\r\n\r\n", 7, 2},
        {"\r\n", 0, 0},
        {"\r\n", 2, 1},
        {"a\r\nbc\r\nd", 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text) + " at " + std::to_string(c.position));
        auto editor = TestFixture::withText(c.text);
        editor->setCaretPosition(c.position);
        EXPECT_EQ(editor->caretPosition(), c.position);
        EXPECT_EQ(editor->caretRow(), c.row);
    }
}

TYPED_TEST_P(EditorLinesContract, CaretAfterInsertAndDelete)
{
    using namespace editor_contract;
    struct Case {
        const char* name;
        std::string before;
        std::size_t caretBefore;
        Op op;
        std::size_t caretAfter;
    };
    const std::vector<Case> cases = {
        // An insertion leaves the caret right after the inserted characters.
        {"append x to the empty text", "", 0, appendOp("x"), 3},
        {"append x, no break at the end", "abc", 0, appendOp("x"), 6},
        {"append x, break at the end", "abc\r\n", 0, appendOp("x"), 8},
        {"append empty ends the last line", "abc", 1, appendOp(""), 5},
        {"insert empty at 0", "abc\r\nx", 6, insertOp(0, ""), 2},
        {"insert between lines", "abc\r\nx", 0, insertOp(1, "yy"), 9},
        // A deletion leaves it at the start of the removed stretch.
        {"delete the last line", "abc\r\nx", 0, deleteOp(1), 5},
        {"delete line 0", "abc\r\nx", 6, deleteOp(0), 0},
        {"delete a middle line", "a\r\nbc\r\nd", 0, deleteOp(1), 3},
        {"delete the last line before a break", "a\r\nbc\r\nd\r\n", 0, deleteOp(2), 7},
        // An operation that does nothing leaves it where it was.
        {"insert past the end", "abc", 1, insertOp(2, "x"), 1},
        {"insert at a negative index", "abc", 1, insertOp(-1, "x"), 1},
        {"delete past the end", "abc\r\nx", 2, deleteOp(5), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = TestFixture::withText(c.before);
        editor->setCaretPosition(c.caretBefore);
        apply(*editor, c.op);
        EXPECT_EQ(editor->caretPosition(), c.caretAfter);
    }
}

TYPED_TEST_P(EditorLinesContract, ViewCommandsChangeNeitherTextNorCaret)
{
    using namespace editor_contract;
    const std::string text = "a\r\nb\r\nc\r\nd\r\n";
    auto editor = TestFixture::withText(text);
    editor->setCaretPosition(3);
    ChangeLog log(*editor);
    editor->scrollToEnd();
    editor->scrollOneRowUp();
    editor->scrollOneRowUp();
    EXPECT_EQ(textOf(*editor), text);
    EXPECT_EQ(editor->caretPosition(), 3u);
    EXPECT_EQ(log.size(), 0u);
}

TYPED_TEST_P(EditorLinesContract, LoadConvertsLineBreaksAndSaveGivesTheTextBack)
{
    using namespace editor_contract;
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        int count;
    };
    const std::vector<Case> cases = {
        {"LF breaks", "a\nb\n", "a\r\nb\r\n", 2},
        {"lone CR", "a\rb", "a\r\nb", 2},
        {"CR LF kept", "a\r\nb", "a\r\nb", 2},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb", 3},
        {"lone CR, CR LF, lone LF", "\r\r\n\n", "\r\n\r\n\r\n", 3},
        {"empty file", "", "", 0},
        {"only CR LF", "\r\n", "\r\n", 1},
        {"only LF", "\n", "\r\n", 1},
        {"last byte a lone CR", "abc\r", "abc\r\n", 1},
        {"first byte a lone LF", "\nabc", "\r\nabc", 2},
        {"all forms mixed", "a\r\nb\nc\rd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne", 6},
        {"byte-order mark kept", "\xEF\xBB\xBF" "abc\n", "\xEF\xBB\xBF" "abc\r\n", 1},
        {"control characters kept", "a\tb\x01\x1A\x7F", "a\tb\x01\x1A\x7F", 1},
        {"bytes above 127 kept", allHighBytes(), allHighBytes(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = this->dir.write("in.txt", c.file);
        auto editor = TestFixture::withText("old\r\n");
        editor->load(file.string());
        EXPECT_EQ(textOf(*editor), c.text);
        EXPECT_EQ(editor->count(), c.count);
        EXPECT_EQ(this->saved(*editor), c.text);

        // Loading what was saved gives the same text.
        auto again = TestFixture::withText("");
        again->load((this->dir.path() / "saved.txt").string());
        EXPECT_EQ(textOf(*again), c.text);
    }
    auto editor = TestFixture::withText("");
    editor->load(this->dir.write("bom.txt", "\xEF\xBB\xBFx").string());
    EXPECT_EQ(editor->line(0), "\xEF\xBB\xBFx");
}

TYPED_TEST_P(EditorLinesContract, LoadNotifiesOnlyWhenTheTextChanges)
{
    using namespace editor_contract;
    struct Case {
        std::string before;
        std::string file;
        std::size_t notifications;
    };
    const std::vector<Case> cases = {
        {"", "a\nb", 1},
        {"old\r\n", "", 1},
        {"old", "new", 1},
        {"a\r\nb", "a\nb", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before) + " <- " + ::testing::PrintToString(c.file));
        auto editor = TestFixture::withText(c.before);
        ChangeLog log(*editor);
        editor->load(this->dir.write("in.txt", c.file).string());
        EXPECT_EQ(log.size(), c.notifications);
        if (!log.counts.empty()) {
            EXPECT_EQ(log.counts.back(), editor->count());
        }
    }
}

TYPED_TEST_P(EditorLinesContract, LoadFailureNamesThePathAndKeepsTheText)
{
    using namespace editor_contract;
    const std::string dirPath = this->dir.path().string();
    const std::vector<std::string> paths = {
        dirPath + "/missing.txt",
        dirPath + "/./no-folder/../missing.txt",
        dirPath + "/no-folder/in.txt",
        dirPath, // a folder is no file
        dirPath + "/.",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto editor = TestFixture::withText("keep\r\nme");
        ChangeLog log(*editor);
        try {
            editor->load(path);
            ADD_FAILURE() << "load did not fail";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
        }
        EXPECT_EQ(textOf(*editor), "keep\r\nme");
        EXPECT_EQ(log.size(), 0u);
    }
}

TYPED_TEST_P(EditorLinesContract, LoadRefusesNulBytesAndTextsPastTheLimit)
{
    using namespace editor_contract;
    struct Case {
        const char* name;
        std::size_t limit; // 0: the implementation's own limit
        std::string file;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"NUL in the middle", 0, std::string("ab\0cd", 5), false},
        {"only a NUL", 0, std::string("\0", 1), false},
        {"NUL at the end", 0, std::string("abc\n\0", 5), false},
        {"exactly the limit", 10, "0123456789", true},
        {"one past the limit", 10, "01234567890", false},
        {"breaks grow to the limit", 10, "abcd\n\n\n", true},
        {"breaks grow past the limit", 10, "abcd\n\n\n\n", false},
        {"CR LF at the limit", 10, "abcdefgh\r\n", true},
        {"lone CR grows to the limit", 10, "abcdefgh\r", true},
        {"lone CR grows past the limit", 10, "abcdefghi\r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = this->dir.write("in.txt", c.file).string();
        auto editor = c.limit ? TestFixture::limitedWithText(c.limit, "old") : TestFixture::withText("old");
        ChangeLog log(*editor);
        if (c.loads) {
            EXPECT_NO_THROW(editor->load(path));
            EXPECT_EQ(this->saved(*editor).size(), c.limit);
            EXPECT_EQ(log.size(), 1u);
        } else {
            try {
                editor->load(path);
                ADD_FAILURE() << "load did not refuse the file";
            } catch (const Error& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr(path));
            }
            EXPECT_EQ(textOf(*editor), "old");
            EXPECT_EQ(log.size(), 0u);
        }
    }
}

TYPED_TEST_P(EditorLinesContract, SaveWritesTheBytesUnchanged)
{
    using namespace editor_contract;
    const std::vector<std::string> texts = {
        "", "abc", "abc\r\n", "\r\n", "abc\r\n\r\n", "a\tb\r\n" + allHighBytes() + "\r\nz",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        // Saving replaces a longer file whole.
        this->dir.write("saved.txt", std::string(600, 'q'));
        auto editor = TestFixture::withText(text);
        ChangeLog log(*editor);
        EXPECT_EQ(this->saved(*editor), text);
        EXPECT_EQ(textOf(*editor), text);
        EXPECT_EQ(log.size(), 0u);
    }
}

TYPED_TEST_P(EditorLinesContract, SaveFailureNamesThePath)
{
    const std::string dirPath = this->dir.path().string();
    const std::vector<std::string> paths = {
        dirPath + "/no-folder/out.txt",
        dirPath + "/./no-folder/../no-folder/out.txt",
        dirPath, // a folder cannot be replaced by a file
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto editor = TestFixture::withText("abc\r\n");
        try {
            editor->save(path);
            ADD_FAILURE() << "save did not fail";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(this->dir.path() / "no-folder"));
    EXPECT_TRUE(std::filesystem::is_directory(this->dir.path()));
}

TYPED_TEST_P(EditorLinesContract, SaveReportsAFailedWrite)
{
    // A device that takes every file but no byte.
    const std::string full = "/dev/full";
    if (!std::filesystem::exists(full))
        GTEST_SKIP() << "no " << full << " here";
    auto editor = TestFixture::withText("abc\r\n");
    try {
        editor->save(full);
        ADD_FAILURE() << "save did not fail";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Failed to Save Stream"));
    }
    EXPECT_EQ(editor_contract::textOf(*editor), "abc\r\n");
}

TYPED_TEST_P(EditorLinesContract, InsertionStoppedByTheLimit)
{
    using namespace editor_contract;
    struct Case {
        const char* name;
        std::size_t limit;
        std::string before;
        Op op;
        std::string after;
        bool fails;
        std::size_t caretAfter; // right after what went in
    };
    const std::vector<Case> cases = {
        {"append fits exactly", 6, "abc", appendOp("x"), "abc\r\nx", false, 6},
        {"append: only the break goes in", 5, "abc", appendOp("x"), "abc\r\n", true, 5},
        {"append: half a break goes nowhere", 4, "abc", appendOp("x"), "abc", true, 3},
        {"append: the text is full", 3, "abc", appendOp("x"), "abc", true, 3},
        {"insert: part of the line goes in", 7, "abc\r\n", insertOp(1, "xyz"), "abc\r\nxy", true, 7},
        {"insert: the line without its break", 9, "abc\r\n", insertOp(1, "xyz"), "abc\r\nxyz", true, 8},
        {"insert fits exactly", 10, "abc\r\n", insertOp(1, "xyz"), "abc\r\nxyz\r\n", false, 10},
        {"insert at 0: part joins line 0", 8, "abc\r\nx", insertOp(0, "yz"), "yzabc\r\nx", true, 2},
        {"insert empty: half a break goes nowhere", 7, "abc\r\nx", insertOp(0, ""), "abc\r\nx", true, 0},
        {"insert empty fits exactly", 8, "abc\r\nx", insertOp(0, ""), "\r\nabc\r\nx", false, 2},
        {"append empty to the empty text: too long", 1, "", appendOp(""), "", true, 0},
        {"append empty to the empty text: fits", 2, "", appendOp(""), "\r\n", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = TestFixture::limitedWithText(c.limit, c.before);
        editor->setCaretPosition(std::min<std::size_t>(1, c.before.size()));
        ChangeLog log(*editor);
        try {
            apply(*editor, c.op);
            EXPECT_FALSE(c.fails) << "the insertion did not fail";
        } catch (const Error& e) {
            EXPECT_TRUE(c.fails) << "unexpected failure";
            EXPECT_EQ(std::string(e.what()), "RichEdit line insertion error");
        }
        EXPECT_EQ(textOf(*editor), c.after);
        EXPECT_EQ(editor->caretPosition(), c.caretAfter);
        // A notification exactly when something went in.
        EXPECT_EQ(log.size(), c.after == c.before ? 0u : 1u);
        if (!log.counts.empty()) {
            EXPECT_EQ(log.counts.back(), editor->count());
        }
    }
}

TYPED_TEST_P(EditorLinesContract, HandlerSeesEveryChangeDone)
{
    using namespace editor_contract;
    const auto file = this->dir.write("in.txt", "x\ny");
    struct Step {
        Op op;
        int count;
        std::string text;
    };
    const std::vector<Step> steps = {
        {appendOp("a"), 1, "a\r\n"},
        {appendOp("b"), 2, "a\r\nb\r\n"},
        {insertOp(0, ""), 3, "\r\na\r\nb\r\n"},
        {deleteOp(2), 2, "\r\na\r\n"},
        {deleteOp(0), 1, "a\r\n"},
        {replaceOp("z"), 1, "z"},
        {appendOp(""), 1, "z\r\n"},
        {clearOp(), 0, ""},
    };
    auto editor = TypeParam::make();
    ChangeLog log(*editor);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        apply(*editor, steps[k].op);
        ASSERT_EQ(log.size(), k + 1);
        EXPECT_EQ(log.counts.back(), steps[k].count);
        EXPECT_EQ(log.texts.back(), steps[k].text);
    }
    editor->load(file.string());
    ASSERT_EQ(log.size(), steps.size() + 1);
    EXPECT_EQ(log.counts.back(), 2);
    EXPECT_EQ(log.texts.back(), "x\r\ny");
}

TYPED_TEST_P(EditorLinesContract, ReadAllGivesASnapshotOfItsOwn)
{
    using namespace editor_contract;
    auto editor = TestFixture::withText("abc\r\nx\r\n");
    ChangeLog log(*editor);
    editor->readAll([](TextLines& lines) {
        EXPECT_EQ(lines.count(), 2);
        EXPECT_EQ(lines.line(0), "abc");
        EXPECT_EQ(lines.line(1), "x");
        EXPECT_TRUE(lines.endsWithLineBreak());
        lines.lines()[0] = lines.own("changed");
        lines.lines().push_back("more");
        lines.setEndsWithLineBreak(false);
    });
    EXPECT_EQ(textOf(*editor), "abc\r\nx\r\n");
    EXPECT_EQ(editor->count(), 2);
    EXPECT_EQ(log.size(), 0u);
}

TYPED_TEST_P(EditorLinesContract, FindLineSeesOnlyWhatReadingSees)
{
    const std::string near(4094, 'x');
    auto editor = TestFixture::withText("ab\r\nzzabc\r\n" + near + "abcdef\r\n" + near + "ab\r\nabc");
    EXPECT_EQ(editor->findLine("abc", kLineReadLimit), 1);
    EXPECT_EQ(editor->findLine("abc", kLineReadLimit, 2), 4); // line 2 holds it past the cut
    EXPECT_EQ(editor->findLine("abc", kLineReadLimit, 5), -1);
    EXPECT_EQ(editor->findLine("ab", 2), 0);
    EXPECT_EQ(editor->findLine("bc", 4, 1), 4);
    EXPECT_EQ(editor->findLine("q", kLineReadLimit), -1);
    // A long line may hold the text both past the cut and within it.
    editor->replaceAll("x" + near + "abc" + "\r\n" + "abc" + std::string(5000, 'y') + "abc");
    EXPECT_EQ(editor->findLine("abc", kLineReadLimit), 1);
}

REGISTER_TYPED_TEST_SUITE_P(EditorLinesContract, EdgeCases, ReadingCutsLongLinesTheTextKeepsThem, CaretRow,
                            CaretAfterInsertAndDelete, ViewCommandsChangeNeitherTextNorCaret,
                            LoadConvertsLineBreaksAndSaveGivesTheTextBack,
                            LoadNotifiesOnlyWhenTheTextChanges, LoadFailureNamesThePathAndKeepsTheText,
                            LoadRefusesNulBytesAndTextsPastTheLimit, SaveWritesTheBytesUnchanged,
                            SaveFailureNamesThePath, SaveReportsAFailedWrite,
                            InsertionStoppedByTheLimit, HandlerSeesEveryChangeDone,
                            ReadAllGivesASnapshotOfItsOwn, FindLineSeesOnlyWhatReadingSees);

} // namespace quelmaro::test
