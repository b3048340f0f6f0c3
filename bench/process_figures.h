#pragma once
// What the benchmarks read of a process they started, and the clock they
// time it by.

#include <cstdint>

namespace bench {

// The monotonic clock in nanoseconds.
std::int64_t NowNs();

// The scheduler's account of a process (/proc/PID/schedstat): CPU time,
// time spent waiting to run, and the number of times it ran.
struct SchedStat {
  std::int64_t cpuNs = 0;
  std::int64_t waitNs = 0;
  long runs = 0;
};
SchedStat ReadSchedStat(int pid);

// The times a process went to sleep of its own accord, each followed by a
// wake (/proc/PID/status).
long VoluntarySwitches(int pid);

}  // namespace bench
