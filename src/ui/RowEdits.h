#pragma once
// Turning the editor's document into a new text by editing only the rows that differ, in one
// edit: much faster than replacing the whole text when most rows stay, as after the analysis.

#include <QString>

class QTextDocument;

namespace quelmaro {

// Edits `document` towards `text` (rows separated by "\n") by deleting, inserting and replacing
// rows. Returns false, having changed nothing, when too many rows differ for that to pay. The
// caller checks the result and replaces the whole text when it is not `text`.
bool editRowsInto(QTextDocument& document, const QString& text);

} // namespace quelmaro
