#include "xlsx_cells.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "xlsx_dump.h"

namespace testsupport {
namespace {

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The tab-separated fields of a line; the last takes the rest of it.
std::vector<std::string> Fields(const std::string& line, std::size_t count) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() + 1 < count) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string::npos) {
      break;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  fields.resize(count);
  return fields;
}

void ReadSheetLine(const std::string& line, ReadSheet& sheet) {
  const std::vector<std::string> fields = Fields(line, 6);
  const std::string& tag = fields[0];
  if (tag == "#active") {
    sheet.active = fields[1] == "1";
  } else if (tag == "#freeze") {
    sheet.freezePanes = fields[1];
  } else if (tag == "#filter") {
    sheet.autoFilter = fields[1];
  } else if (tag == "#print") {
    sheet.orientation = fields[1];
    sheet.fitToPage = fields[2] == "1";
    sheet.fitToWidth = std::stoi(fields[3]);
    sheet.fitToHeight = std::stoi(fields[4]);
    sheet.printTitleRows = fields[5];
  } else if (tag == "#dimension") {
    sheet.dimension = fields[1];
  } else if (tag == "#widths") {
    std::istringstream widths(fields[1]);
    std::string entry;
    while (widths >> entry) {
      const std::size_t colon = entry.find(':');
      sheet.widths[std::stoi(entry.substr(0, colon))] = std::stod(entry.substr(colon + 1));
    }
  }
}

void ReadCellLine(const std::string& line, ReadSheet& sheet) {
  const std::vector<std::string> fields = Fields(line, 7);
  const std::string& kind = fields[2];
  ReadCell cell;
  cell.number = kind == "n";
  cell.dateTime = kind == "d";
  cell.format = Unescape(fields[3]);
  cell.bold = fields[4] == "1";
  cell.alignment = fields[5];
  const std::string& value = fields[6];
  if (cell.number) {
    std::from_chars(value.data(), value.data() + value.size(), cell.value);
  } else {
    cell.text = Unescape(value);
  }
  sheet.cells[{std::stoi(fields[0]), std::stoi(fields[1])}] = cell;
}

}  // namespace

std::string ReadSheet::Text(int row, int column) const {
  const auto found = cells.find({row, column});
  if (found == cells.end()) {
    return "";
  }
  if (!found->second.number) {
    return found->second.text;
  }
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, found->second.value).ptr;
  return std::string(digits, end);
}

std::vector<ReadSheet> ReadXlsxSheets(const std::string& path) {
  const std::string output = DumpXlsx(path);
  std::vector<ReadSheet> sheets;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("#sheet\t", 0) == 0) {
      sheets.emplace_back().name = Unescape(line.substr(7));
    } else if (sheets.empty()) {
      throw std::runtime_error("the xlsx reader printed a line before any worksheet: " + line);
    } else if (line.rfind('#', 0) == 0) {
      ReadSheetLine(line, sheets.back());
    } else {
      ReadCellLine(line, sheets.back());
    }
  }
  return sheets;
}

ReadSheet ReadXlsx(const std::string& path) {
  std::vector<ReadSheet> sheets = ReadXlsxSheets(path);
  if (sheets.empty()) {
    throw std::runtime_error("the report has no worksheet: " + path);
  }
  return std::move(sheets.front());
}

}  // namespace testsupport
