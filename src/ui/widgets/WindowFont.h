#pragma once
// The windows' fonts: the nearest sans-serif to the classic 8-point dialog font, and its bold
// 10-point form for the labels that ask the user to wait.

#include <QFont>

namespace quelmaro {

// How long a tooltip stays up, in milliseconds.
inline constexpr int kHintDuration = 7000;

QFont windowFont();
QFont waitFont();

} // namespace quelmaro
