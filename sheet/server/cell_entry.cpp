#include "sheet/server/cell_entry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/decimal_text.h"
#include "base/error.h"
#include "base/utf8.h"
#include "sheet/server/date_serial.h"
#include "sheet/sheet_limits.h"

namespace sheet {
namespace {

// A double keeps every decimal of at most 15 significant digits through a round trip.
constexpr int kMaxSignificantDigits = 15;

// Put before a literal "_xHHHH_", it makes a reader show those seven characters as they are.
constexpr std::string_view kLiteralEscapePrefix = "_x005F";

bool IsHexDigit(char c) {
  return base::IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when text starts with "_xHHHH_", the form in which a workbook escapes a character.
bool StartsLikeAnEscape(std::string_view text) {
  return text.size() >= 7 && text[0] == '_' && text[1] == 'x' && IsHexDigit(text[2]) &&
         IsHexDigit(text[3]) && IsHexDigit(text[4]) && IsHexDigit(text[5]) && text[6] == '_';
}

// The UTF-16 code units of WorkbookText(text), the length a spreadsheet counts, without building
// that text.
std::size_t StoredLength(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const base::Utf8Character character = base::DecodeUtf8Character(text.substr(i));
    if (!character.xmlAllowed) {
      ++units;  // U+FFFD
      i += std::max<std::size_t>(character.length, 1);
      continue;
    }
    if (StartsLikeAnEscape(text.substr(i))) {
      units += kLiteralEscapePrefix.size();
    }
    units += character.outsideBmp ? 2 : 1;
    i += character.length;
  }
  return units;
}

void CheckTextLength(std::string_view text) {
  // A byte stores as at most one code unit, except in a literal "_xHHHH_", whose seven bytes
  // store as thirteen: texts below this bound need no count.
  constexpr std::size_t kSurelyShort = static_cast<std::size_t>(kMaxCellTextLength) * 7 / 13;
  if (text.size() <= kSurelyShort) {
    return;
  }
  if (StoredLength(text) > static_cast<std::size_t>(kMaxCellTextLength)) {
    throw base::Error("O texto é maior do que uma célula comporta (" +
                      std::to_string(kMaxCellTextLength) + " caracteres).");
  }
}

// The number that typed denotes in the typed-number form, or false when typed is not in that
// form or its value would lose digits or range as a double.
bool ParseTypedNumber(std::string_view typed, char decimalSeparator, double& number) {
  const std::optional<base::DecimalText> decimal =
      base::ScanDecimal(typed, {.separator = decimalSeparator});
  // "0" or a digit 1-9 and more digits before the separator, and digits after it.
  if (!decimal || decimal->integerDigits.empty() ||
      (decimal->integerDigits.size() > 1 && decimal->integerDigits.front() == '0') ||
      (decimal->hasSeparator && decimal->fractionDigits.empty())) {
    return false;
  }
  const std::size_t significant = decimal->SignificantDigits();
  if (significant > static_cast<std::size_t>(kMaxSignificantDigits)) {
    return false;
  }
  const std::optional<double> value = base::DecimalValue(*decimal);
  if (!value) {
    return false;
  }
  if (significant == 0) {
    number = 0.0;  // "-0" and "0,000" are plain zero.
    return true;
  }
  if (!std::isnormal(*value)) {
    return false;  // Too large or too small for a double: keep the digits as text.
  }
  number = *value;
  return true;
}

// Writes digits with a decimal point after pointAfter of them (pointAfter may exceed the digit
// count, then zeros follow, or be zero or below, then "0," and zeros lead).
void AppendPositional(std::string& out, std::string_view digits, int pointAfter,
                      char decimalSeparator) {
  const int count = static_cast<int>(digits.size());
  if (pointAfter <= 0) {
    out += '0';
    out += decimalSeparator;
    out.append(static_cast<std::size_t>(-pointAfter), '0');
    out += digits;
    return;
  }
  if (pointAfter >= count) {
    out += digits;
    out.append(static_cast<std::size_t>(pointAfter - count), '0');
    return;
  }
  out += digits.substr(0, static_cast<std::size_t>(pointAfter));
  out += decimalSeparator;
  out += digits.substr(static_cast<std::size_t>(pointAfter));
}

// The significant digits of a non-zero number, without trailing zeros, and the decimal
// exponent of the first of them.
struct ScientificForm {
  std::string digits;
  int exponent = 0;
};

ScientificForm ParseScientific(const char* begin, const char* end) {
  const std::string_view text(begin, static_cast<std::size_t>(end - begin));
  const std::size_t ePos = text.find('e');
  ScientificForm form;
  for (char c : text.substr(0, ePos)) {
    if (base::IsAsciiDigit(c)) {
      form.digits += c;
    }
  }
  while (form.digits.size() > 1 && form.digits.back() == '0') {
    form.digits.pop_back();
  }
  const std::string_view exponent = text.substr(ePos + 1);
  const char* exponentBegin = exponent.data() + (exponent.front() == '+' ? 1 : 0);
  std::from_chars(exponentBegin, exponent.data() + exponent.size(), form.exponent);
  return form;
}

// Without a precision, to_chars gives the shortest form that reads back as the same double.
ScientificForm ShortestScientific(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return ParseScientific(buffer, result.ptr);
}

ScientificForm ScientificWithDigits(double value, int significantDigits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, significantDigits - 1);
  return ParseScientific(buffer, result.ptr);
}

}  // namespace

