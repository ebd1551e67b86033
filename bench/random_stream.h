#pragma once

#include <cstdint>

namespace bench {

// A small deterministic pseudo-random stream (SplitMix64): the same seed always yields the same
// sequence on every platform, which is all a reproducible corpus needs.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed) : state_(seed) {}

  // A stream of its own for a numbered part (a file, an item), independent of how much of this
  // stream was used before.
  RandomStream Fork(std::uint64_t part) const {
    return RandomStream(Mix(state_ ^ Mix(part + 0x632BE59BD9B4E019ULL)));
  }

  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    return Mix(state_);
  }

  // Uniform in [low, high]; high must not be below low.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(Next() % span);
  }

  // True with the given chance in percent (0 never, 100 always).
  bool Percent(int chance) { return Between(0, 99) < chance; }

 private:
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  std::uint64_t state_;
};

}  // namespace bench
