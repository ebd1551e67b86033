#include "bench/random_text.h"

#include <string_view>

namespace bench {
namespace {

void AppendFrom(std::string& out, RandomStream& random, std::size_t count,
                std::string_view alphabet) {
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(alphabet[static_cast<std::size_t>(random.Next() % alphabet.size())]);
  }
}

}  // namespace

void AppendRandomDigits(std::string& out, RandomStream& random, std::size_t count) {
  AppendFrom(out, random, count, "0123456789");
}

void AppendRandomBase64(std::string& out, RandomStream& random, std::size_t count) {
  AppendFrom(out, random, count,
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

void AppendRandomHex(std::string& out, RandomStream& random, std::size_t count) {
  AppendFrom(out, random, count, "0123456789ABCDEF");
}

}  // namespace bench
