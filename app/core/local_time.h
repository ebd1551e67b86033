#pragma once

#include <ctime>

namespace app {

// The local date and time now.
std::tm LocalNow();

// Names the system's own local time zone in the environment when nothing names one, so that a
// conversion to local time stops checking the zone's file again at every call (the ZIP library
// makes one for each member of an archive it opens); local times stay what they were. Call first
// in main, before any thread starts. Does nothing on Windows.
void SettleLocalTimeZone();

}  // namespace app
