#pragma once

#include <cstdint>
#include <string>

#include "bench/child_phase.h"

namespace bench {

// Floor A: lists folder, reads every *.xml file into memory and parses it with pugixml, nothing
// else. Fails unless exactly expected files were listed and all parsed.
PhaseOutcome ParseEveryFile(const std::string& folder, std::int64_t expected);

// Floor B: writes a header row and `rows` rows of `columns` cells like the report's (numbers,
// names, dates, state, CST, a 44-digit key, money) to a new .xlsx at path with libxlsxwriter in
// constant-memory mode, centred, with column widths, nothing else. Its scratch files go to
// scratchFolder.
PhaseOutcome WriteTypicalSheet(std::int64_t rows, int columns, const std::string& path,
                               const std::string& scratchFolder);

}  // namespace bench
