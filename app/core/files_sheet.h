#pragma once

#include <vector>

#include "app/core/file_ledger.h"
#include "sheet/server.h"

namespace app {

// The files sheet's name: the second worksheet of every saved report.
inline constexpr const char* kFilesSheetName = "Arquivos";

// Writes every entry, in order, one row each below a bold, frozen header row with a filter over
// the header and the rows: file name, situation, access key, number, model, date, vNF, detail.
// Identifiers are text cells; vNF is a money number, or its text when it states none. No entry
// writes the header alone. Errors of the worksheet propagate.
void WriteFilesSheet(sheet::Worksheet& worksheet, const std::vector<FileEntry>& entries);

}  // namespace app
