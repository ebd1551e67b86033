#include "app/windows/system_dialogs.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "app/core/shell_open.h"
#include "app/core/window_layout.h"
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

// A task dialog with one OK button; falls back to a message box where task dialogs are missing.
// Returns whether the verification check box was ticked.
bool ShowTaskDialog(HWND owner, const std::string& caption, const std::string& text, PCWSTR icon,
                    const std::wstring& verification, const std::wstring& details) {
  const std::wstring wideCaption = Wide(caption);
  const std::wstring wideText = Wide(text);
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = wideCaption.c_str();
  config.pszMainIcon = icon;
  config.pszContent = wideText.c_str();
  if (!verification.empty()) {
    config.pszVerificationText = verification.c_str();
  }
  if (!details.empty()) {
    config.pszExpandedInformation = details.c_str();
    config.pszExpandedControlText = L"Ocultar detalhes";
    config.pszCollapsedControlText = L"Mostrar detalhes";
  }
  BOOL ticked = FALSE;
  if (SUCCEEDED(TaskDialogIndirect(&config, nullptr, nullptr, &ticked))) {
    return ticked != FALSE;
  }
  const std::wstring whole = details.empty() ? wideText : wideText + L"\n\n" + details;
  MessageBoxW(owner, whole.c_str(), wideCaption.c_str(),
              MB_OK | (icon == nullptr ? 0U : MB_ICONINFORMATION));
  return false;
}

}  // namespace

invoice::BoxAnswer SystemDialogs::Box(HWND owner, const std::string& text,
                                      const std::string& caption, invoice::BoxKind kind) {
  const int answer =
      MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), static_cast<UINT>(kind));
  // The system answers with the values BoxAnswer names; a box closed otherwise counts as No.
  if (kind == invoice::BoxKind::QuestionYesNo) {
    return answer == IDYES ? invoice::BoxAnswer::Yes : invoice::BoxAnswer::No;
  }
  return invoice::BoxAnswer::Ok;
}

void SystemDialogs::ShowMessage(HWND owner, const std::string& text) {
  MessageBoxW(owner, Wide(text).c_str(), Wide(kProgramTitle).c_str(), MB_OK);
}

bool SystemDialogs::ShowFileError(HWND owner, const std::string& text) {
  return ShowTaskDialog(owner, kProgramTitle, text, nullptr,
                        L"Não mostrar mais erros de arquivos nesta extração", {});
}

void SystemDialogs::ShowSummary(HWND owner, const std::string& caption, const std::string& text,
                                const std::string& details) {
  ShowTaskDialog(owner, caption, text, TD_INFORMATION_ICON, {}, Wide(details));
}

void SystemDialogs::ShowError(HWND owner, const std::string& message) {
  MessageBoxW(owner, Wide(message).c_str(), Wide(kProgramTitle).c_str(), MB_OK | MB_ICONERROR);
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
