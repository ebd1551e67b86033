#include "sheet/server/cell_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace sheet {
namespace {

CellValue Text(std::string_view text) {
  return {CellKind::Text, 0.0, text};
}
CellValue Number(double number) {
  return {CellKind::Number, number, {}};
}

TEST(CellStore, KeepsEachKindOfValueAtItsPlace) {
  CellStore cells;
  const std::string inlineText(14, 'i');
  const std::string arenaText(15, 'a');
  cells.Set(1, 1, Number(1234.56));
  cells.Set(1, 2, Text(inlineText));
  cells.Set(1, 3, Text(arenaText));
  cells.Set(2, 1, {CellKind::QuotedText, 0.0, "3520"});
  cells.Set(3, 16384, Text("last"));
  cells.Set(1048576, 1, Text("bottom"));

  EXPECT_EQ(cells.Get(1, 1).kind, CellKind::Number);
  EXPECT_EQ(cells.Get(1, 1).number, 1234.56);
  EXPECT_EQ(cells.Get(1, 2).text, inlineText);
  EXPECT_EQ(cells.Get(1, 3).text, arenaText);
  EXPECT_EQ(cells.Get(2, 1).kind, CellKind::QuotedText);
  EXPECT_EQ(cells.Get(2, 1).text, "3520");
  EXPECT_EQ(cells.Get(3, 16384).text, "last");
  EXPECT_EQ(cells.Get(1048576, 1).text, "bottom");
  EXPECT_EQ(cells.Get(2, 2).kind, CellKind::Empty);
  EXPECT_EQ(cells.Get(500, 7).kind, CellKind::Empty);
  EXPECT_EQ(cells.RowCount(), 1048576);
}

TEST(CellStore, KeepsEachNumbersFormat) {
  CellStore cells;
  const NumberFormat formats[] = {NumberFormat::General, NumberFormat::TwoDecimals,
                                  NumberFormat::ThousandsTwoDecimals, NumberFormat::DateTime};
  for (int column = 1; column <= 4; ++column) {
    cells.Set(1, column, {CellKind::Number, 45356.5, {}, formats[column - 1]});
  }
  for (int column = 1; column <= 4; ++column) {
    EXPECT_EQ(cells.Get(1, column).format, formats[column - 1]) << column;
    EXPECT_EQ(cells.Get(1, column).number, 45356.5) << column;
  }
  // The same number in another format is a change; a text after it has no format.
  cells.Set(1, 4, {CellKind::Number, 45356.5, {}, NumberFormat::General});
  EXPECT_EQ(cells.Get(1, 4).format, NumberFormat::General);
  cells.Set(1, 2, Text("x"));
  EXPECT_EQ(cells.Get(1, 2).format, NumberFormat::General);
  EXPECT_EQ(cells.Get(1, 2).text, "x");
}

TEST(CellStore, RewritingCellsDoesNotGrowTheTextStorage) {
  CellStore cells;
  const std::string header[] = {"Numero da NF-e/NFC-e", "Nome Empresa", "Data da Emissão",
                                "Valor do ICMS Relativo ao Fundo de Combate à Pobreza"};
  auto writeHeader = [&] {
    for (int column = 1; column <= 4; ++column) {
      cells.Set(1, column, Text(header[column - 1]));
    }
  };
  writeHeader();
  const std::size_t held = cells.TextBytesHeld();
  for (int invoice = 0; invoice < 100000; ++invoice) {
    writeHeader();
  }
  EXPECT_EQ(cells.TextBytesHeld(), held);

  // A partial row cleared and written again with other texts reuses the cells' room.
  const std::string longName(200, 'n');
  for (int attempt = 0; attempt < 100000; ++attempt) {
    cells.Set(2, 2, Text(longName));
    cells.Set(2, 2, {});
    cells.Set(2, 2, Text(longName.substr(0, 100 + static_cast<std::size_t>(attempt % 100))));
  }
  EXPECT_EQ(cells.TextBytesHeld(), held);
  EXPECT_EQ(cells.Get(2, 2).text, longName.substr(0, 199));
}

TEST(CellStore, UsedColumnsFollowWritesAndClears) {
  CellStore cells;
  EXPECT_FALSE(cells.UsedColumns());

  cells.Set(5, 4, Text("x"));
  EXPECT_EQ(cells.UsedColumns(), std::make_pair(4, 4));
  cells.Set(2, 2, Number(1));
  cells.Set(9, 29, Number(2));
  EXPECT_EQ(cells.UsedColumns(), std::make_pair(2, 29));

  // Clearing one of two cells of the last column keeps it; clearing both shrinks the range.
  cells.Set(3, 29, Text("y"));
  cells.Set(9, 29, {});
  EXPECT_EQ(cells.UsedColumns(), std::make_pair(2, 29));
  cells.Set(3, 29, {});
  EXPECT_EQ(cells.UsedColumns(), std::make_pair(2, 4));
  cells.Set(2, 2, {});
  EXPECT_EQ(cells.UsedColumns(), std::make_pair(4, 4));
  cells.Set(5, 4, {});
  EXPECT_FALSE(cells.UsedColumns());

  // Clearing a cell that was never written changes nothing.
  cells.Set(7, 7, {});
  EXPECT_FALSE(cells.UsedColumns());
  EXPECT_EQ(cells.RowCount(), 9);
}

TEST(CellStore, ClearEmptiesEverything) {
  CellStore cells;
  cells.Set(1, 1, Text(std::string(100, 't')));
  cells.Set(2, 3, Number(1));
  cells.Clear();
  EXPECT_EQ(cells.RowCount(), 0);
  EXPECT_EQ(cells.TextBytesHeld(), 0u);
  EXPECT_FALSE(cells.UsedColumns());
  EXPECT_EQ(cells.Get(1, 1).kind, CellKind::Empty);
}

}  // namespace
}  // namespace sheet
