#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xml_test {

// One mutated document and how it was made, for the message of a failing test.
struct Mutation {
  std::string description;
  std::string bytes;
};

// Deterministic mutations of a well-formed document: byte changes and insertions of the
// characters and constructs that well-formedness rules are about ("&", "<", "]]>", quotes,
// prefixes, namespace and XML declarations, references, comment dashes, duplicated attributes).
// The same seed and count give the same documents on every platform.
std::vector<Mutation> Mutate(const std::string& document, std::uint32_t seed, int count);

}  // namespace xml_test
