#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal closed) during a run: the handler only notes the signal.
// The run's loops ask throwIfInterrupted(), the stack unwinds (destructors remove the temporaries),
// and the program then ends as the signal would have ended it, so that its status shows the signal.
// Once the new files are in place (passPointOfNoReturn), a signal changes nothing: the run ends as
// a run that was not stopped, so that its status tells what is on disk.
//
// SIGXFSZ (a file size limit) is ignored: the write that goes past the limit fails with EFBIG, which
// the run reports as the error it is, after clearing what it wrote.
//
// The handlers are installed without SA_RESTART: a read that waits on a pipe or a terminal fails
// at once, and the run's failure gives way to the signal.

#include <csignal>
#include <exception>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace quelmaro {

class Interrupted : public std::exception {
public:
    const char* what() const noexcept override { return "interrompido"; }
};

// The signal received, or 0.
inline volatile std::sig_atomic_t receivedSignal = 0;
// The run has put its result in place: what is left to do is done whatever comes.
inline volatile std::sig_atomic_t pastPointOfNoReturn = 0;

// The signals that stop a run.
inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The input being read, and /dev/null open for reading. A signal that comes between two reads
// interrupts none of them, so the handler also puts /dev/null in the input's place: the next read
// then ends at once.
inline volatile std::sig_atomic_t interruptedInput = -1;
inline int nullInput = -1;

inline void noteSignal(int signal)
{
    receivedSignal = signal;
    if (interruptedInput >= 0 && nullInput >= 0)
        dup2(nullInput, interruptedInput);
}

// The run reads from `fd` (standard input, or a pipe named on the command line).
inline void stopReadingOnInterrupt(int fd)
{
    if (nullInput < 0)
        nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    interruptedInput = fd;
}

// A signal that the caller of the program ignores (as for a job started in the background) stays
// ignored.
inline void installInterruptHandlers()
{
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : kStopSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal, &action, nullptr);
    }
}

// Whether a signal stops the run now.
inline bool interrupted()
{
    return receivedSignal != 0 && pastPointOfNoReturn == 0;
}

inline void throwIfInterrupted()
{
    if (interrupted())
        throw Interrupted();
}

// The result is in place: from here the run finishes, prints what it prints and ends as it would
// have ended without a signal.
inline void passPointOfNoReturn()
{
    pastPointOfNoReturn = 1;
}

// After the clean-up: the signal received, with its default action.
inline void endIfInterrupted()
{
    const int signal = receivedSignal;
    if (signal == 0 || pastPointOfNoReturn != 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace quelmaro
