#pragma once

#include "sheet/number_settings.h"

namespace app {

// The decimal separator of the user's locale, as the system reports it (POSIX: the environment's
// LC_ALL, LC_NUMERIC or LANG; Windows: the user's regional settings); '.' when none can be read.
sheet::NumberSettings SystemNumberSettings();

}  // namespace app
