#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "bench/random_stream.h"

namespace bench {

// Appends count random decimal digits.
void AppendRandomDigits(std::string& out, RandomStream& random, std::size_t count);

// Appends count random characters of the base64 alphabet (no padding).
void AppendRandomBase64(std::string& out, RandomStream& random, std::size_t count);

// Appends count random upper-case hexadecimal digits.
void AppendRandomHex(std::string& out, RandomStream& random, std::size_t count);

// A random element of a non-empty span.
template <typename T>
const T& Pick(std::span<const T> items, RandomStream& random) {
  return items[static_cast<std::size_t>(random.Next() % items.size())];
}

}  // namespace bench