CellValue EnterCellText(std::string_view typed, char decimalSeparator) {
  if (typed.empty()) {
    return {};
  }
  if (typed.front() == '\'') {
    const std::string_view rest = typed.substr(1);
    CheckTextLength(rest);
    return {CellKind::QuotedText, 0.0, rest};
  }
  double number = 0.0;
  if (ParseTypedNumber(typed, decimalSeparator, number)) {
    return {CellKind::Number, number, {}};
  }
  CheckTextLength(typed);
  return {CellKind::Text, 0.0, typed};
}

CellValue EnterLiteralText(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  CheckTextLength(text);
  return {CellKind::QuotedText, 0.0, text};
}

std::string CellValueText(const CellValue& value, char decimalSeparator) {
  switch (value.kind) {
    case CellKind::Number:
      if (value.format == NumberFormat::DateTime) {
        if (const std::optional<DateTime> date = DateTimeOfSerial(value.number)) {
          return DateTimeText(*date);
        }
      }
      return FormatCellNumber(value.number, decimalSeparator);
    case CellKind::Text:
    case CellKind::QuotedText:
      return std::string(value.text);
    case CellKind::Empty:
      break;
  }
  return {};
}

std::string FormatCellNumber(double value, char decimalSeparator) {
  if (value == 0.0 || !std::isfinite(value)) {
    return "0";
  }
  ScientificForm form = ShortestScientific(value);
  if (form.digits.size() > static_cast<std::size_t>(kMaxSignificantDigits)) {
    form = ScientificWithDigits(value, kMaxSignificantDigits);
  }

  std::string out;
  if (value < 0) {
    out += '-';
  }
  if (form.exponent < -4 || form.exponent >= kMaxSignificantDigits) {
    out += form.digits.front();
    if (form.digits.size() > 1) {
      out += decimalSeparator;
      out.append(form.digits, 1);
    }
    out += 'E';
    out += form.exponent < 0 ? '-' : '+';
    const int magnitude = form.exponent < 0 ? -form.exponent : form.exponent;
    if (magnitude < 10) {
      out += '0';
    }
    out += std::to_string(magnitude);
    return out;
  }
  AppendPositional(out, form.digits, form.exponent + 1, decimalSeparator);
  return out;
}

std::string_view WorkbookText(std::string_view text, std::string& scratch) {
  bool changed = false;
  std::size_t copied = 0;  // text before this offset is already in scratch
  auto copyUpTo = [&](std::size_t end) {
    if (!changed) {
      scratch.clear();
      changed = true;
    }
    scratch.append(text.substr(copied, end - copied));
    copied = end;
  };
  for (std::size_t i = 0; i < text.size();) {
    // Most of a report is printable ASCII, which stays as it is.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '_') {
      ++i;
      continue;
    }
    const base::Utf8Character character = base::DecodeUtf8Character(text.substr(i));
    if (!character.xmlAllowed) {
      copyUpTo(i);
      scratch += base::kReplacementCharacter;
      i += std::max<std::size_t>(character.length, 1);
      copied = i;
      continue;
    }
    if (StartsLikeAnEscape(text.substr(i))) {
      copyUpTo(i);
      scratch += kLiteralEscapePrefix;
    }
    i += character.length;
  }
  if (!changed) {
    return text;
  }
  copyUpTo(text.size());
  return scratch;
}

}  // namespace sheet
