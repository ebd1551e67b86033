#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bench {

// A count written in decimal digits, optionally grouped with "_" or "." (as in 100_000 or
// 100.000) or with a k / m suffix for thousands and millions; nullopt for anything else or a
// value above 10^12.
std::optional<std::int64_t> ParseCount(std::string_view text);

// A comma-separated list of counts as ParseCount reads them; nullopt when any is invalid or the
// list is empty.
std::optional<std::vector<std::int64_t>> ParseCountList(std::string_view text);

}  // namespace bench
