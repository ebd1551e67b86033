#include "sheet/server/cell_entry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/error.h"

namespace sheet {
namespace {

std::string KindName(CellKind kind) {
  switch (kind) {
    case CellKind::Empty:
      return "empty";
    case CellKind::Number:
      return "number";
    case CellKind::Text:
      return "text";
    case CellKind::QuotedText:
      return "quoted text";
  }
  return "?";
}

struct EntryCase {
  std::string typed;
  char separator;
  CellKind kind;
  std::string readBack;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << '"' << c.typed.substr(0, 50) << "\" with '" << c.separator << "'";
}

const std::string kAccessKey = "35200714200166000187550010000000071234567890";

class CellEntryTable : public testing::TestWithParam<EntryCase> {};

TEST_P(CellEntryTable, StoresTheTypeASpreadsheetWouldAndReadsBack) {
  const EntryCase& c = GetParam();
  const CellValue value = EnterCellText(c.typed, c.separator);
  EXPECT_EQ(KindName(value.kind), KindName(c.kind))
      << "typed \"" << c.typed << "\" with separator '" << c.separator << "'";
  EXPECT_EQ(CellValueText(value, c.separator), c.readBack)
      << "typed \"" << c.typed << "\" with separator '" << c.separator << "'";
}

INSTANTIATE_TEST_SUITE_P(
    CommaSeparator, CellEntryTable,
    testing::Values(
        EntryCase{"", ',', CellKind::Empty, ""}, EntryCase{"0,00", ',', CellKind::Number, "0"},
        EntryCase{"15", ',', CellKind::Number, "15"},
        EntryCase{"1234,56", ',', CellKind::Number, "1234,56"},
        EntryCase{"-1,24", ',', CellKind::Number, "-1,24"},
        EntryCase{"-0", ',', CellKind::Number, "0"}, EntryCase{"0,1", ',', CellKind::Number, "0,1"},
        EntryCase{"123456789012345", ',', CellKind::Number, "123456789012345"},
        EntryCase{"12345678901234,5", ',', CellKind::Number, "12345678901234,5"},
        EntryCase{"100000000000000000000", ',', CellKind::Number, "1E+20"},
        EntryCase{"0,000000000000001", ',', CellKind::Number, "1E-15"},
        EntryCase{"1234.56", ',', CellKind::Text, "1234.56"},
        EntryCase{"1.234,56", ',', CellKind::Text, "1.234,56"},
        EntryCase{"00", ',', CellKind::Text, "00"}, EntryCase{"01", ',', CellKind::Text, "01"},
        EntryCase{"-01", ',', CellKind::Text, "-01"},
        EntryCase{"1234567890123456", ',', CellKind::Text, "1234567890123456"},
        EntryCase{"1234567890123,456", ',', CellKind::Text, "1234567890123,456"},
        EntryCase{"0,1234567890123456", ',', CellKind::Text, "0,1234567890123456"},
        EntryCase{kAccessKey, ',', CellKind::Text, kAccessKey},
        EntryCase{"'" + kAccessKey, ',', CellKind::QuotedText, kAccessKey},
        EntryCase{"'15", ',', CellKind::QuotedText, "15"},
        EntryCase{"''x", ',', CellKind::QuotedText, "'x"},
        EntryCase{"'", ',', CellKind::QuotedText, ""},
        EntryCase{"2024-03-05T09:07:00-03:00", ',', CellKind::Text, "2024-03-05T09:07:00-03:00"},
        EntryCase{"05/03/2024", ',', CellKind::Text, "05/03/2024"},
        EntryCase{"Comércio de Alimentos Ltda", ',', CellKind::Text, "Comércio de Alimentos Ltda"},
        EntryCase{",5", ',', CellKind::Text, ",5"}, EntryCase{"5,", ',', CellKind::Text, "5,"},
        EntryCase{"+5", ',', CellKind::Text, "+5"}, EntryCase{" 5", ',', CellKind::Text, " 5"},
        EntryCase{"5 ", ',', CellKind::Text, "5 "}, EntryCase{"-", ',', CellKind::Text, "-"},
        EntryCase{"1e5", ',', CellKind::Text, "1e5"},
        EntryCase{"1" + std::string(400, '0'), ',', CellKind::Text, "1" + std::string(400, '0')},
        EntryCase{"0," + std::string(400, '0') + "1", ',', CellKind::Text,
                  "0," + std::string(400, '0') + "1"}));

INSTANTIATE_TEST_SUITE_P(
    PointSeparator, CellEntryTable,
    testing::Values(EntryCase{"", '.', CellKind::Empty, ""},
                    EntryCase{"0.00", '.', CellKind::Number, "0"},
                    EntryCase{"15", '.', CellKind::Number, "15"},
                    EntryCase{"1234.56", '.', CellKind::Number, "1234.56"},
                    EntryCase{"-1.24", '.', CellKind::Number, "-1.24"},
                    EntryCase{"1234,56", '.', CellKind::Text, "1234,56"},
                    EntryCase{"0,00", '.', CellKind::Text, "0,00"},
                    EntryCase{"-1,24", '.', CellKind::Text, "-1,24"},
                    EntryCase{"1.234,56", '.', CellKind::Text, "1.234,56"},
                    EntryCase{"00", '.', CellKind::Text, "00"},
                    EntryCase{"1234567890123456", '.', CellKind::Text, "1234567890123456"},
                    EntryCase{"'" + kAccessKey, '.', CellKind::QuotedText, kAccessKey},
                    EntryCase{"2024-03-05", '.', CellKind::Text, "2024-03-05"}));

struct FormatCase {
  double number;
  std::string comma;
  std::string point;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.point;
}

class NumberReadBack : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberReadBack, IsShortestWithAtMostFifteenDigits) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatCellNumber(c.number, ','), c.comma);
  EXPECT_EQ(FormatCellNumber(c.number, '.'), c.point);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberReadBack,
    testing::Values(FormatCase{0.0, "0", "0"}, FormatCase{1234.56, "1234,56", "1234.56"},
                    FormatCase{1234567.5, "1234567,5", "1234567.5"},
                    FormatCase{-2.5, "-2,5", "-2.5"}, FormatCase{100, "100", "100"},
                    FormatCase{0.1 + 0.2, "0,3", "0.3"},
                    FormatCase{1.0 / 3.0, "0,333333333333333", "0.333333333333333"},
                    FormatCase{2.0 / 3.0, "0,666666666666667", "0.666666666666667"},
                    FormatCase{999999999999999.0, "999999999999999", "999999999999999"},
                    FormatCase{1e15, "1E+15", "1E+15"}, FormatCase{1e20, "1E+20", "1E+20"},
                    FormatCase{123456789012345678.0, "1,23456789012346E+17",
                               "1.23456789012346E+17"},
                    FormatCase{1e300, "1E+300", "1E+300"}, FormatCase{0.0001, "0,0001", "0.0001"},
                    FormatCase{0.00001, "1E-05", "1E-05"}, FormatCase{1.5e-7, "1,5E-07", "1.5E-07"},
                    FormatCase{-9.87e-100, "-9,87E-100", "-9.87E-100"}));

