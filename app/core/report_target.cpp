#include "app/core/report_target.h"

#include <filesystem>
#include <system_error>

namespace app {

bool IsOneOfTheFiles(const std::string& reportPath, const std::vector<std::string>& files) {
  std::error_code error;
  if (!std::filesystem::exists(reportPath, error)) {
    return false;
  }
  for (const std::string& file : files) {
    if (std::filesystem::equivalent(reportPath, file, error)) {
      return true;
    }
  }
  return false;
}

}  // namespace app
