#pragma once

#include <functional>
#include <string>

namespace bench {

// What a measured piece of work reports about itself: whether it did what it should, how long
// its timed part took, and why it failed.
struct PhaseOutcome {
  bool ok = false;
  double seconds = 0;
  std::string message;
};

// A phase measured in a child process of its own, so that its peak resident memory is its own.
struct PhaseResult {
  PhaseOutcome outcome;
  // Resident memory when the child started the work, and the child's peak, in KiB.
  long startRssKib = 0;
  long peakRssKib = 0;
};

// Runs work in a forked child and waits for it. The child times what it reports; an exception
// it throws, or the child dying, comes back as a failed outcome with the reason. The caller
// flushes its own output streams first.
PhaseResult RunInChild(const std::function<PhaseOutcome()>& work);

}  // namespace bench
