#include "ui/RowEdits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace quelmaro {

namespace {

struct Edit {
    enum Kind { Delete, Insert, Replace } kind;
    int oldRow; // the row deleted or replaced, or the row the insertion goes in front of
    QStringView text;
};

// How far ahead a row of the new text is looked for among the old rows.
constexpr int kLookAhead = 4;

} // namespace

bool editRowsInto(QTextDocument& document, const QString& text)
{
    std::vector<QStringView> rows;
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        rows.push_back(QStringView(text).mid(start, (end < 0 ? text.size() : end) - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    const int oldRows = document.blockCount();
    if (oldRows < 2 || rows.size() < 2)
        return false;
    const std::size_t budget = std::max<std::size_t>(64, rows.size() / 3);

    // Walk both row lists together: a match keeps the old row; otherwise the old rows are deleted
    // up to a near match, an empty new row is inserted, or the old row is replaced.
    std::vector<Edit> edits;
    QTextBlock block = document.firstBlock();
    int i = 0;
    std::size_t j = 0;
    while (block.isValid() && j < rows.size()) {
        const QString current = block.text();
        if (current == rows[j]) {
            block = block.next();
            ++i;
            ++j;
            continue;
        }
        int skip = 0;
        QTextBlock ahead = block.next();
        for (int k = 1; k <= kLookAhead && ahead.isValid(); ++k, ahead = ahead.next()) {
            if (ahead.text() == rows[j]) {
                skip = k;
                break;
            }
        }
        if (skip > 0) {
            for (int k = 0; k < skip; ++k) {
                edits.push_back({Edit::Delete, i++, {}});
                block = block.next();
            }
        } else if (rows[j].isEmpty()) {
            edits.push_back({Edit::Insert, i, rows[j++]});
        } else if (current.isEmpty()) {
            edits.push_back({Edit::Delete, i++, {}});
            block = block.next();
        } else {
            edits.push_back({Edit::Replace, i++, rows[j++]});
            block = block.next();
        }
        if (edits.size() > budget)
            return false;
    }
    for (; block.isValid(); block = block.next())
        edits.push_back({Edit::Delete, i++, {}});
    std::vector<QStringView> appended(rows.begin() + static_cast<std::ptrdiff_t>(j), rows.end());
    if (edits.size() + appended.size() > budget)
        return false;

    // Rows added at the very end go first; then the edits from the bottom up, so that every row
    // number still names the row it was taken from.
    QTextCursor cursor(&document);
    // A document keeps at least one row: when every old row has gone, the row left behind is
    // emptied and takes the next row inserted in front of it.
    bool rowLeftBehind = false;
    cursor.beginEditBlock();
    for (QStringView row : appended) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(u'\n' + row.toString());
    }
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        const QTextBlock at = document.findBlockByNumber(edit->oldRow);
        switch (edit->kind) {
        case Edit::Replace:
            cursor.setPosition(at.position());
            cursor.setPosition(at.position() + at.length() - 1, QTextCursor::KeepAnchor);
            cursor.insertText(edit->text.toString());
            break;
        case Edit::Insert:
            if (rowLeftBehind) {
                cursor.setPosition(0);
                cursor.insertText(edit->text.toString());
                rowLeftBehind = false;
            } else if (at.isValid()) {
                cursor.setPosition(at.position());
                cursor.insertText(edit->text.toString() + u'\n');
            } else {
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(u'\n' + edit->text.toString());
            }
            break;
        case Edit::Delete:
            if (at.next().isValid()) {
                cursor.setPosition(at.position());
                cursor.setPosition(at.next().position(), QTextCursor::KeepAnchor);
            } else if (at.position() == 0) {
                cursor.setPosition(0);
                cursor.setPosition(at.length() - 1, QTextCursor::KeepAnchor);
                rowLeftBehind = true;
            } else {
                // The last row goes with the row break in front of it.
                cursor.setPosition(at.position() - 1);
                cursor.setPosition(at.position() + at.length() - 1, QTextCursor::KeepAnchor);
            }
            cursor.removeSelectedText();
            break;
        }
    }
    cursor.endEditBlock();
    return true;
}

} // namespace quelmaro
