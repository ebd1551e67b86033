#pragma once

#include <cstdint>
#include <string>

#include "bench/child_phase.h"
#include "bench/folder_documents.h"

namespace bench {

// The whole run as the batch command makes it (listing, per-invoice processing, totals, save
// to reportPath with the built-in server, decimal comma), with its messages kept off the
// terminal. Fails unless the report was saved after listing expected's files, with its rows, its
// cancelled invoices, copies and other documents; the message then holds the run's first
// messages. includeSubfolders is the batch command's --subpastas. oneCore pins the calling
// process to the first core it may use, as taskset -c 0 would, before the run is made: the run
// then parses every file on its own thread. Call it in a child of its own.
PhaseOutcome RunLikeBatchCommand(const std::string& folder, const std::string& reportPath,
                                 int layoutIndex, const CorpusShape& expected,
                                 bool includeSubfolders = false, bool oneCore = false);

}  // namespace bench
