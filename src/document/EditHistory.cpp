#include "document/EditHistory.h"

namespace quelmaro {

bool EditHistory::joins(const Step& step) const
{
    if (sealed_ || done_ == 0 || done_ != steps_.size())
        return false;
    const Step& last = steps_.back();
    if (last.kind != step.kind)
        return false;
    switch (step.kind) {
    case Kind::Typing:
        // A word and the spaces after it make a step; the next word starts another.
        return step.removed.empty() && step.at == last.at + last.inserted.size() &&
               !(step.inserted != " " && !last.inserted.empty() && last.inserted.back() == ' ');
    case Kind::Backspace:
        return step.inserted.empty() && step.at + step.removed.size() == last.at;
    case Kind::DeleteForward:
        return step.inserted.empty() && step.at == last.at;
    case Kind::Other:
        break;
    }
    return false;
}

void EditHistory::record(Step step)
{
    if (joins(step)) {
        Step& last = steps_.back();
        switch (step.kind) {
        case Kind::Typing: last.inserted += step.inserted; break;
        case Kind::Backspace:
            last.at = step.at;
            last.removed.insert(0, step.removed);
            break;
        default: last.removed += step.removed; break;
        }
    } else {
        steps_.resize(done_);
        steps_.push_back(std::move(step));
        ++done_;
    }
    sealed_ = steps_.back().kind == Kind::Other;
}

void EditHistory::clear()
{
    steps_.clear();
    done_ = 0;
    sealed_ = true;
}

const EditHistory::Step* EditHistory::undo()
{
    sealed_ = true;
    return done_ > 0 ? &steps_[--done_] : nullptr;
}

const EditHistory::Step* EditHistory::redo()
{
    sealed_ = true;
    return done_ < steps_.size() ? &steps_[done_++] : nullptr;
}

} // namespace quelmaro
