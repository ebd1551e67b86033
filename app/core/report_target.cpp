#include "app/core/report_target.h"

#include <filesystem>
#include <system_error>

#include "sheet/save_target.h"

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

std::optional<std::string> ReportTargetProblem(const std::string& reportPath) {
  const std::optional<std::string> refusal = sheet::SaveTargetRefusal(reportPath);
  if (!refusal) {
    return std::nullopt;
  }
  return "O relatório não pode ser gravado em \"" + reportPath + "\": " + *refusal + ".";
}

}  // namespace app
