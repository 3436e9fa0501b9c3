#pragma once
// A progress bar on standard error, drawn only when standard error is a terminal and the work lasts
// long enough to be worth watching; it redraws at a bounded rate so that it costs the work nothing.

#include <chrono>
#include <string>

namespace quelmaro {

class TerminalProgress {
public:
    TerminalProgress();
    void start(int maximum);
    void setLabel(const std::string& label) { label_ = label; }
    void setPosition(int position);
    void finish();

private:
    void draw();

    bool terminal_;
    bool drawn_ = false;
    int maximum_ = 0;
    int position_ = 0;
    unsigned calls_ = 0;
    std::string label_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

} // namespace quelmaro
