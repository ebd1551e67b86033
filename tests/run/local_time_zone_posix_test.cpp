#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/core/local_time.h"

namespace {

// Puts TZ back as the test found it.
struct SavedTimeZone {
  std::optional<std::string> value;
  SavedTimeZone() {
    if (const char* tz = ::getenv("TZ")) {
      value = tz;
    }
  }
  ~SavedTimeZone() {
    if (value) {
      ::setenv("TZ", value->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
};

struct tm LocalAt(time_t instant) {
  ::tzset();
  struct tm local {};
  ::localtime_r(&instant, &local);
  return local;
}

// Naming the system's zone changes no local time, and a zone the user named stays named.
TEST(LocalTimeZone, NamingTheSystemZoneKeepsLocalTimesAndAUsersZone) {
  const SavedTimeZone saved;
  const time_t instant = 1'700'000'000;

  ::unsetenv("TZ");
  const struct tm unnamed = LocalAt(instant);
  app::SettleLocalTimeZone();
  ASSERT_NE(::getenv("TZ"), nullptr);
  const struct tm named = LocalAt(instant);
  EXPECT_EQ(named.tm_gmtoff, unnamed.tm_gmtoff);
  EXPECT_EQ(named.tm_hour, unnamed.tm_hour);
  EXPECT_EQ(named.tm_isdst, unnamed.tm_isdst);

  ::setenv("TZ", "America/Sao_Paulo", 1);
  app::SettleLocalTimeZone();
  EXPECT_STREQ(::getenv("TZ"), "America/Sao_Paulo");
}

}  // namespace
