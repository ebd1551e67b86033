#pragma once

#include <string>

#include "base/error.h"

namespace sheet {

// The error of a save that failed: names the path and the reason, in Portuguese.
base::Error SaveFailure(const std::string& path, const std::string& reason);

// The reason that a system error number gives, in Portuguese for the failures a save meets
// (missing or read-only folder, full disk, ...), the C library's text for any other.
std::string SystemReason(int errorNumber);

// The reason that a failure code of the system gives: SystemReason of an errno on POSIX, the
// Portuguese reason of a GetLastError code on Windows (save_errors_<platform>.cpp).
std::string SystemFailureReason(unsigned long code);

}  // namespace sheet
