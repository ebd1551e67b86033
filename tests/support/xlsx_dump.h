#pragma once

#include <string>

namespace testsupport {

// The lines that dump_xlsx.py prints for the report at path, run by the host's Python with
// openpyxl; throws std::runtime_error with its output when it cannot run or the report does not
// open.
std::string DumpXlsx(const std::string& path);

}  // namespace testsupport
