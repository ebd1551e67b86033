#include "app/core/local_time.h"

namespace app {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

void SettleLocalTimeZone() {}

}  // namespace app
