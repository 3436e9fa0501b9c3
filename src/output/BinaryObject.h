#pragma once
// The calculator's binary object, as a binary Kermit transfer carries it and as emulators load it
// (Emu48's Edit > Load Object, droid48's Load object): the 8-byte header "HPHP48-" and the ROM
// revision letter, then the object as 4-bit nibbles, two a byte, the low nibble first; an odd count
// leaves the last byte's high nibble 0. The calculator stores the object as it arrives: nothing is
// parsed or translated.
//
// A number of n nibbles is written least significant nibble first. Each object starts with its
// 5-nibble prolog, the address that gives its type:
// - a string: 02A2C, a 5-nibble length that counts itself, 2 nibbles a character;
// - a global name: 02E48, a 2-nibble character count, the characters;
// - a list (02A74) or a program (02D9D): its objects, then the end marker 0312B; inside them a ROM
//   object is its 5-nibble address alone, and a library command is 02E92, 3 nibbles of library and
//   3 of command number;
// - a directory: 02A96, 3 nibbles of attached library (7FF: none), 5 of distance from that field
//   to the last variable's name (0 when empty), then each variable: 5 nibbles of distance back to
//   the previous variable's name (0 for the first), the name (its 2-nibble count, the characters,
//   the count again) and the object. No end marker.
// The revision is R's, the HP 48GX's last; the 48G series' revisions L, M and P load the same
// objects.

#include "output/CalculatorObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelmaro {

inline constexpr std::string_view kBinaryHeader = "HPHP48-R";
// How every binary object's file starts, whatever its revision.
inline constexpr std::string_view kBinaryHeaderStart = "HPHP48-";

// Each kind of object's size in nibbles, from what decides it: the encoder writes the fields they
// count, `objectNibbles` adds them up, and the memory tally (CalculatorMemory.h) sizes with them
// the objects that the calculator's parser makes of an ASCII transfer. BYTES on an HP 48GX and an
// HP 48SX gives the figures quoted (Derek S. Nickel, "HP 48SX Internals", 1990,
// http://bjorn.rhoads.nu/hp48/internals.html, gives the layout).
inline constexpr std::uint64_t kAddressNibbles = 5; // a prolog, a ROM object, the end marker, a length, a distance
inline constexpr std::uint64_t kNameCountNibbles = 2;
inline constexpr std::uint64_t kCharacterNibbles = 2;
inline constexpr std::uint64_t kLibraryFieldNibbles = 3; // a library's number, a command's; a directory's library
inline constexpr std::uint64_t kRealBodyNibbles = 16;

// A string: its prolog, its length and 2 nibbles a character ("abc": 8 bytes).
constexpr std::uint64_t stringNibbles(std::size_t characters)
{
    return kAddressNibbles + kAddressNibbles + kCharacterNibbles * characters;
}
// A global name: its prolog, its count and 2 nibbles a character.
constexpr std::uint64_t globalNameNibbles(std::size_t characters)
{
    return kAddressNibbles + kNameCountNibbles + kCharacterNibbles * characters;
}
// A list or a program: its prolog, its objects, `items` nibbles in all, and the end marker ("{ }":
// 5 bytes, "{ A }": 9.5). A program the calculator compiles from « » text holds the ROM objects «
// and » too ("« »": 10 bytes, "« A »": 14.5).
constexpr std::uint64_t compositeNibbles(std::uint64_t items)
{
    return kAddressNibbles + items + kAddressNibbles;
}
// Inside a program or a list, a command or a structure word is its address ("« DUP »": 12.5
// bytes); a library's command, as CHOOSE, its prolog, its library's number and its own ("« CHOOSE
// »": 15.5).
inline constexpr std::uint64_t kRomObjectNibbles = kAddressNibbles;
inline constexpr std::uint64_t kLibraryCommandNibbles = kAddressNibbles + kLibraryFieldNibbles + kLibraryFieldNibbles;
// A real: its prolog and its body ("« 10 »": 20.5 bytes); the integers -9 to 9 that the calculator
// compiles from text are the ROM's own, ROM objects ("« 1 »": 12.5).
inline constexpr std::uint64_t kRealNibbles = kAddressNibbles + kRealBodyNibbles;
inline constexpr std::uint64_t kRomRealNibbles = kRomObjectNibbles;
// A 'quoted name': a symbolic object, the global name between a prolog and an end marker ("« 'A'
// »": 19.5 bytes).
constexpr std::uint64_t quotedNameNibbles(std::size_t characters)
{
    return compositeNibbles(globalNameNibbles(characters));
}
// A directory: its prolog, its attached library, the distance to its last variable's name, then
// its variables, `variables` nibbles in all.
constexpr std::uint64_t directoryNibbles(std::uint64_t variables)
{
    return kAddressNibbles + kLibraryFieldNibbles + kAddressNibbles + variables;
}
// A directory's variable, as each one in memory is: the distance back to the previous name, the
// name with its count before and after it, and the object (4.5 bytes and 2 nibbles a character of
// the name beside the object).
constexpr std::uint64_t variableNibbles(std::size_t nameLength, std::uint64_t object)
{
    return kAddressNibbles + kNameCountNibbles + kCharacterNibbles * nameLength + kNameCountNibbles + object;
}

// The object's exact size in nibbles, as the calculator holds it.
std::uint64_t objectNibbles(const CalculatorObject& object);

// The calculator addresses 2^20 nibbles (512 KB): no object is as large, and every 5-nibble
// length and distance inside a smaller one fits.
inline constexpr std::uint64_t kMaxObjectNibbles = (std::uint64_t{1} << 20) - 1;

// The file: the header, then the object, of at most kMaxObjectNibbles and names of at most 255
// characters.
std::string binaryFile(const CalculatorObject& object);

// The size in nibbles of the one object a binary file holds, read from its bytes (a file read back
// is not trusted): none when the file does not start with the header, or its object is not one of
// the types above, is cut short or has bytes after it.
std::optional<std::uint64_t> binaryFileNibbles(std::string_view file);

} // namespace quelmaro
