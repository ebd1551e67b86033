#include "xlsx_cells.h"

#include <charconv>
#include <sstream>
#include <string>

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

ReadSheet ReadXlsx(const std::string& path) {
  const std::string output = DumpXlsx(path);
  ReadSheet sheet;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("#sheet\t", 0) == 0) {
      sheet.name = line.substr(7);
      continue;
    }
    if (line.rfind("#dimension\t", 0) == 0) {
      sheet.dimension = line.substr(11);
      continue;
    }
    std::istringstream fields(line);
    std::string row, column, kind, value;
    std::getline(fields, row, '\t');
    std::getline(fields, column, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, value);
    ReadCell cell;
    cell.number = kind == "n";
    if (cell.number) {
      std::from_chars(value.data(), value.data() + value.size(), cell.value);
    } else {
      cell.text = Unescape(value);
    }
    sheet.cells[{std::stoi(row), std::stoi(column)}] = cell;
  }
  return sheet;
}

}  // namespace testsupport
