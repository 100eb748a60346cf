#include "Interrupt.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
std::atomic<int> Noted{0};

#ifdef _WIN32
constexpr int InterruptedStatus = static_cast<int>(0xC000013A); // STATUS_CONTROL_C_EXIT
// Set once the program has cleaned up: a closing console waits for it.
std::atomic<bool> CleanedUp{false};

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    Noted = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // Closing, logging off or shutting down: Windows ends the process once this returns, so the
    // cleanup is given a few seconds first.
    for (int waited = 0; waited < 4000 && !CleanedUp; waited += 20)
        Sleep(20);
    return TRUE;
}
#else
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction Saved[std::size(Signals)];

void OnSignal(int signal)
{
    Noted = signal;
    // A second signal ends the program at once; the next batch clears what it leaves.
    std::signal(signal, SIG_DFL);
}
#endif
} // namespace

TInterruptGuard::TInterruptGuard()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a reader that does not read gives up, so the signal is seen.
    action.sa_flags = 0;
    for (size_t k = 0; k < std::size(Signals); ++k) {
        sigaction(Signals[k], nullptr, &Saved[k]);
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        if (Saved[k].sa_handler != SIG_IGN)
            sigaction(Signals[k], &action, nullptr);
    }
#endif
}

TInterruptGuard::~TInterruptGuard()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
#else
    for (size_t k = 0; k < std::size(Signals); ++k)
        sigaction(Signals[k], &Saved[k], nullptr);
#endif
}

int InterruptSignal()
{
    return Noted;
}

void StopIfInterrupted()
{
    if (Noted != 0)
        throw EInterrupted{};
}

void EndAsInterrupted()
{
#ifdef _WIN32
    CleanedUp = true;
    std::_Exit(InterruptedStatus);
#else
    const int signal = Noted;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
#endif
}
