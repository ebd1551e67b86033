#pragma once

#include <stdexcept>
#include <string>

namespace base {

// The core's one general error kind: the XML layer, field location, the spreadsheet server and
// the run all raise it, and its message is the Portuguese text that the user sees.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace base
