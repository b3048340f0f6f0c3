#pragma once
// Idle waiting without spinning: poll() on the descriptors that can bring work
// (the caller's line, the local keyboard) and on the signal wake descriptor.

#include <cstdint>
#include <span>

namespace platform {

// Waits until one of fds (entries < 0 are skipped) is readable, or timeoutMs has
// passed (negative: no limit). A pending termination signal halts (CheckSignals).
// Returns the index in fds of the first readable descriptor, or -1 on timeout.
int WaitReadable(std::span<const int> fds, int timeoutMs);

// A plain delay: nothing but termination signals is serviced meanwhile.
void DelayMs(int ms);

// Called before every wait of WaitReadable and DelayMs with a timeout other
// than 0 (a look, not a wait), so before every wait built on them: the
// program's gathered output goes out before it sleeps. Not called again while
// it runs; it must not wait itself. Not set (the default): nothing.
void SetBeforeWait(void (*beforeWait)());

// The system's monotonic clock in milliseconds, which the platform's own waits
// go by, not CurrentClock(): a test's fake clock does not move while the
// process sleeps, and a real wait must still end.
std::int64_t SystemMonotonicMs();
// The same clock in microseconds.
std::int64_t SystemMonotonicUs();

}  // namespace platform
