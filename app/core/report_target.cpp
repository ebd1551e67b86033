#include "app/core/report_target.h"

#include "app/core/file_identity.h"
#include "app/core/notices.h"
#include "sheet/save_target.h"

namespace app {

bool IsOneOfTheFiles(const std::string& reportPath, const std::vector<std::string>& files) {
  const std::optional<FileIdentity> report = IdentityOf(reportPath);
  if (!report) {
    return false;
  }
  for (const std::string& file : files) {
    if (IdentityOf(file) == report) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> ReportTargetProblem(const std::string& reportPath) {
  const std::optional<std::string> refusal = sheet::SaveRefusal(reportPath);
  if (!refusal) {
    return std::nullopt;
  }
  return notices::ReportPathRefusal(reportPath, *refusal);
}

}  // namespace app
