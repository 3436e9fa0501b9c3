#include "ui/window/MessagePanel.h"

#include "ui/window/PageParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <vector>

namespace quelmaro {

MessagePanel::MessagePanel(QWidget* parent) : QFrame(parent)
{
    makeCovering(*this);
    // It takes the focus only with its closing button: a click on it while a run writes leaves the focus.
    setFocusPolicy(Qt::NoFocus);
    row_ = new QWidget(this);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(8);
    rowLayout_->addStretch();
    rowLayout_->addStretch();
}

void MessagePanel::setButtonRow(const QRect& geometry)
{
    row_->setGeometry(geometry);
}

void MessagePanel::addButton(QAbstractButton* button)
{
    button->setParent(row_);
    rowLayout_->insertWidget(rowLayout_->count() - 1, button);
    // Enter presses a push button that has the focus, as in a message box.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(true);
    if (!closing_) {
        closing_ = button;
        closing_->installEventFilter(this);
    }
}

bool MessagePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == closing_ && event->type() == QEvent::Show && isVisible()) {
        raise();
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
    // The focus frame follows the closing button when another button of the row shows or goes.
    if (watched == closing_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QFrame::eventFilter(watched, event);
}

bool MessagePanel::holdsKeyboard() const
{
    return isVisible() && closing_ && closing_->isVisible();
}

void MessagePanel::focusNextStop(bool next)
{
    std::vector<QWidget*> stops{this};
    for (QAbstractButton* button : row_->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
            stops.push_back(button);
    const auto at = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const std::ptrdiff_t from = at == stops.end() ? (next ? -1 : 0) : at - stops.begin();
    stops[static_cast<std::size_t>(((from + (next ? 1 : -1)) % count + count) % count)]->setFocus(
        next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void MessagePanel::keyPressEvent(QKeyEvent* event)
{
    // Keys a focused button did not take come here; the panel's own focus presses the closing one.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    const int key = event->key();
    const bool closes = key == Qt::Key_Escape ||
                        (hasFocus() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space));
    if (holdsKeyboard() && plain && closes && closing_ && closing_->isEnabled()) {
        closing_->click();
        return;
    }
    QFrame::keyPressEvent(event);
}

void MessagePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!hasFocus() || !closing_ || !closing_->isVisible())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    // Shown from the start, not only after a Tab: the panel holds the keyboard.
    frame.state |= QStyle::State_KeyboardFocusChange;
    frame.rect = QRect(closing_->mapTo(this, QPoint(0, 0)), closing_->size()).adjusted(-2, -2, 2, 2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void MessagePanel::focusInEvent(QFocusEvent* event)
{
    update();
    QFrame::focusInEvent(event);
}

void MessagePanel::focusOutEvent(QFocusEvent* event)
{
    update();
    QFrame::focusOutEvent(event);
}

void MessagePanel::hideEvent(QHideEvent* event)
{
    setFocusPolicy(Qt::NoFocus);
    QFrame::hideEvent(event);
}

bool MessagePanel::focusNextPrevChild(bool next)
{
    if (!holdsKeyboard())
        return QFrame::focusNextPrevChild(next);
    focusNextStop(next);
    return true;
}

} // namespace quelmaro
