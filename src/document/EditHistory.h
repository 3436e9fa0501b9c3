#pragma once
// The undo history of the user's edits in the editor: each step is one replacement of bytes, with
// the selection that was there before it. Typing and deleting character after character make one
// step.

#include <cstddef>
#include <string>
#include <vector>

namespace quelmaro {

class EditHistory {
public:
    enum class Kind { Other, Typing, Backspace, DeleteForward };

    struct Step {
        std::size_t at = 0;
        std::string removed;
        std::string inserted;
        std::size_t caretBefore = 0;
        std::size_t anchorBefore = 0;
        Kind kind = Kind::Other;
    };

    // Records a replacement at `at`, joining it to the step before when it goes on from it.
    void record(Step step);
    // The next record starts a step of its own (the caret moved, or the user undid).
    void seal() { sealed_ = true; }
    void clear();

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step to take back (replace `inserted` at `at` by `removed`), or null.
    const Step* undo();
    // The step to make again (replace `removed` at `at` by `inserted`), or null.
    const Step* redo();

private:
    bool joins(const Step& step) const;

    std::vector<Step> steps_;
    std::size_t done_ = 0; // steps_[0, done_) are done, the rest can be redone
    bool sealed_ = true;
};

} // namespace quelmaro
