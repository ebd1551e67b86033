#include <windows.h>

#include <array>
#include <string_view>

#include "base/ascii.h"
#include "base/path_names.h"
#include "base/wide_path_windows.h"
#include "sheet/save_target.h"

namespace sheet {
namespace {

LocatedTarget Refused(TargetProblem problem) {
  return {{}, TargetRefusal{problem}};
}

LocatedTarget Failed(DWORD error) {
  return {{}, TargetRefusal{TargetProblem::SystemFailure, error}};
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// The path the system reaches through an open file's links, without the "\\?\" prefix that the
// call gives it; empty when it cannot be asked.
std::string FinalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(
        file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length);
  }
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    path = L"\\\\" + path.substr(8);
  } else if (path.rfind(L"\\\\?\\", 0) == 0) {
    path = path.substr(4);
  }
  return base::Utf8FromWide(path);
}

// True when name is one of the system's device names, whatever its extension, case or trailing
// spaces: in any folder, "CON.xlsx" opens the console, "NUL.xlsx" the null device.
bool IsDeviceName(const std::string& name) {
  std::string_view stem(name);
  stem = stem.substr(0, stem.find('.'));
  while (!stem.empty() && stem.back() == ' ') {
    stem.remove_suffix(1);
  }
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
  for (const std::string_view device : kDevices) {
    if (base::EqualsIgnoringAsciiCase(stem, device)) {
      return true;
    }
  }
  // COM1 to COM9 and LPT1 to LPT9; COM10 and COM0 are ordinary names.
  return stem.size() == 4 &&
         (base::EqualsIgnoringAsciiCase(stem.substr(0, 3), "COM") ||
          base::EqualsIgnoringAsciiCase(stem.substr(0, 3), "LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

LocatedTarget LocateSaveTarget(const std::string& path) {
  // Before any call: the system would open the device, or fail with a reason that names none.
  if (IsDeviceName(base::FileNameOf(path))) {
    return Refused(TargetProblem::Device);
  }
  const std::wstring wide = base::WideFilePath(path);
  if (wide.empty()) {
    return Refused(TargetProblem::NotText);
  }
  // Opening for no access at all sees what stands there, a folder or a device included, and
  // follows its links.
  const Handle existing(CreateFileW(wide.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!existing.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      // A missing folder is named better by the creation of the file.
      return {path, std::nullopt};
    }
    return Failed(error);
  }
  if (GetFileType(existing.Get()) != FILE_TYPE_DISK) {
    return Refused(TargetProblem::Device);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(existing.Get(), &info)) {
    return Failed(GetLastError());
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Refused(TargetProblem::Folder);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Refused(TargetProblem::ReadOnly);
  }
  // The replacement needs to delete the file it replaces; a program that holds it open without
  // allowing that (a spreadsheet application showing it, for one) makes the save fail at its end.
  const Handle writable(CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!writable.Valid()) {
    return Failed(GetLastError());
  }
  const DWORD own = GetFileAttributesW(wide.c_str());
  if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    std::string target = FinalPath(existing.Get());
    if (target.empty()) {
      return Failed(GetLastError());
    }
    return {std::move(target), std::nullopt};
  }
  return {path, std::nullopt};
}

std::optional<TargetRefusal> FolderRefusal(const std::string& folder) {
  const std::wstring wide = base::WideFilePath(folder);
  if (wide.empty()) {
    return TargetRefusal{TargetProblem::NotText};
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return TargetRefusal{TargetProblem::SystemFailure, GetLastError()};
  }
  // A folder's read-only attribute does not forbid new files in it, so it is not asked.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return TargetRefusal{TargetProblem::SystemFailure, ERROR_DIRECTORY};
  }
  return std::nullopt;
}

bool IsProtectedFile(const std::string&) {
  // Windows has no attribute that forbids replacing a file to whoever may write its folder; the
  // read-only attribute is refused as such.
  return false;
}

}  // namespace sheet
