#pragma once

#include "sheet/number_settings.h"
#include "sheet/server.h"

namespace sheet {

// A factory for the built-in server: each call makes a new hidden application whose workbooks
// live in memory and are saved as .xlsx files. Never fails to create.
ApplicationFactory MemoryServerFactory(NumberSettings settings);

}  // namespace sheet
