#pragma once

#include <functional>

namespace testsupport {

// How many times larger the second input of a measurement is than the first.
inline constexpr int kSizeFactor = 4;

// The shortest times that two tasks took, the second on an input kSizeFactor times the first's.
struct Costs {
  double single;
  double larger;
};

// The larger input may take at most this many times as long: a cost linear in the input's size
// takes about four times, a quadratic one sixteen. The margin absorbs what caches and the
// allocator make of a larger input on one system or another.
inline constexpr double kLinearBound = 2.0 * kSizeFactor;

// Times single and larger in turns until the larger one is within kLinearBound of the single one,
// keeping each one's shortest time, so that a busy moment of the machine does not count against
// the code; at most 20 turns, and no new turn after 30 seconds, which only a cost far from linear
// takes. Each task runs once unmeasured first: the very first run finds the memory as no later one
// does.
Costs ShortestTimes(const std::function<void()>& single, const std::function<void()>& larger);

}  // namespace testsupport
