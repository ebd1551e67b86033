#include "linear_cost.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace testsupport {

Costs ShortestTimes(const std::function<void()>& single, const std::function<void()>& doubled) {
  using Clock = std::chrono::steady_clock;
  constexpr int kTurns = 10;
  constexpr std::chrono::seconds kBudget(30);
  doubled();
  single();
  Costs best{1e9, 1e9};
  const Clock::time_point begin = Clock::now();
  for (int turn = 0; turn < kTurns; ++turn) {
    for (const auto& [task, time] :
         {std::pair{&single, &best.single}, std::pair{&doubled, &best.doubled}}) {
      const Clock::time_point start = Clock::now();
      (*task)();
      const std::chrono::duration<double> elapsed = Clock::now() - start;
      *time = std::min(*time, elapsed.count());
    }
    if (best.doubled <= kLinearBound * best.single || Clock::now() - begin > kBudget) {
      break;
    }
  }
  return best;
}

}  // namespace testsupport
