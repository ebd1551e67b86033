#include <windows.h>

#include "app/core/system_number_settings.h"

namespace app {

sheet::NumberSettings SystemNumberSettings() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                      static_cast<int>(sizeof separator / sizeof separator[0])) == 0) {
    return {'.'};
  }
  return {separator[0] == L',' && separator[1] == L'\0' ? ',' : '.'};
}

}  // namespace app
