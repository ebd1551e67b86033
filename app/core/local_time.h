#pragma once

#include <ctime>

namespace app {

// The local date and time now.
std::tm LocalNow();

}  // namespace app
