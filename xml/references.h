#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "xml/fault.h"

namespace xml {

// What a raw value is, which decides how it is decoded.
enum class ValueKind {
  // Character data: references expanded, line ends normalised, "]]>" refused.
  kText,
  // An attribute value: as text, and each tab, line end or carriage return becomes a space; "<"
  // is refused and "]]>" allowed.
  kAttribute,
  // A CDATA section: line ends normalised, nothing else.
  kCdata,
};

// Decodes the raw, zero-terminated value in place (the result is never longer than the source).
// References: the five predefined entities and numeric references to characters XML allows; a
// named reference to any other entity is refused, or kept as written when keepUnknownEntities
// (its declaration would be in a document type declaration, which is never processed). On a fault
// yields it with the offset of the offending byte from value's start (the source up to there is
// as on disk); the value is then partly decoded. An empty value is valid.
std::optional<XmlFault> DecodeValueInPlace(char* value, ValueKind kind, bool keepUnknownEntities);

// Fills points with the offsets, ascending, of every byte of text at which character data may
// need more than a copy ("&", carriage return, "]"); empty when there is none.
void FindDecodingPoints(std::string_view text, std::vector<std::uint32_t>& points);

}  // namespace xml
