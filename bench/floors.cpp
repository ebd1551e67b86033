/*
 * Times two lower bounds, parsing a folder of XML files and writing a workbook. The first lists,
 * reads and parses in one timed pass. The second prepares a small set of rows before its clock
 * starts, cycles through them to fill two sheets, and stops the clock once the workbook is closed.
 * In constant-memory mode libxlsxwriter holds only the current row, so both sheets are written
 * from top to bottom.
 */
#include "bench/floors.h"

#include <xlsxwriter.h>

#include <array>
#include <chrono>
#include <pugixml.hpp>
#include <vector>

#include "bench/corpus_files.h"
#include "bench/random_stream.h"
#include "bench/xml_text.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One data row of the typical sheet: the texts of the first eight columns (empty where the
// column holds a number) and the numbers of the others.
struct TypicalRow {
  // Left empty, a text tells the sheet writer to take leadingNumbers at the same index.
  std::array<std::string, 8> texts;
  std::array<double, 8> leadingNumbers{};
  // Holds the columns from the ninth on, so money[0] belongs to zero-based column 8.
  std::vector<double> money;
};

// A few dozen rows to cycle through, so that writing them costs what writing the report's
// values costs and making them costs nothing.
std::vector<TypicalRow> MakeTypicalRows(int columns) {
  constexpr int kVariants = 64;
  static constexpr std::array<std::string_view, 4> kNames{
      "Supermercado Boa Vista Ltda", "Padaria São João ME", "Distribuidora Araújo S.A.",
      "Farmácia Santa Luzia Ltda - EPP"};
  static constexpr std::array<std::string_view, 4> kStates{"SP", "MG", "RJ", "BA"};
  // The fixed seed gives the same rows in every run, so that timings compare like with like.
  RandomStream random(7);
  std::vector<TypicalRow> rows(kVariants);
  for (TypicalRow& row : rows) {
    row.leadingNumbers[0] = static_cast<double>(random.Between(1, 999999));  // nNF
    row.texts[1] = kNames[random.Next() % kNames.size()];
    row.leadingNumbers[2] = random.Percent(70) ? 65 : 55;               // mod
    row.leadingNumbers[3] = static_cast<double>(random.Between(1, 5));  // serie
    row.texts[4] = "2024-03-05T09:07:00-03:00";
    row.texts[5] = kStates[random.Next() % kStates.size()];
    if (random.Percent(50)) {
      row.texts[6] = "00";  // "00" stays a text, "60" becomes a number
    } else {
      row.leadingNumbers[6] = 60;
    }
    AppendPadded(row.texts[7], random.Between(0, 999999999), 44);
    // Counts columns from one: for 10 columns it runs for 9 and 10 and adds two amounts, and for 8
    // or fewer it adds none.
    for (int column = 9; column <= columns; ++column) {
      row.money.push_back(static_cast<double>(random.Between(0, 5000000)) / 100.0);
    }
  }
  return rows;
}

// The files sheet's rows: the run lists every file with its name, situation, key, number,
// model, date and vNF, and an empty detail for an exported invoice.
void WriteFilesSheet(lxw_workbook* workbook, const std::vector<TypicalRow>& typical,
                     std::int64_t files) {
  constexpr lxw_col_t kColumns = 8;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Arquivos");
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(workbook);
  format_set_num_format(money, "0.00");
  const std::array<double, kColumns> widths{40, 24, 50, 12, 12, 28, 12, 80};
  for (lxw_col_t column = 0; column < kColumns; ++column) {
    worksheet_set_column(sheet, column, column, widths[column], nullptr);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  // Row 0 is the header and the data fills rows 1 to files, so files is also the last row under
  // the filter; with 3 files the range is rows 0 to 3.
  worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(files), kColumns - 1);
  for (lxw_col_t column = 0; column < kColumns; ++column) {
    worksheet_write_string(sheet, 0, column, "Arquivo", bold);
  }
  std::string name;
  std::string number;
  for (std::int64_t index = 0; index < files; ++index) {
    const TypicalRow& row = typical[static_cast<std::size_t>(index) % typical.size()];
    const auto sheetRow = static_cast<lxw_row_t>(index + 1);
    name.assign(row.texts[7]);
    name.append("-procNFe.xml");
    number.clear();
    AppendPadded(number, static_cast<std::int64_t>(row.leadingNumbers[0]), 0);
    worksheet_write_string(sheet, sheetRow, 0, name.c_str(), nullptr);
    worksheet_write_string(sheet, sheetRow, 1, "exportada", nullptr);
    worksheet_write_string(sheet, sheetRow, 2, row.texts[7].c_str(), nullptr);
    worksheet_write_string(sheet, sheetRow, 3, number.c_str(), nullptr);
    worksheet_write_string(sheet, sheetRow, 4, row.leadingNumbers[2] == 65 ? "65" : "55", nullptr);
    worksheet_write_string(sheet, sheetRow, 5, row.texts[4].c_str(), nullptr);
    // With 8 columns or fewer money is empty and back() would be undefined, hence the 0. The
    // detail in column 7 is left unwritten.
    worksheet_write_number(sheet, sheetRow, 6, row.money.empty() ? 0 : row.money.back(), money);
  }
}

}  // namespace

