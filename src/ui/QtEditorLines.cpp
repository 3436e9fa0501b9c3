/*
 * Presents the editor's QTextDocument as numbered rows and as one string of bytes with CR LF
 * between rows. A row break is one position in the document but two bytes in the model, so lengths
 * and caret positions are adjusted by the number of breaks. The program's edits set ownEdit_,
 * change the document, call finishOwnEdit and then notify once; edits by the user notify through
 * the document's signal.
 */
#include "ui/QtEditorLines.h"

#include "document/Error.h"
#include "ui/Cp1252.h"
#include "ui/PlainTextEditor.h"
#include "ui/RowEdits.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace quelmaro {

QtEditorLines::QtEditorLines(PlainTextEditor& editor, std::size_t maxLength)
    : editor_(editor), maxLength_(maxLength)
{
    // One program edit can raise this signal several times, so it is ignored while ownEdit_ is set
    // and the editing method notifies when it is done. Signals that neither remove nor add
    // characters are ignored too.
    QObject::connect(&document(), &QTextDocument::contentsChange, &editor_,
                     [this](int, int removed, int added) {
                         if (!ownEdit_ && (removed != 0 || added != 0))
                             notifyChanged();
                     });
}

QTextDocument& QtEditorLines::document() const
{
    return *editor_.document();
}

CharacterTable QtEditorLines::table() const
{
    return editor_.characterTable();
}

std::size_t QtEditorLines::modelLength() const
{
    // Characters plus one more byte for each row break (CR LF against one block separator).
    const QTextDocument& doc = document();
    // characterCount includes the separator that ends the last block, hence the first subtraction.
    // For rows "ab" and "cd" it is 6, so the result is 6 - 1 + 2 - 1 = 6, the size of "ab\r\ncd".
    return static_cast<std::size_t>(doc.characterCount() - 1 + doc.blockCount() - 1);
}

int QtEditorLines::count() const
{
    const QTextDocument& doc = document();
    // A block's length includes its separator, so 1 means an empty row. An empty last row is not
    // counted: "a\r\n" has two blocks but one line, and an empty document has none.
    return doc.blockCount() - (doc.lastBlock().length() == 1 ? 1 : 0);
}

std::string QtEditorLines::line(int i) const
{
    if (i < 0 || i >= document().blockCount())
        return {};
    // Two units a character at most, so this is enough for kLineReadLimit characters.
    std::string bytes = toBytes(
        document().findBlockByNumber(i).text().left(2 * static_cast<qsizetype>(kLineReadLimit)), table());
    if (bytes.size() > kLineReadLimit)
        bytes.resize(kLineReadLimit);
    return bytes;
}

// Call this after the document has changed and before notifyChanged, so that listeners run with
// ownEdit_ already cleared.
void QtEditorLines::finishOwnEdit()
{
    // The user cannot undo the program's own changes.
    document().clearUndoRedoStacks();
    ownEdit_ = false;
}

// Inserts in front of row i, or after the last row when i is one past it and that row has text.
// Other indexes do nothing. When the text limit is too near, the part that fits is still inserted
// and announced before the error is thrown.
void QtEditorLines::insertLine(int i, std::string_view s)
{
    QTextDocument& doc = document();
    const int rows = doc.blockCount();
    if (i < 0)
        return;
    int at;
    bool breakFirst;
    if (i < rows) {
        at = doc.findBlockByNumber(i).position();
        // An empty last row needs no case of its own: its index equals count(), so appending there
        // takes the first branch and inserts in front of it.
        breakFirst = false;
    } else if (i == rows && doc.lastBlock().length() > 1) {
        at = doc.characterCount() - 1;
        breakFirst = true;
    } else {
        return;
    }
    // What the text limit lets in, counted in bytes; a line break goes in whole or not at all.
    const std::size_t room = maxLength_ > modelLength() ? maxLength_ - modelLength() : 0;
    // The row break costs two bytes in the model, although the editor receives a single "\n".
    const std::size_t wanted = s.size() + 2;
    QString chars;
    if (breakFirst) {
        // The break comes first here, so its two bytes are set aside before the text is cut: with
        // room for 5, three bytes of the text go in.
        if (room >= 2)
            chars = u'\n' + fromBytes(s.substr(0, room - 2), table());
    } else {
        // Here the text comes first: with room for 5 and four bytes of text, all four go in
        // without the break, since 6 would be needed.
        chars = fromBytes(s.substr(0, room), table());
        if (room >= wanted)
            chars += u'\n';
    }
    QTextCursor cursor(&doc);
    cursor.setPosition(at);
    if (!chars.isEmpty()) {
        ownEdit_ = true;
        cursor.insertText(chars);
        finishOwnEdit();
    }
    editor_.setTextCursor(cursor);
    if (!chars.isEmpty())
        notifyChanged();
    if (room < wanted)
        throw Error("RichEdit line insertion error");
}

