// The thread's CPU time of a call, user and system alike (page faults count):
// on a machine shared with other work steadier than the wall clock.
#pragma once

#include <sys/resource.h>
#include <time.h>

namespace bench {

template <typename Work>
double ThreadSeconds(Work work) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  work();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) + 1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
}

// The process's minor page faults so far.
inline long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace bench
