#include "sheet/save_errors.h"

namespace sheet {

std::string SystemFailureReason(unsigned long code) {
  return SystemReason(static_cast<int>(code));
}

}  // namespace sheet
