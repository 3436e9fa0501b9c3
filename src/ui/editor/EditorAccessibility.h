#pragma once
// What screen readers and other assistive tools see of the editor: an editable multi-line text,
// its caret and selection, read in characters with one "\n" between rows.

#include <cstddef>
#include <string_view>

class QAccessibleInterface;
class QObject;
class QString;

namespace quelmaro {

class PlainTextEditor;

// The factory for QAccessible::installFactory: the interface of a PlainTextEditor, null for others.
QAccessibleInterface* editorAccessibility(const QString& className, QObject* object);

// What the editor tells assistive tools, when one is listening: the bytes at `at` of its text were
// `removed` and are now `inserted`; the caret or the selection has moved.
void announceEdit(PlainTextEditor* editor, std::size_t at, std::string_view removed, std::string_view inserted);
void announceCaret(PlainTextEditor* editor);

} // namespace quelmaro
