#include "ui/editor/RowLayouts.h"

#include <QFontMetricsF>
#include <QTextOption>

namespace quelmaro {

namespace {

// More rows than a view shows many times over; past it the cache starts again.
constexpr std::size_t kCachedRows = 512;

} // namespace

void RowLayouts::setFont(const QFont& font)
{
    font_ = font;
    clear();
}

void RowLayouts::setWidth(qreal width)
{
    if (width == width_)
        return;
    width_ = width;
    clear();
}

void RowLayouts::setTable(CharacterTable table)
{
    table_ = table;
    clear();
}

void RowLayouts::setPreedit(int row, int column, const QString& text)
{
    if (preedit_.isEmpty() && text.isEmpty())
        return;
    layouts_.erase(preeditRow_);
    layouts_.erase(row);
    preeditRow_ = text.isEmpty() ? -1 : row;
    preeditColumn_ = column;
    preedit_ = text;
}

qreal RowLayouts::lineSpacing() const
{
    return QFontMetricsF(font_).lineSpacing();
}

const QTextLayout& RowLayouts::layout(int row) const
{
    auto found = layouts_.find(row);
    if (found != layouts_.end())
        return *found->second;
    if (layouts_.size() >= kCachedRows)
        layouts_.clear();

    auto layout = std::make_unique<QTextLayout>(fromBytes(text_.row(row), table_), font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(80);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (row == preeditRow_)
        layout->setPreeditArea(preeditColumn_, preedit_);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width_);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return *layouts_.emplace(row, std::move(layout)).first->second;
}

qreal RowLayouts::height(int row) const
{
    const QTextLayout& rowLayout = layout(row);
    const QTextLine last = rowLayout.lineAt(rowLayout.lineCount() - 1);
    return last.y() + last.height();
}

int RowLayouts::lineOf(int row, int column) const
{
    const QTextLayout& rowLayout = layout(row);
    const QTextLine line = rowLayout.lineForTextPosition(column);
    return line.isValid() ? line.lineNumber() : rowLayout.lineCount() - 1;
}

} // namespace quelmaro
