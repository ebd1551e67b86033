#pragma once

#include "sheet/number_settings.h"

namespace app {

// The decimal separator of the user's locale, as the desktop reports it.
sheet::NumberSettings SystemNumberSettings();

}  // namespace app
