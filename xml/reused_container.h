#pragma once

#include <cstddef>

namespace xml {

// Empties a hash container that serves document after document. Beyond 1024 buckets it is
// replaced by a new one, so that one huge document does not make every later load clear its
// buckets; an empty one is left alone, as clearing costs every bucket even then.
template <typename HashContainer>
void ClearForReuse(HashContainer& container) {
  constexpr std::size_t kKeptBuckets = 1024;
  if (container.bucket_count() > kKeptBuckets) {
    container = HashContainer();
  } else if (!container.empty()) {
    container.clear();
  }
}

}  // namespace xml
