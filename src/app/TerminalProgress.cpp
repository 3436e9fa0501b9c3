#include "app/TerminalProgress.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define QUELMARO_ISATTY _isatty
#define QUELMARO_FILENO _fileno
#else
#include <unistd.h>
#define QUELMARO_ISATTY isatty
#define QUELMARO_FILENO fileno
#endif

namespace quelmaro {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kQuietStart = std::chrono::milliseconds(300);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kWidth = 30;
} // namespace

TerminalProgress::TerminalProgress() : terminal_(QUELMARO_ISATTY(QUELMARO_FILENO(stderr)) != 0) {}

void TerminalProgress::start(int maximum)
{
    maximum_ = maximum;
    position_ = 0;
    start_ = lastDraw_ = Clock::now();
}

void TerminalProgress::setPosition(int position)
{
    position_ = position;
    // Look at the clock only now and then: this runs once per line written.
    if (!terminal_ || (++calls_ & 1023u) != 0)
        return;
    const auto now = Clock::now();
    if (now - start_ < kQuietStart || now - lastDraw_ < kRedraw)
        return;
    lastDraw_ = now;
    draw();
}

void TerminalProgress::draw()
{
    const int percent = maximum_ > 0 ? static_cast<int>(100LL * position_ / maximum_) : 100;
    const int filled = kWidth * percent / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%% %s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), ' ').c_str(), percent,
                 label_.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void TerminalProgress::finish()
{
    if (drawn_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    drawn_ = false;
}

} // namespace quelmaro
