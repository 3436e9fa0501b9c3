#pragma once
// "Gerar também um diretório (um só arquivo)": the whole text as one calculator directory in one
// transfer file, so that one transfer takes it all. The file holds, after the header, the
// directory in the calculator's ASCII form:
//
//   DIR
//     VerTxt <the viewer, as the installer stores it>
//     <entry 1> <section 1, as its HPnnnn file holds it after the header (`writeSectionBody`)>
//     ...
//   END
//
// The entries are the installer's (`EntryWriter`), so the directory and the installer agree; the
// viewer comes first, and so first in the directory's menu. The transfer makes one variable, named
// as the file; entering it gives the directory.

#include "document/TextLines.h"
#include "output/SectionFile.h"
#include "output/FileSink.h"
#include "output/MenuSort.h"
#include "output/TransferHeader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quelmaro {

// The file's name: a calculator name made from the destination folder's name with the rules of the
// mend's names (`readableGlobalName`; "Texto" when nothing is left), so that the variable the
// transfer makes can be typed and entered. Never a name of the set's other files (instala,
// Original, HP and digits, in any letter case, for systems that do not tell case apart), of the
// installer's, or a built-in one: those get "~1".
std::string directoryFileName(const std::filesystem::path& destination);
// Whether a file under that name is a set's directory file: a regular file (a link is not read)
// that starts as a transfer file or as a binary object (BinaryDirectory.h). A file of the user's of
// that name is not.
bool isDirectoryFile(const std::filesystem::path& file);

// Writes the directory file `name` into the set. `entries` are the label entries in text order,
// `menu` the viewer's, in its final order.
void writeDirectory(FileSink& set, const std::string& name, const TextLines& text,
                    const GenerationOptions& options,
                    const EntryList& entries, const MenuOrder& menu);

} // namespace quelmaro
