#include "app/core/folder_state.h"

#include "app/core/notices.h"
#include "sheet/save_errors.h"

namespace app {

Notice EmptyListingNotice(const std::string& folder) {
  const FolderCheck check = CheckFolder(folder);
  switch (check.state) {
    case FolderState::kMissing:
      return notices::FolderMissing(folder);
    case FolderState::kNotAFolder:
      return notices::NotAFolder(folder);
    case FolderState::kAccessDenied:
      return notices::FolderUnreadable(folder, notices::FolderAccessDeniedReason());
    case FolderState::kUnreadable:
      return notices::FolderUnreadable(folder, sheet::SystemFailureReason(check.code));
    case FolderState::kListable:
      break;
  }
  return notices::NoInvoiceFiles();
}

}  // namespace app
