#include "ui/window/WindowState.h"

namespace quelmaro {

EnabledButtons enabledButtons(const WindowState& state)
{
    const bool busy = state.generation == GenerationPhase::Busy;
    const bool ready = state.generation == GenerationPhase::Ready;
    return {state.next, state.back && ready, state.analyse, state.insert, ready, !busy, !busy, !busy};
}

} // namespace quelmaro
