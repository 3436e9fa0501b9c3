#pragma once
// The memory the model's objects take on an HP 48, in nibbles (half bytes), from the calculator's
// object formats as its references give them: every object starts with a 5-nibble prolog; a string
// then has a 5-nibble length and 2 nibbles a character, a name a 2-nibble length and 2 a
// character, a real 16 nibbles; the integers -9 to 9 are held as 5-nibble pointers into the ROM; a
// command or a word of a structure is its 5-nibble address; a program or a list ends with a
// 5-nibble marker; a directory has 3 nibbles of libraries and 5 of offset before its variables. A
// variable adds 4.5 bytes and its name's characters to its object (HP48 FAQ, 4.1).

#include "support/calculator/CalculatorObject.h"

#include <string_view>

namespace quelmaro::test::calc {

long long objectSize(const Object& object);

// The object stored under the name.
long long variableSize(std::string_view name, const Object& object);

} // namespace quelmaro::test::calc
