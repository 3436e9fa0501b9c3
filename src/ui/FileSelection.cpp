// Filled in by the file-selection work.
