#include "sheet/save_errors.h"

#include "base/wide_path_windows.h"

namespace sheet {

std::string SystemFailureReason(unsigned long code) {
  return base::WindowsErrorReason(code);
}

}  // namespace sheet
