// shellapi.h needs what windows.h declares first.
#include <windows.h>

#include <shellapi.h>

#include "app/core/shell_open.h"
#include "base/wide_path_windows.h"

namespace app {

bool OpenWithShell(const std::string& path) {
  const std::wstring wide = base::WidePath(path);
  if (wide.empty() || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  // Values above 32 mean success, by the call's own convention.
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace app
