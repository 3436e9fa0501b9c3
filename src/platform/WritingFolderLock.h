#pragma once
// The lock of the folder a run writes its folders in: the destination's parent, where the staging
// folders and the earlier set's leftovers lie. It is the system's own lock on that folder (flock on
// the folder itself), so it makes no file there, holds whichever root or link led to the folder, and
// goes with the process, however the process ends.

#include "output/GenerationHost.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace quelmaro {

// Takes the folder's lock, waiting at most `wait` for the run that holds it; `waiting` is called as
// lockOutputRoot calls it. Throws an Error that says what is wrong when the folder cannot be opened,
// or that it is in use when the wait ends first. On a file system that locks no folders, the lock
// holds nothing, and the root's lock alone keeps runs apart.
std::unique_ptr<OutputLock> lockWritingFolder(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                              const std::function<void(bool first)>& waiting = {});

} // namespace quelmaro
