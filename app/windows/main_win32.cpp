#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <memory>

#include "app/core/system_number_settings.h"
#include "app/windows/FrmPrincipalWin32.h"
#include "app/windows/system_dialogs.h"
#include "sheet/server/memory_server.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // The file dialogs and the spreadsheet automation need a single-threaded apartment here.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                     ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  int status = 0;
  {
    const sheet::NumberSettings settings = app::SystemNumberSettings();
    TFPrincipal FPrincipal(std::make_unique<app::SystemDialogs>(),
                           sheet::MemoryServerFactory(settings));
    FPrincipal.Show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (!FPrincipal.PreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    status = static_cast<int>(message.wParam);
  }
  if (SUCCEEDED(com)) {
    CoUninitialize();
  }
  return status;
}
