#pragma once
// The small pictures of the speed buttons and the program's icon, drawn in code. Every glyph has
// two images: the normal one and a grey one for the disabled button.

#include <QIcon>

namespace quelmaro {

enum class Glyph { Author, Back, Next, Exit, Insert, Analyse, Generate, Ok, Close };

QIcon glyphIcon(Glyph glyph);
// A calculator with a page of text, at any size.
QIcon programIcon();

} // namespace quelmaro
