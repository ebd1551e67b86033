#include "app/core/local_time.h"

#include <stdlib.h>

namespace app {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void SettleLocalTimeZone() {
  // The C library's default when TZ is unset is this very file, read again on each conversion;
  // named, it is read once.
  ::setenv("TZ", ":/etc/localtime", 0);
}

}  // namespace app
