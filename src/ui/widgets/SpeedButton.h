#pragma once
// A flat button with a two-image glyph that never takes the keyboard focus and answers its mnemonic.

#include "ui/widgets/Glyphs.h"

#include <QToolButton>

namespace quelmaro {

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(const QString& caption, Glyph glyph, QWidget* parent);
    // Puts the picture to the right of the caption.
    void setGlyphOnRight() { glyphOnRight_ = true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool glyphOnRight_ = false;
};

} // namespace quelmaro
