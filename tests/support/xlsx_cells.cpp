#include "xlsx_cells.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#ifndef EXTRAIR_PYTHON
#error "EXTRAIR_PYTHON must name Debian's python3"
#endif
#ifndef EXTRAIR_DUMP_XLSX
#error "EXTRAIR_DUMP_XLSX must name dump_xlsx.py"
#endif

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

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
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
  const std::string command =
      std::string(EXTRAIR_PYTHON) + " " + EXTRAIR_DUMP_XLSX + " " + ShellQuote(path) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    throw std::runtime_error("cannot start the xlsx reader");
  }
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
    output.append(buffer, n);
  }
  if (pclose(pipe) != 0) {
    throw std::runtime_error("the report does not open: " + output);
  }
  ReadSheet sheet;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("#sheet\t", 0) == 0) {
      sheet.name = line.substr(7);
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
