#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/number_format.h"

namespace sheet {

// What a cell holds. QuotedText is a text typed behind an apostrophe or entered as a text by
// itself: the same text to a reader, but marked so that a number-looking code is not flagged as a
// number stored as text. A date and time is a Number in the DateTime format.
enum class CellKind : std::uint8_t { Empty, Number, Text, QuotedText };

// A cell's content: number and format are meaningful for Number, text for Text and QuotedText
// (it never includes the apostrophe). The text is a view; it lives as long as what it was taken
// from.
struct CellValue {
  CellKind kind = CellKind::Empty;
  double number = 0.0;
  std::string_view text;
  NumberFormat format = NumberFormat::General;
};

// The value a spreadsheet makes of a text typed into a cell, with decimalSeparator (',' or '.')
// as the user's decimal separator:
//  - "" leaves the cell empty;
//  - "'rest" is the text rest (possibly empty), never a number;
//  - an optional "-", then "0" or a digit 1-9 followed by digits, then optionally the separator
//    and one or more digits, with at most 15 significant digits and a value a double holds
//    without loss of range, is a number (so "-0" is 0);
//  - anything else is the text itself, unchanged ("00", dates, 16-digit numbers, "1.234,56").
// The result's text views into typed. Raises Error when the text, as WorkbookText stores it,
// exceeds a cell's 32,767 characters (UTF-16 code units).
CellValue EnterCellText(std::string_view typed, char decimalSeparator);

// The value of a cell that is to hold text as a text whatever it looks like: "" leaves the cell
// empty, anything else is a QuotedText viewing into text (a leading apostrophe stays part of
// it). Raises Error as EnterCellText does for a text longer than a cell holds.
CellValue EnterLiteralText(std::string_view text);

// The text as a saved workbook stores it, so that every reader opens the file and shows what was
// typed: each byte that does not begin a well-formed UTF-8 character, and each character that
// XML 1.0 forbids (controls other than tab, line feed and carriage return; U+FFFE; U+FFFF),
// becomes U+FFFD; a literal "_xHHHH_" gets the prefix "_x005F" so that no reader decodes it as an
// escaped character. Returns text itself when nothing needs changing (empty text included),
// otherwise a view of scratch, which then holds the changed text.
std::string_view WorkbookText(std::string_view text, std::string& scratch);

// A cell's value taken as text in the user's number settings: "" for an empty cell, the text
// itself for a text, DateTimeText for a DateTime number that DateTimeOfSerial reads as a date,
// FormatCellNumber for any other number.
std::string CellValueText(const CellValue& value, char decimalSeparator);

// A number as a spreadsheet shows it read as text: the shortest decimal form that reads back as
// the same double, cut to 15 significant digits when it needs more; decimalSeparator, no
// grouping; exponent form ("1E+15", "1,5E-07") only when the decimal exponent is below -4 or 15
// and above.
std::string FormatCellNumber(double value, char decimalSeparator);

}  // namespace sheet
