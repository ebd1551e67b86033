#include "app/windows/system_dialogs.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "app/core/shell_open.h"
#include "base/wide_path_windows.h"

namespace app {
namespace {

std::wstring Wide(const std::string& text) {
  return base::WidePath(text);
}

// Releases a COM interface when it goes out of scope.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (pointer_ != nullptr) {
      pointer_->Release();
    }
  }
  T* operator->() const { return pointer_; }
  T** Out() { return &pointer_; }
  void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

// The dialog opens in folder when it names one; otherwise where the system chooses.
void SetStartFolder(IFileDialog& dialog, const std::string& folder) {
  if (folder.empty()) {
    return;
  }
  ComPtr<IShellItem> item;
  if (SUCCEEDED(SHCreateItemFromParsingName(Wide(folder).c_str(), nullptr, IID_IShellItem,
                                            item.OutVoid()))) {
    dialog.SetFolder(item.operator->());
  }
}

// Shows the dialog; the file-system path of what the user chose, or nullopt when cancelled.
std::optional<std::string> ShowAndGetPath(IFileDialog& dialog, HWND owner) {
  if (FAILED(dialog.Show(owner))) {
    return std::nullopt;
  }
  ComPtr<IShellItem> result;
  if (FAILED(dialog.GetResult(result.Out()))) {
    return std::nullopt;
  }
  PWSTR path = nullptr;
  if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    return std::nullopt;
  }
  std::string chosen = base::Utf8FromWide(path);
  CoTaskMemFree(path);
  return chosen;
}

// The notice's form as message-box flags: its icon's value with its buttons'.
UINT BoxFlags(const Notice& notice) {
  return static_cast<UINT>(notice.kind) | static_cast<UINT>(notice.buttons);
}

// The notice's icon as a task dialog draws it; none for a plain message or a question, which
// task dialogs have no icon for.
PCWSTR TaskIcon(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::Information:
      return TD_INFORMATION_ICON;
    case NoticeKind::Warning:
      return TD_WARNING_ICON;
    case NoticeKind::Error:
      return TD_ERROR_ICON;
    case NoticeKind::Question:
    case NoticeKind::Plain:
      break;
  }
  return nullptr;
}

// The button the system reports (IDYES and the like) as the notice's answer; a question closed
// any other way than by Yes counts as No.
NoticeButton Answered(int button, const Notice& notice) {
  if (notice.buttons == NoticeButtons::YesNo) {
    return button == IDYES ? NoticeButton::Yes : NoticeButton::No;
  }
  return NoticeButton::Ok;
}

// A task dialog, for the expandable details and the check box; falls back to a message box where
// task dialogs are missing.
NoticeReply ShowTaskDialog(HWND owner, const Notice& notice) {
  const std::wstring caption = Wide(notice.caption);
  const std::wstring text = Wide(BoxText(notice));
  const std::wstring details = Wide(notice.details);
  const std::wstring optOut = Wide(notice.optOut);
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons =
      notice.buttons == NoticeButtons::YesNo ? TDCBF_YES_BUTTON | TDCBF_NO_BUTTON : TDCBF_OK_BUTTON;
  config.pszWindowTitle = caption.c_str();
  config.pszMainIcon = TaskIcon(notice.kind);
  config.pszContent = text.c_str();
  if (!optOut.empty()) {
    config.pszVerificationText = optOut.c_str();
  }
  if (!details.empty()) {
    config.pszExpandedInformation = details.c_str();
    config.pszExpandedControlText = L"Ocultar detalhes";
    config.pszCollapsedControlText = L"Mostrar detalhes";
  }
  int button = 0;
  BOOL ticked = FALSE;
  if (SUCCEEDED(TaskDialogIndirect(&config, &button, nullptr, &ticked))) {
    return {Answered(button, notice), ticked != FALSE};
  }
  const std::wstring whole = details.empty() ? text : text + L"\n\n" + details;
  return {Answered(MessageBoxW(owner, whole.c_str(), caption.c_str(), BoxFlags(notice)), notice),
          false};
}

}  // namespace

NoticeReply SystemDialogs::Notify(HWND owner, const Notice& notice) {
  if (!notice.details.empty() || !notice.optOut.empty()) {
    return ShowTaskDialog(owner, notice);
  }
  const int button = MessageBoxW(owner, Wide(BoxText(notice)).c_str(), Wide(notice.caption).c_str(),
                                 BoxFlags(notice));
  return {Answered(button, notice), false};
}

std::optional<std::string> SystemDialogs::ChooseFolder(HWND owner, const std::string& title,
                                                       const std::string& startFolder) {
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, dialog.OutVoid()))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
  dialog->SetTitle(Wide(title).c_str());
  SetStartFolder(*dialog.operator->(), startFolder);
  return ShowAndGetPath(*dialog.operator->(), owner);
}

std::optional<std::string> SystemDialogs::ChooseSaveFile(HWND owner,
                                                         const SaveFileRequest& request) {
  ComPtr<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileSaveDialog, dialog.OutVoid()))) {
    return std::nullopt;
  }
  std::vector<std::wstring> texts;
  texts.reserve(request.fileTypes.size() * 2);
  for (const auto& [name, pattern] : request.fileTypes) {
    texts.push_back(Wide(name));
    texts.push_back(Wide(pattern));
  }
  std::vector<COMDLG_FILTERSPEC> specs;
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
    specs.push_back({texts[i].c_str(), texts[i + 1].c_str()});
  }
  dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
  dialog->SetFileTypeIndex(1);
  dialog->SetDefaultExtension(Wide(request.defaultExtension).c_str());
  dialog->SetFileName(Wide(request.fileName).c_str());
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  options |= FOS_FORCEFILESYSTEM;
  options = request.confirmOverwrite ? (options | FOS_OVERWRITEPROMPT)
                                     : (options & ~FILEOPENDIALOGOPTIONS{FOS_OVERWRITEPROMPT});
  dialog->SetOptions(options);
  SetStartFolder(*dialog.operator->(), request.folder);
  return ShowAndGetPath(*dialog.operator->(), owner);
}

bool SystemDialogs::OpenFile(const std::string& path) {
  return OpenWithShell(path);
}

}  // namespace app