// Removes a row with the break after it. The last row has no break after it, so only its text goes
// and an empty row stays, which count() leaves out. An index out of range does nothing.
void QtEditorLines::deleteLine(int i)
{
    QTextDocument& doc = document();
    const int rows = doc.blockCount();
    if (i < 0 || i >= rows)
        return;
    const QTextBlock block = doc.findBlockByNumber(i);
    const int from = block.position();
    const int to = i + 1 < rows ? block.next().position() : from + block.length() - 1;
    QTextCursor cursor(&doc);
    cursor.setPosition(from);
    if (to > from) {
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        ownEdit_ = true;
        cursor.removeSelectedText();
        finishOwnEdit();
    }
    editor_.setTextCursor(cursor);
    if (to > from)
        notifyChanged();
}

std::string QtEditorLines::bytes() const
{
    // toRawText keeps no-break spaces, which toPlainText would turn into ordinary spaces, and
    // marks row breaks as U+2029.
    const QString raw = document().toRawText();
    const CharacterTable characters = table();
    std::string bytes;
    // One extra byte for each block is enough, since a break is the only unit that grows to two
    // bytes.
    bytes.reserve(static_cast<std::size_t>(raw.size()) + static_cast<std::size_t>(document().blockCount()));
    const QChar* in = raw.constData();
    const qsizetype n = raw.size();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t u = in[k].unicode();
        if (u < 0x80) {
            bytes.push_back(static_cast<char>(u));
        } else if (u == QChar::ParagraphSeparator) {
            bytes += "\r\n";
        } else {
            // A character beyond the first plane is two units and one "?".
            if (in[k].isHighSurrogate() && k + 1 < n && in[k + 1].isLowSurrogate())
                ++k;
            bytes.push_back(tableByte(u, characters));
        }
    }
    return bytes;
}

namespace {

// The editor's characters for bytes of the model: one character a byte, "\n" for each CR LF.
QString editorText(const std::string& bytes, CharacterTable table)
{
    // The byte count is an upper bound, as each CR LF shrinks to one unit; the string is cut to
    // the used length at the end.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    qsizetype used = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        if (b == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') {
            out[used++] = u'\n';
            ++k;
        } else {
            out[used++] = tableChar(b, table);
        }
    }
    text.truncate(used);
    return text;
}

// Whether the document holds exactly `text` (its block separators standing for "\n").
bool holds(const QTextDocument& document, const QString& text)
{
    // Comparing lengths first avoids copying the whole document when they differ, and keeps raw[k]
    // in range below.
    if (document.characterCount() - 1 != text.size())
        return false;
    const QString raw = document.toRawText();
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = raw[k] == QChar::ParagraphSeparator ? QChar(u'\n') : raw[k];
        if (c != text[k])
            return false;
    }
    return true;
}

} // namespace

// Moves the caret to the start in every case, but leaves the document alone and sends no
// notification when it already holds the text. Row edits are tried only on request and checked
// afterwards; if they give up or miss the target, the whole text is replaced.
void QtEditorLines::setText(const std::string& bytes, bool editRows)
{
    editor_.setTextCursor(QTextCursor(&document()));
    const QString text = editorText(bytes, table());
    if (holds(document(), text))
        return;
    ownEdit_ = true;
    // A new version of the same text changes only some rows: editing just those is fast.
    if (!editRows || !editRowsInto(document(), text) || !holds(document(), text))
        editor_.setPlainText(text);
    finishOwnEdit();
    editor_.setTextCursor(QTextCursor(&document()));
    notifyChanged();
}

