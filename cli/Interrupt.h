#pragma once

// Ctrl+C, SIGTERM or SIGHUP (on Windows, Ctrl+C, Ctrl+Break or the console closing) while files are
// staged: the signal is only noted, so that the work in hand can stop at a safe point and remove
// what it staged; the program then ends as the signal would have ended it. Without a guard the
// signals end the program at once, as ever.
class TInterruptGuard
{
public:
    TInterruptGuard();
    ~TInterruptGuard();
    TInterruptGuard(const TInterruptGuard&) = delete;
    TInterruptGuard& operator=(const TInterruptGuard&) = delete;
};

// Thrown at a safe point once a signal has come.
struct EInterrupted
{
};

// The signal noted, 0 when none came.
int InterruptSignal();
// Throws EInterrupted when a signal has come.
void StopIfInterrupted();
// Ends the program as the signal noted ends one: by the signal itself, so that a shell sees it; on
// Windows with the status of a console interrupted.
[[noreturn]] void EndAsInterrupted();
