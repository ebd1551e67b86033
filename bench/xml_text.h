#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

// Appends compact XML (no indentation, as the tax authority returns authorised documents) to a
// caller's buffer, so one buffer serves every file without new allocations.
class XmlText {
 public:
  explicit XmlText(std::string& out) : out_(out) {}

  // "<name>"; attributes, when given, are copied as written (already escaped, leading space).
  void Open(std::string_view name, std::string_view attributes = {});
  // "</name>".
  void Close(std::string_view name);
  // "<name>text</name>" with &, < and > escaped in text.
  void Leaf(std::string_view name, std::string_view text);
  // "<name>value</name>" for an integer value, zero-padded on the left to width digits.
  void Integer(std::string_view name, std::int64_t value, int width = 0);
  // "<name>v</name>" with value as a fixed-point number of `places` decimals: Decimal("vProd",
  // 1234, 2) writes 12.34.
  void Decimal(std::string_view name, std::int64_t value, int places);
  // Money in cents with two decimals.
  void Money(std::string_view name, std::int64_t cents) { Decimal(name, cents, 2); }
  // Text copied as written.
  void Raw(std::string_view text) { out_.append(text); }
  // Text with &, < and > escaped.
  void Escaped(std::string_view text);

 private:
  std::string& out_;
};

// Appends value zero-padded to width digits (no padding for width 0); value must not be negative.
void AppendPadded(std::string& out, std::int64_t value, int width);

// Appends value as a fixed-point number with `places` decimals (places > 0), e.g. -5 with 2
// places as "-0.05".
void AppendDecimal(std::string& out, std::int64_t value, int places);

}  // namespace bench
