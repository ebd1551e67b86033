#pragma once

#include <string>
#include <vector>

namespace app {

// A file of the run that gave no row, and why, as the user reads it.
struct RefusedFile {
  std::string path;
  std::string reason;
};

// What one run did: what its notices tell and callers report (the batch command's exit status).
struct RunOutcome {
  int filesListed = 0;
  int rowsWritten = 0;
  // The files that gave no row, in the order they were processed.
  std::vector<RefusedFile> refused;
  bool saved = false;
  // Where the report was saved (the path chosen anew after a failed save included).
  std::string reportPath;
};

}  // namespace app
