#pragma once
// How the two start-up programs report "both panes have completed their first
// navigation": the instant on CLOCK_MONOTONIC for launch_probe, which knows when it
// started the process, and a coarse figure (kernel clock ticks) for a run by hand.
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zlv_bench {

inline double SecondsSinceProcessStart() {
  std::ifstream f("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Field 22, the start time in ticks since boot; fields 3.. follow the command name.
  const char* p = stat.c_str() + close + 2;
  for (int field = 3; field < 22 && *p; ++p)
    if (*p == ' ') ++field;
  timespec boot;
  clock_gettime(CLOCK_BOOTTIME, &boot);
  return boot.tv_sec + boot.tv_nsec / 1e9 - double(atoll(p)) / double(sysconf(_SC_CLK_TCK));
}

inline void ReportReady() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  printf("ready %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  printf("startup_ms %.0f\n", SecondsSinceProcessStart() * 1000.0);
  fflush(stdout);
}

}  // namespace zlv_bench
