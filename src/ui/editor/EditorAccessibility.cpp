/*
 * Makes the editor readable by screen readers through Qt's accessibility interfaces.
 * EditorAccessible answers their questions from the editor's current state and passes on their
 * caret and selection requests, while the announce functions send events when text or caret
 * change. Assistive tools count a row break as one character and the buffer counts it as two
 * bytes, so offsets and positions are converted by offsetOf and positionOf wherever they cross
 * over.
 */
#include "ui/editor/EditorAccessibility.h"

#include "ui/editor/PlainTextEditor.h"

#include <QAccessibleWidget>

namespace quelmaro {

namespace {

// Offsets count characters with one for each row break; positions count bytes (CR LF is two).
int offsetOf(const TextBuffer& text, std::size_t position)
{
    // Each row in front adds one extra byte: in "ab\r\ncd" position 5 lies in row 1 and becomes
    // offset 4.
    return static_cast<int>(position) - text.rowOf(position);
}

// The inverse of offsetOf, by binary search over the row starts. In "ab\r\ncd" row 1 starts at
// byte 4, which is offset 3, so offset 3 gives position 4. Negative offsets give 0.
std::size_t positionOf(const TextBuffer& text, int offset)
{
    if (offset <= 0)
        return 0;
    // The last row whose start, in characters, is not past the offset.
    int low = 0;
    int high = text.rowCount() - 1;
    const auto rowOffset = [&](int row) { return static_cast<long long>(text.rowStart(row)) - row; };
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (rowOffset(mid) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    const std::size_t position = text.rowStart(low) + static_cast<std::size_t>(offset - rowOffset(low));
    // An offset past the end of the text stops at the end of the last row.
    return std::min(position, text.rowEnd(low));
}

class EditorAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit EditorAccessible(PlainTextEditor* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText), editor_(editor)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // QAccessibleWidget does not offer the text interface, so it has to be answered here. The
        // cast matters because the result is a void pointer: the second base class lies at a
        // different address from the object itself.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return editor_->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // Selection.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The editor has at most one selection, index 0; other indexes report an empty range.
        if (index == 0 && editor_->hasSelection()) {
            *start = offsetOf(buffer(), editor_->selectionStart());
            *end = offsetOf(buffer(), editor_->selectionEnd());
        }
    }
    int selectionCount() const override { return editor_->hasSelection() ? 1 : 0; }
    // With a single selection available, adding one replaces the current one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            editor_->setCaretPosition(editor_->caretPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            editor_->setSelection(positionOf(buffer(), start), positionOf(buffer(), end));
    }

    // Caret.
    int cursorPosition() const override { return offsetOf(buffer(), editor_->caretPosition()); }
    void setCursorPosition(int offset) override { editor_->setCaretPosition(positionOf(buffer(), offset)); }

    // Text.
    QString text(int start, int end) const override
    {
        const std::size_t from = positionOf(buffer(), start);
        const std::size_t to = positionOf(buffer(), end);
        // An empty or reversed range gives an empty string, and it also keeps the unsigned
        // subtraction below from wrapping.
        if (to <= from)
            return {};
        return editor_->characters(std::string_view(buffer().bytes()).substr(from, to - from));
    }
    // The offset of the end of the buffer is its size in bytes less one for each row break.
    int characterCount() const override { return offsetOf(buffer(), buffer().size()); }

    // Geometry, in screen coordinates.
    QRect characterRect(int offset) const override
    {
        const QRect inViewport = editor_->cursorRect(positionOf(buffer(), offset));
        if (inViewport.isNull())
            return {};
        // The editor works in viewport coordinates and accessibility in screen coordinates;
        // offsetAtPoint maps the other way.
        return QRect(editor_->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return offsetOf(buffer(), editor_->positionAt(editor_->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { editor_->setCaretPosition(positionOf(buffer(), start)); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    const TextBuffer& buffer() const { return editor_->text(); }

    PlainTextEditor* editor_;
};

} // namespace

// Returning null for other objects lets Qt ask its remaining interface factories.
QAccessibleInterface* editorAccessibility(const QString&, QObject* object)
{
    if (auto* editor = qobject_cast<PlainTextEditor*>(object))
        return new EditorAccessible(editor);
    return nullptr;
}

// Sends one event for an edit at byte `at`: an update when text was both removed and inserted,
// otherwise a removal or an insertion, and nothing when both are empty.
void announceEdit(PlainTextEditor* editor, std::size_t at, std::string_view removed, std::string_view inserted)
{
    // Without an active assistive tool, the conversions are skipped on every edit.
    if (!QAccessible::isActive())
        return;
    const int offset = offsetOf(editor->text(), at);
    if (!removed.empty() && !inserted.empty()) {
        QAccessibleTextUpdateEvent event(editor, offset, editor->characters(removed), editor->characters(inserted));
        QAccessible::updateAccessibility(&event);
    } else if (!removed.empty()) {
        QAccessibleTextRemoveEvent event(editor, offset, editor->characters(removed));
        QAccessible::updateAccessibility(&event);
    } else if (!inserted.empty()) {
        QAccessibleTextInsertEvent event(editor, offset, editor->characters(inserted));
        QAccessible::updateAccessibility(&event);
    }
}

void announceCaret(PlainTextEditor* editor)
{
    if (!QAccessible::isActive())
        return;
    const TextBuffer& text = editor->text();
    if (editor->hasSelection()) {
        QAccessibleTextSelectionEvent event(editor, offsetOf(text, editor->selectionStart()),
                                            offsetOf(text, editor->selectionEnd()));
        // The caret can be at either end of the selection, and the event would otherwise report
        // the selection's end as the caret.
        event.setCursorPosition(offsetOf(text, editor->caretPosition()));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(editor, offsetOf(text, editor->caretPosition()));
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace quelmaro
