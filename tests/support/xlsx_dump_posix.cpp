#include <cstdio>
#include <stdexcept>

#include "xlsx_dump.h"

#ifndef EXTRAIR_PYTHON
#error "EXTRAIR_PYTHON must name Debian's python3"
#endif
#ifndef EXTRAIR_DUMP_XLSX
#error "EXTRAIR_DUMP_XLSX must name dump_xlsx.py"
#endif

namespace testsupport {
namespace {

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

std::string DumpXlsx(const std::string& path) {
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
  return output;
}

}  // namespace testsupport
