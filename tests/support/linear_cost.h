#pragma once

#include <functional>

namespace testsupport {

// The shortest times that two tasks took, the second on an input twice the first's.
struct Costs {
  double single;
  double doubled;
};

// Twice the input may take at most this many times as long: a cost linear in the input's size
// takes about twice, a quadratic one four times.
inline constexpr double kLinearBound = 3.0;

// Times single and doubled in turns until the doubled one is within kLinearBound of the single one,
// keeping each one's shortest time, so that a busy moment of the machine does not count against
// the code; at most 10 turns, and no new turn after 30 seconds, which only a cost far from linear
// takes. Each task runs once unmeasured first: the very first run finds the memory as no later one
// does.
Costs ShortestTimes(const std::function<void()>& single, const std::function<void()>& doubled);

}  // namespace testsupport
