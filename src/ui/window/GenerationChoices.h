#pragma once
// What the user chose on step 4, as one plain value: what a generation run and the preview read.

#include "output/TransferHeader.h"

#include <QString>

#include <string>

namespace quelmaro {

struct GenerationChoices {
    TransferOptions transfer;
    bool indexing = false;
    bool sorting = true;
    bool safe = false;
    bool breakLines = false;
    bool directory = false;
    std::string folderName; // file-system bytes, as typed
};

// What a run wrote: the choices as it read them, and the destination folder, as shown.
struct WrittenSet {
    GenerationChoices choices;
    QString folder;
};

} // namespace quelmaro
