#pragma once
// The on-screen lines of the editor's rows: each row is laid out, wrapped at the view's width,
// only when it is shown or the caret passes it, and kept until the text, the width, the font or
// the character table changes.

#include "document/TextBuffer.h"
#include "platform/Cp1252.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

namespace quelmaro {

class RowLayouts {
public:
    explicit RowLayouts(const TextBuffer& text) : text_(text) {}

    void setFont(const QFont& font);
    void setWidth(qreal width);
    void setTable(CharacterTable table);
    // The text has changed.
    void clear() { layouts_.clear(); }
    // Shows an input method's text being composed at a position of a row (an empty text for none).
    void setPreedit(int row, int column, const QString& text);

    // The row laid out: its lines stacked from y = 0, one line at least. The reference holds until
    // the next call that lays out another row (the cache may start again then). Laying out fills
    // the cache only, so the queries are const.
    const QTextLayout& layout(int row) const;
    qreal height(int row) const;
    int lineCount(int row) const { return layout(row).lineCount(); }
    // The on-screen line of a row that holds a column.
    int lineOf(int row, int column) const;
    // The height of one line of the font.
    qreal lineSpacing() const;

private:
    const TextBuffer& text_;
    QFont font_;
    qreal width_ = 100;
    CharacterTable table_ = CharacterTable::Windows1252;
    int preeditRow_ = -1;
    int preeditColumn_ = 0;
    QString preedit_;
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> layouts_;
};

} // namespace quelmaro
