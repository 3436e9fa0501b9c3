#pragma once
// The pieces every step's page is laid out from.

#include <initializer_list>
#include <string_view>
#include <utility>

class QFrame;
class QGroupBox;
class QLabel;
class QString;
class QWidget;

namespace quelmaro {

// A label at (x, y), as wide as its text.
QLabel* pageLabel(const QString& text, QWidget* parent, int x, int y);
// A panel that covers other controls while a step works: it paints its own background, and its
// frame, drawn by the style, shows on every side against the page.
QFrame* coveringPanel(QWidget* parent);
// Gives a panel of its own kind that look.
void makeCovering(QFrame& panel);
// The group box that fills a page.
QGroupBox* pageBox(const QString& caption, QWidget* page);
// Each control's hint (UTF-8), shown as a tooltip for the program's hint time.
void giveHints(std::initializer_list<std::pair<QWidget*, const char*>> hints);
void giveHint(QWidget* widget, std::string_view hint);

} // namespace quelmaro
