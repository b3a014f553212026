#include "engine/platform/QuitSignal.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t g_Requested = 0;
std::atomic<bool> g_Installed{false};
struct sigaction g_PreviousTerm {};
struct sigaction g_PreviousInt {};

// Handlers installed before ours (the app's own) still hear the signal.
void CallPrevious(const struct sigaction& previous, int signal) {
    if (previous.sa_flags & SA_SIGINFO) return;  // needs arguments we do not have; never ours to forward
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler)
        previous.sa_handler(signal);
}

extern "C" void OnQuitSignal(int signal) {
    g_Requested = 1;
    CallPrevious(signal == SIGTERM ? g_PreviousTerm : g_PreviousInt, signal);
}

}  // namespace

void QuitSignal::Install() {
    if (g_Installed.exchange(true)) return;
    struct sigaction action = {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &g_PreviousTerm);
    sigaction(SIGINT, &action, &g_PreviousInt);
}

bool QuitSignal::Requested() { return g_Requested != 0; }
void QuitSignal::Request() { g_Requested = 1; }
void QuitSignal::Reset() { g_Requested = 0; }

}  // namespace engine
