#pragma once

#include <cstdint>
#include <string>

#include "bench/child_phase.h"

namespace bench {

// Floor A: lists folder, reads every *.xml file into memory and parses it with pugixml, nothing
// else. Fails unless exactly expected files were listed and all parsed.
PhaseOutcome ParseEveryFile(const std::string& folder, std::int64_t expected);

// Floor B: writes to a new .xlsx at path with libxlsxwriter in constant-memory mode, nothing
// else: a header row and `rows` rows of `columns` cells like the report's (numbers, names, dates,
// state, CST, a 44-digit key, money), centred, with column widths; then a second sheet like the
// files sheet, a bold frozen header row under a filter and `files` rows of its eight columns
// (file name, situation, key, number, model and date as texts, vNF as a number, an empty
// detail). Its scratch files go to scratchFolder.
PhaseOutcome WriteTypicalSheet(std::int64_t rows, int columns, std::int64_t files,
                               const std::string& path, const std::string& scratchFolder);

}  // namespace bench
