#pragma once
// The one place where errors become the error report: a handler runs inside runHandler, and an error
// that reaches its end is shown in a message box (caption "Quelmaro", a stop icon, one "OK" button)
// with its message, a "." added by the usual rule. Nothing is rolled back: the program goes on in the
// state the handler reached. No error crosses the event loop.

#include <QString>

#include <functional>

class QWidget;

namespace quelmaro {

void runHandler(QWidget* parent, const std::function<void()>& handler);
void showErrorReport(QWidget* parent, const QString& message);

} // namespace quelmaro