void QtEditorLines::clear()
{
    setText({}, false);
}

void QtEditorLines::load(const std::string& path)
{
    loadBytes(readTextBytes(path, maxLength_), path, CharacterTable::Windows1252);
}

void QtEditorLines::loadBytes(std::string bytes, const std::string& name, CharacterTable characters)
{
    const std::string text = toModelLineBreaks(std::move(bytes));
    // The size is checked before the table or the text is touched, so a refused file leaves both
    // as they were.
    if (text.size() > maxLength_)
        checkTextLimit(TextLines::split(text), name, maxLength_); // refuses it, naming the file
    // The table has to be set before setText, which converts the bytes through it.
    editor_.setCharacterTable(characters);
    setText(text, false);
}

void QtEditorLines::save(const std::string& path) const
{
    saveText(path, bytes());
}

// Returns the first row at or after `from` with a match that ends within the first `within`
// characters, or -1. A negative `from` starts at the top.
int QtEditorLines::findLine(std::string_view needle, std::size_t within, int from) const
{
    // The document's own search, without taking the text out.
    const QTextDocument& doc = document();
    const QString wanted = fromBytes(needle, table());
    if (from >= doc.blockCount())
        return -1;
    QTextCursor at(doc.findBlockByNumber(std::max(from, 0)));
    for (;;) {
        at = doc.find(wanted, at, QTextDocument::FindCaseSensitively);
        if (at.isNull())
            return -1;
        const QTextBlock block = at.block();
        // With `within` at 10 and a needle of 4, a match at column 6 counts and one at column 7
        // does not. Later matches in the same row would lie further right still, so the search
        // moves to the next row.
        if (static_cast<std::size_t>(at.position() - block.position()) <= within &&
            static_cast<std::size_t>(at.selectionStart() - block.position()) + needle.size() <= within)
            return block.blockNumber();
        // Found past the part of its line that reading sees: go on from the next line.
        const QTextBlock next = block.next();
        if (!next.isValid())
            return -1;
        at = QTextCursor(next);
    }
}

// `use` works on lines split from a copy of the text; what it changes there is not written back to
// the editor.
void QtEditorLines::readAll(const std::function<void(TextLines&)>& use) const
{
    const std::string text = bytes();
    TextLines lines = TextLines::split(text);
    use(lines);
}

void QtEditorLines::replaceAll(std::string text)
{
    // An oversized text is refused before anything changes.
    if (text.size() > maxLength_)
        throw Error("RichEdit line insertion error");
    setText(text, true);
}

std::size_t QtEditorLines::caretPosition() const
{
    const int at = editor_.textCursor().selectionStart();
    // Adds one byte for each break in front of the caret: in "ab\r\ncd" the caret before "d" is at
    // 4 in the document and 5 in bytes. With a selection, its start counts.
    return static_cast<std::size_t>(at + document().findBlock(at).blockNumber());
}

void QtEditorLines::setCaretPosition(std::size_t position)
{
    // The last row whose start, counted in bytes, is not past the position.
    QTextDocument& doc = document();
    const auto rowStart = [&](int row) {
        return static_cast<std::size_t>(doc.findBlockByNumber(row).position() + row);
    };
    int low = 0;
    int high = doc.blockCount() - 1;
    while (low < high) {
        // Rounding up makes mid greater than low, so the search ends even when two rows are left.
        const int mid = (low + high + 1) / 2;
        if (rowStart(mid) <= position)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = doc.findBlockByNumber(low);
    // A position inside a CR LF, or past the end of the text, falls back to the end of its row: 3
    // in "ab\r\ncd" gives column 2 of row 0.
    const std::size_t column =
        std::min(position - rowStart(low), static_cast<std::size_t>(block.length() - 1));
    QTextCursor cursor(&doc);
    cursor.setPosition(block.position() + static_cast<int>(column));
    editor_.setTextCursor(cursor);
}

int QtEditorLines::caretRow() const
{
    return document().findBlock(editor_.textCursor().selectionStart()).blockNumber();
}

void QtEditorLines::scrollToEnd()
{
    editor_.verticalScrollBar()->setValue(editor_.verticalScrollBar()->maximum());
}

void QtEditorLines::scrollOneRowUp()
{
    editor_.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

} // namespace quelmaro
