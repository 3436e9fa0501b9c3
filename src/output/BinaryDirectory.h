#pragma once
// "Diretório binário (emuladores: Load Object)": the directory file as the one binary object the
// calculator stores it as (BinaryObject.h), which emulators load and which a binary transfer stores
// as it arrives, so that nothing the ASCII reading would do to the text can happen. The directory
// holds what the ASCII directory file gives the calculator (DirectoryFile.h): the viewer and each
// section's string under its entry (`binaryString`, SectionFile.h, where every form of a section's
// string is built); stored in the order in which the calculator stores the ASCII
// file's (the sections from the last to the first, then the viewer), so that the VAR menu shows
// the viewer first and the sections in text order.

#include "document/TextLines.h"
#include "output/CalculatorObject.h"
#include "output/FileSink.h"
#include "output/GenerationOptions.h"
#include "output/MenuSort.h"

#include <string>
#include <vector>

namespace quelmaro {

// The directory. `entries` are the binary entries in text order (`binaryEntries`), `menu` the
// viewer's final order of them.
CalculatorObject setDirectory(const TextLines& text, const GenerationOptions& options,
                              const std::vector<std::string>& entries, const MenuOrder& menu);

// What an emulator's user does with the directory file `name` (the programs say it once the set is
// written): "Para um emulador: abra o arquivo NOTAS com Edit ▸ Load Object… (Emu48) ou Load object
// (droid48) e guarde-o com 'NOTAS' STO."
std::string binaryDirectoryUse(const std::string& name);

// Writes it as the directory file `name` into the set; throws Error for a directory larger than an
// object can be (kMaxObjectNibbles).
void writeBinaryDirectory(FileSink& set, const std::string& name, const TextLines& text,
                          const GenerationOptions& options, const std::vector<std::string>& entries,
                          const MenuOrder& menu);

} // namespace quelmaro
