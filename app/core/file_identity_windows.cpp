#include <windows.h>

#include "app/core/file_identity.h"
#include "base/wide_path_windows.h"

namespace app {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  const std::wstring wide = base::WideFilePath(path);
  if (wide.empty()) {
    return std::nullopt;
  }
  // No access asked, so a file that another program holds open is still identified; the backup
  // flag lets a folder be opened too.
  const HANDLE file =
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) {
    return std::nullopt;
  }
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace app
