#pragma once
// The window's state, and from it, which of its buttons act: the one place that decides.

namespace quelmaro {

// A run writes at most one set of files: once it starts, the window is busy until the user closes
// its success message, and generation stays off afterwards. A run that fails, or that keeps the
// earlier set in its destination, gives the window back. Only while the run writes (Busy) is the
// window's close box ignored; once it has written (Finished) the message is up until closed.
enum class GenerationPhase { Ready, Busy, Finished, Done };

struct WindowState {
    bool next = true;     // Next, as navigation and the pages' contents leave it
    bool back = false;    // Back, as navigation leaves it
    bool analyse = false; // the editor has lines
    bool insert = false;  // the label field holds a label to insert
    GenerationPhase generation = GenerationPhase::Ready;
};

struct EnabledButtons {
    bool next;
    bool back;
    bool analyse;
    bool insert;
    bool generate;
    bool exit;
    bool author;
    bool preview;
    bool closeBox; // the window manager's close box and Alt+F4
};

EnabledButtons enabledButtons(const WindowState& state);

} // namespace quelmaro
