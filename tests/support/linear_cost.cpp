#include "linear_cost.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace testsupport {

Costs ShortestTimes(const std::function<void()>& single, const std::function<void()>& larger) {
  using Clock = std::chrono::steady_clock;
  constexpr int kTurns = 20;
  constexpr std::chrono::seconds kBudget(30);
  larger();
  single();
  Costs best{1e9, 1e9};
  const Clock::time_point begin = Clock::now();
  for (int turn = 0; turn < kTurns; ++turn) {
    for (const auto& [task, time] :
         {std::pair{&single, &best.single}, std::pair{&larger, &best.larger}}) {
      const Clock::time_point start = Clock::now();
      (*task)();
      const std::chrono::duration<double> elapsed = Clock::now() - start;
      *time = std::min(*time, elapsed.count());
    }
    if (best.larger <= kLinearBound * best.single || Clock::now() - begin > kBudget) {
      break;
    }
  }
  return best;
}

}  // namespace testsupport
