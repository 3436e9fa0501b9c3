#pragma once
// How the command line's heap treats large buffers.

namespace quelmaro {

// Buffers from 128 KiB up (a 50,000-section installer and the lists behind it, the batches of
// files, the check's tables) are mapped on their own and given back once freed. glibc otherwise
// raises that bound to the largest buffer freed so far, and the heap then keeps the memory of
// the freed ones: at the run's peak, beside the text, several MiB.
void giveBackLargeBuffers();

} // namespace quelmaro
