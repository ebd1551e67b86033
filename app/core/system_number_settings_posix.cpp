#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "app/core/system_number_settings.h"

namespace app {

sheet::NumberSettings SystemNumberSettings() {
  // The user's locale is read from the environment into a locale object of its own, so that the
  // process's C locale, which number parsing relies on, stays as it is.
  const locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) {
    return {'.'};
  }
  const char* const radix = ::nl_langinfo_l(RADIXCHAR, user);
  const char separator = radix != nullptr && std::strcmp(radix, ",") == 0 ? ',' : '.';
  ::freelocale(user);
  return {separator};
}

}  // namespace app
