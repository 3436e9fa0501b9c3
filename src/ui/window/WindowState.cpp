#include "ui/window/WindowState.h"

namespace quelmaro {

EnabledButtons enabledButtons(const WindowState& state)
{
    const bool writing = state.generation == GenerationPhase::Busy;
    const bool busy = writing || state.generation == GenerationPhase::Finished;
    const bool ready = state.generation == GenerationPhase::Ready;
    return {state.next, state.back && ready, state.analyse, state.insert, ready, !busy, !busy, !busy, !writing};
}

} // namespace quelmaro