PhaseOutcome ParseEveryFile(const std::string& folder, std::int64_t expected) {
  // The clock starts before the listing, so reading the directory is part of the measure.
  const Clock::time_point start = Clock::now();
  const std::vector<std::string> paths = ListXmlFiles(folder);
  std::vector<char> buffer;
  pugi::xml_document document;
  std::int64_t parsed = 0;
  for (const std::string& path : paths) {
    if (!ReadWholeFile(path, buffer)) {
      return {false, 0, "não foi possível ler " + path};
    }
    // pugixml parses inside buffer and its nodes point into it, so the tree is valid only until
    // the next ReadWholeFile overwrites it; nothing reads it after the check below. Declaring
    // buffer before document also makes the document be destroyed first.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(buffer.data(), buffer.size());
    if (!result) {
      return {false, 0, path + ": " + result.description()};
    }
    ++parsed;
  }
  const double seconds = SecondsSince(start);
  // Every .xml entry counts, not just invoices: a folder of 100 invoices and 7 extra files needs
  // an expected value of 107.
  if (parsed != expected) {
    return {false, seconds,
            std::to_string(parsed) + " arquivos lidos, esperados " + std::to_string(expected)};
  }
  return {true, seconds, {}};
}

PhaseOutcome WriteTypicalSheet(std::int64_t rows, int columns, std::int64_t files,
                               const std::string& path, const std::string& scratchFolder) {
  // Made before the clock starts, so that preparing them is not measured. It must get the same
  // columns as the loops below, since that fixes the length of each money vector.
  const std::vector<TypicalRow> typical = MakeTypicalRows(columns);
  const Clock::time_point start = Clock::now();
  std::string tmpdir = scratchFolder;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = tmpdir.data();
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) {
    return {false, 0, "workbook_new_opt falhou para " + path};
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Planilha1");
  lxw_format* centred = workbook_add_format(workbook);
  format_set_align(centred, LXW_ALIGN_CENTER);
  const auto lastColumn = static_cast<lxw_col_t>(columns - 1);
  worksheet_set_column(sheet, 0, 7, 20, centred);
  worksheet_set_column(sheet, 8, lastColumn, 14, centred);

  for (lxw_col_t column = 0; column <= lastColumn; ++column) {
    worksheet_write_string(sheet, 0, column, "Valor do ICMS de Partilha", centred);
  }
  for (std::int64_t index = 0; index < rows; ++index) {
    const TypicalRow& row = typical[static_cast<std::size_t>(index) % typical.size()];
    const auto sheetRow = static_cast<lxw_row_t>(index + 1);
    // The second test stops a sheet of fewer than eight columns at its last one.
    for (lxw_col_t column = 0; column < 8 && column <= lastColumn; ++column) {
      const std::string& text = row.texts[column];
      if (text.empty()) {
        worksheet_write_number(sheet, sheetRow, column, row.leadingNumbers[column], centred);
      } else {
        worksheet_write_string(sheet, sheetRow, column, text.c_str(), centred);
      }
    }
    for (lxw_col_t column = 8; column <= lastColumn; ++column) {
      // With 10 columns lastColumn is 9, so this loop reads money[0] and money[1], exactly what
      // MakeTypicalRows stored.
      worksheet_write_number(sheet, sheetRow, column, row.money[column - 8], centred);
    }
  }
  WriteFilesSheet(workbook, typical, files);
  // Closing assembles the .xlsx file and frees the workbook, so it belongs inside the timed span
  // and workbook must not be used afterwards.
  const lxw_error closed = workbook_close(workbook);
  const double seconds = SecondsSince(start);
  if (closed != LXW_NO_ERROR) {
    return {false, seconds, std::string("workbook_close: ") + lxw_strerror(closed)};
  }
  return {true, seconds, {}};
}

}  // namespace bench
