#include "app/core/report_target.h"

#include "app/core/file_identity.h"
#include "app/core/notices.h"
#include "base/path_names.h"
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

std::string WithReportExtension(const std::string& reportPath) {
  const std::string name = base::FileNameOf(reportPath);
  if (name.empty()) {
    return reportPath;
  }
  if (name.back() == '.') {
    // Windows drops a name's trailing dots, and no program claims a name that ends in one.
    return reportPath + "xlsx";
  }
  // A dot that only leads the name marks a hidden file, not an extension.
  return name.find('.', 1) == std::string::npos ? reportPath + ".xlsx" : reportPath;
}

}  // namespace app
