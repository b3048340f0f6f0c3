#include "bench/process_figures.h"

#include <time.h>

#include <fstream>
#include <string>

namespace bench {

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

SchedStat ReadSchedStat(int pid) {
  SchedStat stat;
  std::ifstream("/proc/" + std::to_string(pid) + "/schedstat") >> stat.cpuNs >> stat.waitNs >> stat.runs;
  return stat;
}

long VoluntarySwitches(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return 0;
}

}  // namespace bench
