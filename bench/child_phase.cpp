/*
 * Runs a piece of work in a forked child and brings back its report and its memory peak. The child
 * sends one fixed-size Report through a pipe and exits; the parent reads it to the end and only
 * then reaps the child, whose resource usage supplies the peak.
 */
#include "bench/child_phase.h"

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace bench {
namespace {

// What the child sends back through the pipe, in one write.
struct Report {
  int ok = 0;
  double seconds = 0;
  long startRssKib = 0;
  // A fixed array, not a string, so that the struct can cross the pipe as raw bytes. Longer
  // messages are cut to 511 bytes.
  char message[512] = {};
};

long CurrentRssKib() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) {
    return 0;
  }
  long sizePages = 0;
  long residentPages = 0;
  const int read = std::fscanf(statm, "%ld %ld", &sizePages, &residentPages);
  std::fclose(statm);
  // Pages become KiB: 2,560 pages of 4 KiB give 10,240.
  return read == 2 ? residentPages * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Leaves through _exit, so the exit handlers and stream buffers inherited from the parent are not
// run or flushed a second time.
[[noreturn]] void RunChild(const std::function<PhaseOutcome()>& work, int output) {
  Report report;
  report.startRssKib = CurrentRssKib();
  PhaseOutcome outcome;
  try {
    outcome = work();
  } catch (const std::exception& error) {
    outcome = {false, 0, error.what()};
  }
  report.ok = outcome.ok ? 1 : 0;
  report.seconds = outcome.seconds;
  std::snprintf(report.message, sizeof report.message, "%s", outcome.message.c_str());
  const bool sent = ::write(output, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  ::_exit(sent ? 0 : 1);
}

}  // namespace

PhaseResult RunInChild(const std::function<PhaseOutcome()>& work) {
  PhaseResult result;
  int channel[2];
  if (::pipe(channel) != 0) {
    result.outcome.message = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    result.outcome.message = std::string("fork: ") + std::strerror(errno);
    ::close(channel[0]);
    ::close(channel[1]);
    return result;
  }
  if (child == 0) {
    ::close(channel[0]);
    RunChild(work, channel[1]);
  }
  ::close(channel[1]);

  Report report;
  std::size_t received = 0;
  auto* bytes = reinterpret_cast<char*>(&report);
  // Reads may be partial or interrupted. With the parent's write end closed, a child that dies
  // yields end of file instead of an endless wait.
  while (received < sizeof report) {
    const ssize_t got = ::read(channel[0], bytes + received, sizeof report - received);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    received += static_cast<std::size_t>(got);
  }
  ::close(channel[0]);

  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // Filled in even when no complete report arrived.
  result.peakRssKib = usage.ru_maxrss;
  if (received != sizeof report) {
    result.outcome.message =
        WIFSIGNALED(status)
            ? "o processo filho morreu com o sinal " + std::to_string(WTERMSIG(status))
            : std::string("o processo filho terminou sem relatar");
    return result;
  }
  report.message[sizeof report.message - 1] = '\0';
  result.outcome = {report.ok != 0, report.seconds, report.message};
  result.startRssKib = report.startRssKib;
  return result;
}

}  // namespace bench
