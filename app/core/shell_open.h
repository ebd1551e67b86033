#pragma once

#include <string>

namespace app {

// Windows: asks the system to open the file at path with the program associated with its kind (the
// shell's "open" verb, shown normally), without waiting for that program; false when none could
// be started for it, a missing file included.
bool OpenWithShell(const std::string& path);

}  // namespace app
