#pragma once

#include <string>
#include <vector>

namespace app {

// A file of the run that needs the user's action (refused, a summary, a copy that differs), and
// why, as the user reads it.
struct RefusedFile {
  std::string path;
  std::string reason;
  // Its name below the chosen folder; empty for path's last part.
  std::string name;
};

// What one run did: what its notices tell and callers report (the batch command's exit status).
struct RunOutcome {
  int filesListed = 0;
  // The rows the report holds: rows of invoices cancelled by a file of the run are not counted.
  int rowsWritten = 0;
  // The files that need action, in the order they were processed.
  std::vector<RefusedFile> refused;
  // Files left out of the rows without needing action: invoices cancelled or denied, second
  // files of an invoice already counted, and documents that are no invoice (events included).
  int cancelled = 0;
  int denied = 0;
  int copies = 0;
  int otherDocuments = 0;
  // True when the totals left a cell's value out (reported by its own message).
  bool totalsLeftOut = false;
  // True when the user stopped the run before its end; nothing was saved.
  bool stopped = false;
  bool saved = false;
  // Where the report was saved, absolute (the path chosen anew after a failed save included).
  std::string reportPath;
};

}  // namespace app
