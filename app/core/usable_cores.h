#pragma once

namespace app {

// The processor cores this process may run on: the count its affinity allows where the system
// tells it (a run started under taskset -c 0 has one), else the machine's; at least 1.
int UsableCores();

}  // namespace app