TEST(CellEntry, NumbersOfFifteenDigitsKeepEveryDigit) {
  for (const std::string typed : {"987654321098765", "0,987654321098765", "98765432,1098765",
                                  "-0,000123456789012345", "-999999999999999"}) {
    const CellValue value = EnterCellText(typed, ',');
    EXPECT_EQ(KindName(value.kind), "number") << typed;
    EXPECT_EQ(CellValueText(value, ','), typed);
  }
}

TEST(CellEntry, LiteralTextStaysTheTextItselfWhateverItLooksLike) {
  const std::string identifiers[] = {
      kAccessKey, "00123456000190", "12345678000190", "0012", "1234,56", "1234.56", "-0",
      "1e5",      "'apóstrofo",     "05/03/2024",     " 15 ", "15"};
  for (const std::string& text : identifiers) {
    const CellValue value = EnterLiteralText(text);
    EXPECT_EQ(KindName(value.kind), "quoted text") << text;
    EXPECT_EQ(CellValueText(value, ','), text);
  }
  EXPECT_EQ(KindName(EnterLiteralText("").kind), "empty");
  EXPECT_NO_THROW(EnterLiteralText(std::string(32767, 'a')));
  EXPECT_THROW(EnterLiteralText(std::string(32768, 'a')), base::Error);
}

TEST(CellEntry, DateTimeNumbersReadBackAsTheirDateAndTime) {
  const auto dateTime = [](double serial) {
    return CellValueText({CellKind::Number, serial, {}, NumberFormat::DateTime}, ',');
  };
  EXPECT_EQ(dateTime(45356 + (9 * 3600 + 7 * 60 + 5) / 86400.0), "05/03/2024 09:07:05");
  EXPECT_EQ(dateTime(1), "01/01/1900 00:00:00");
  // Serials that no date stands for read back as the numbers they are.
  EXPECT_EQ(dateTime(0.5), "0,5");
  EXPECT_EQ(dateTime(-3), "-3");
  EXPECT_EQ(dateTime(2958466), "2958466");
  EXPECT_EQ(CellValueText({CellKind::Number, 45356.5, {}, NumberFormat::General}, ','), "45356,5");
}

TEST(CellEntry, RefusesTextsLongerThanACellHolds) {
  EXPECT_NO_THROW(EnterCellText(std::string(32767, 'a'), ','));
  EXPECT_NO_THROW(EnterCellText("'" + std::string(32767, 'a'), ','));
  // Two-byte characters count once each: 32,767 of them still fit.
  std::string accented;
  for (int i = 0; i < 32767; ++i) {
    accented += "é";
  }
  EXPECT_NO_THROW(EnterCellText(accented, ','));
  EXPECT_THROW(EnterCellText(std::string(32768, 'a'), ','), base::Error);
  // A character outside the BMP counts as two code units.
  std::string emoji;
  for (int i = 0; i < 16384; ++i) {
    emoji += "\xF0\x9F\x98\x80";
  }
  EXPECT_THROW(EnterCellText(emoji, ','), base::Error);
  // Malformed UTF-8 cannot smuggle a longer byte string in as few code units.
  EXPECT_THROW(EnterCellText("a" + std::string(200000, '\x80'), ','), base::Error);
}

}  // namespace
}  // namespace sheet
