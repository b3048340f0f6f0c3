#pragma once
// The session clock: the caller's minutes, counted in BIOS ticks while the
// door polls for keys. There is no timer of its own; SessionTick runs at the
// start of every key poll, so a gap between polls is counted in full at the
// next one.
//
// It changes exitInfo.timeLimit (minutes left in this call) and
// exitInfo.elapsed (minutes used today), which the exit handler hands back to
// the BBS.

#include <cstdint>

namespace portix {

inline constexpr std::uint16_t kTicksPerMinute = 1092;

// Gathers the ticks since its previous call into idleTicks and, unless
// clockFrozen, minuteTicks (16-bit, wrapping). The first call only takes the
// starting point (tickCountSeen); an interval in which the tick count went
// back (midnight) counts nothing, and the next interval counts from there.
void UpdateTicks();

// The caller has gone: logged, and the door ends (exit code 0).
[[noreturn]] void EndOnCarrierLoss();

// One poll step: a pending termination signal ends the program
// (platform::CheckSignals), so that keys that keep coming cannot hold off
// the end; UpdateTicks; for a remote caller, the carrier watch ("Carrier
// lost." in the door log and exit code 0 when it is gone); for every full
// minute of ticks one minute off timeLimit and onto elapsed, onTimeWarning
// with the minutes left and a forced redraw of the status page, and exit code
// 0 when no time is left after that (timeLimit 0, or above 60000 after going
// below zero; time given back during the warning counts);
// then the refresh of the status line's time fields. Does not return when it
// ends the program. It reads no keys. A call made while the minute step's
// warning is being written (the output polls the keys) only gathers ticks and
// watches the carrier, so warnings of several minutes come out whole, in turn.
void SessionTick();

// Gives the caller minutes (positive) or takes them (negative), one at a
// time: timeLimit and elapsed move by one in opposite directions, then a
// SessionTick. Never ends the program by itself, even at 0 minutes left.
void AdjustTime(std::int16_t minutes);

}  // namespace portix
