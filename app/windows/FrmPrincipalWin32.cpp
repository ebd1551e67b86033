#include "app/windows/FrmPrincipalWin32.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/core/window_layout.h"
#include "app/version.h"
#include "app/windows/resource_ids.h"
#include "base/wide_path_windows.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TFPrincipal";
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
// Controls are numbered by their place in the layout table, radio items apart.
constexpr int kFirstControlId = 100;
constexpr int kFirstRadioId = 200;
// A radio item's height within the group, and the group frame's inner margins.
constexpr int kRadioHeight = 17;
constexpr int kGroupMargin = 8;
constexpr int kGroupTitleHeight = 8;
// The chooser buttons show their picture at this size, inside a 33 × 25 button.
constexpr int kPictureSize = 16;
// Room for "v1.0.0" at the status bar's right end, in pixels at 96 dots per inch; the notice
// before it, pushed right by its leading blanks, needs the rest.
constexpr int kVersionPanelWidth = 52;

std::wstring Wide(std::string_view text) {
  return base::WidePath(std::string(text));
}

int ControlId(app::Control control) {
  return kFirstControlId + static_cast<int>(app::IndexOf(control));
}

std::string WindowText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return base::Utf8FromWide(text);
}

// The user's home folder, where a chooser opens before anything was chosen.
std::string HomeFolder() {
  PWSTR path = nullptr;
  std::string home;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path))) {
    home = base::Utf8FromWide(path);
  }
  CoTaskMemFree(path);
  return home;
}

std::string FolderOrHome(const std::string& folder) {
  return folder.empty() ? HomeFolder() : folder;
}

// "Arquivos xlsx (*.xlsx)" offers the pattern in its parentheses.
std::pair<std::string, std::string> FileType(const std::string& filter) {
  const std::size_t open = filter.rfind('(');
  const std::size_t close = filter.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) {
    return {filter, "*.*"};
  }
  return {filter, filter.substr(open + 1, close - open - 1)};
}

}  // namespace

TFPrincipal::TFPrincipal(std::unique_ptr<app::Win32Dialogs> dialogs,
                         sheet::ApplicationFactory createApplication,
                         std::function<std::tm()> clock)
    : dialogs_(std::move(dialogs)),
      extraction_(std::make_unique<app::ExtractionRun>(static_cast<app::MainView&>(*this),
                                                       std::move(createApplication), clock)),
      choosers_(std::make_unique<app::PathChoosers>(static_cast<app::MainView&>(*this),
                                                    std::move(clock))) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
  }
  const std::wstring caption = Wide(app::kWindowCaption);
  CreateWindowExW(0, kWindowClass, caption.c_str(), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  app::kClientWidth, app::kClientHeight, nullptr, nullptr, instance, this);
  dpi_ = GetDpiForWindow(hwnd_);
  RECT frame{0, 0, Scaled(app::kClientWidth), Scaled(app::kClientHeight)};
  AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  BuildControls();
  FormCreate();
}

TFPrincipal::~TFPrincipal() {
  const HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  if (hwnd != nullptr) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  DestroyAcceleratorTable(accelerators_);
  DeleteObject(windowFont_);
  DeleteObject(labelFont_);
  DeleteObject(folderPicture_);
}

HWND TFPrincipal::Control(std::string_view name) const {
  const auto items = app::LayoutRadioItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) {
      return radioItems_[i];
    }
  }
  for (const app::ControlLayout& layout : app::WindowControls()) {
    if (layout.name == name) {
      return At(layout.id);
    }
  }
  return nullptr;
}

HWND TFPrincipal::At(app::Control control) const {
  return controls_[app::IndexOf(control)];
}

int TFPrincipal::Scaled(int pixels) const {
  return MulDiv(pixels, static_cast<int>(dpi_), 96);
}

LRESULT CALLBACK TFPrincipal::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<TFPrincipal*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<TFPrincipal*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    window->hwnd_ = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return window->Handle(message, wParam, lParam);
}

LRESULT TFPrincipal::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const HWND control = GetDlgItem(hwnd_, LOWORD(wParam));
      // A click, or the accelerator, which arrives even while its button is disabled.
      const bool clicked = HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 1;
      if (!clicked || control == nullptr || !IsWindowEnabled(control)) {
        return 0;
      }
      if (control == At(app::Control::btnXML)) {
        btnXMLClick();
      } else if (control == At(app::Control::btnCaminhoExcel)) {
        btnCaminhoExcelClick();
      } else if (control == At(app::Control::btnExtrair)) {
        btnExtrairClick();
      }
      return 0;
    }
    case WM_SIZE:
      PlaceStatusBar();
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      MakeFonts();
      PlaceControls();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // During a run the request waits for the run to ask whether to stop.
      if (!extraction_->DeferClose()) {
        DestroyWindow(hwnd_);
      }
      return 0;
    case WM_DESTROY:
      // Closing the window ends the program; a window destroyed by its owner does not.
      if (hwnd_ != nullptr) {
        PostQuitMessage(0);
      }
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

void TFPrincipal::BuildControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  std::vector<const app::ControlLayout*> order;
  for (const app::ControlLayout& layout : app::WindowControls()) {
    order.push_back(&layout);
  }
  // The keyboard's tab order is the order of creation; controls that are no tab stop come last.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    const int first = a->tabOrder == 0 ? 1000 : a->tabOrder;
    const int second = b->tabOrder == 0 ? 1000 : b->tabOrder;
    return first < second;
  });
  for (const app::ControlLayout* layout : order) {
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(layout->id)));
    const std::wstring text = Wide(layout->text);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    const DWORD tabStop = layout->tabOrder > 0 ? WS_TABSTOP | WS_GROUP : WS_GROUP;
    HWND& created = controls_[app::IndexOf(layout->id)];
    switch (layout->kind) {
      case app::ControlKind::Label:
        created = CreateWindowExW(0, L"STATIC", text.c_str(),
                                  child | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOPREFIX, 0, 0, 0,
                                  0, hwnd_, id, instance, nullptr);
        break;
      case app::ControlKind::Edit:
        created = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", child | tabStop | ES_AUTOHSCROLL,
                                  0, 0, 0, 0, hwnd_, id, instance, nullptr);
        break;
      case app::ControlKind::PictureButton:
        created = CreateWindowExW(0, L"BUTTON", L"", child | tabStop | BS_PUSHBUTTON | BS_BITMAP, 0,
                                  0, 0, 0, hwnd_, id, instance, nullptr);
        break;
      case app::ControlKind::RadioGroup: {
        created = CreateWindowExW(0, L"BUTTON", text.c_str(), child | WS_GROUP | BS_GROUPBOX, 0, 0,
                                  0, 0, hwnd_, id, instance, nullptr);
        int item = 0;
        for (const app::RadioItemLayout& radio : app::LayoutRadioItems()) {
          const std::wstring itemText = Wide(radio.text);
          const DWORD first = item == 0 ? WS_GROUP | WS_TABSTOP : 0;
          radioItems_.push_back(CreateWindowExW(
              0, L"BUTTON", itemText.c_str(), child | first | BS_AUTORADIOBUTTON | BS_MULTILINE, 0,
              0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstRadioId + item)),
              instance, nullptr));
          ++item;
        }
        break;
      }
      case app::ControlKind::PushButton:
        created = CreateWindowExW(0, L"BUTTON", text.c_str(), child | tabStop | BS_PUSHBUTTON, 0, 0,
                                  0, 0, hwnd_, id, instance, nullptr);
        break;
      case app::ControlKind::CheckBox:
        created = CreateWindowExW(0, L"BUTTON", text.c_str(), child | tabStop | BS_AUTOCHECKBOX, 0,
                                  0, 0, 0, hwnd_, id, instance, nullptr);
        break;
      case app::ControlKind::ProgressBar:
        created = CreateWindowExW(0, PROGRESS_CLASSW, L"", child | WS_GROUP, 0, 0, 0, 0, hwnd_, id,
                                  instance, nullptr);
        break;
      case app::ControlKind::StatusBar:
        // Placed by the window, at the layout's height whatever the system's font asks for.
        created = CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                                  child | SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, 0,
                                  0, 0, hwnd_, id, instance, nullptr);
        break;
    }
  }

  // Below its items, so that the frame does not hide them.
  SetWindowPos(At(app::Control::rgModeloExcel), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  const HWND tips = CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
  for (const app::ControlLayout& layout : app::WindowControls()) {
    if (layout.hint.empty()) {
      continue;
    }
    std::wstring hint = Wide(layout.hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(At(layout.id));
    tool.lpszText = hint.data();
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }

  ACCEL extract{FALT | FVIRTKEY, static_cast<WORD>(app::kExtractAccelerator),
                static_cast<WORD>(ControlId(app::Control::btnExtrair))};
  accelerators_ = CreateAcceleratorTableW(&extract, 1);

  MakeFonts();
  PlaceControls();
}

void TFPrincipal::MakeFonts() {
  const auto font = [this](const app::FontLayout& layout) {
    const std::wstring family = Wide(layout.family);
    // A negative height asks for the character height rather than the cell's.
    return CreateFontW(-Scaled(layout.pixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, family.c_str());
  };
  const HFONT oldWindowFont = windowFont_;
  const HFONT oldLabelFont = labelFont_;
  const HBITMAP oldPicture = folderPicture_;
  windowFont_ = font(app::kWindowFont);
  labelFont_ = font(app::kLabelFont);
  folderPicture_ =
      static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_OPEN_FOLDER),
                                      IMAGE_BITMAP, Scaled(kPictureSize), Scaled(kPictureSize), 0));
  for (const app::ControlLayout& layout : app::WindowControls()) {
    const HWND control = At(layout.id);
    switch (layout.kind) {
      case app::ControlKind::StatusBar:
        // The status bar keeps the system's own font.
        break;
      case app::ControlKind::Label:
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), FALSE);
        break;
      case app::ControlKind::PictureButton:
        SendMessageW(control, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(folderPicture_));
        [[fallthrough]];
      default:
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_), FALSE);
    }
  }
  for (const HWND item : radioItems_) {
    SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_), FALSE);
  }
  DeleteObject(oldWindowFont);
  DeleteObject(oldLabelFont);
  DeleteObject(oldPicture);
}

void TFPrincipal::PlaceControls() {
  const auto place = [this](HWND control, const app::LayoutRect& rect) {
    MoveWindow(control, Scaled(rect.left), Scaled(rect.top), Scaled(rect.width),
               Scaled(rect.height), TRUE);
  };
  for (const app::ControlLayout& layout : app::WindowControls()) {
    const HWND control = At(layout.id);
    if (layout.kind == app::ControlKind::StatusBar) {
      // The bar sizes itself to the window's bottom edge; only its height is the layout's.
      PlaceStatusBar();
      continue;
    }
    if (layout.kind == app::ControlKind::Label) {
      place(control, LabelPlace(control, layout));
      continue;
    }
    place(control, layout.place);
    if (layout.kind != app::ControlKind::RadioGroup) {
      continue;
    }
    // The items stand side by side in two columns inside the frame, below its title.
    const int count = static_cast<int>(radioItems_.size());
    const int inner = layout.place.width - 2 * kGroupMargin;
    const int top = layout.place.top + kGroupTitleHeight +
                    (layout.place.height - kGroupTitleHeight - kRadioHeight) / 2;
    for (int i = 0; i < count; ++i) {
      place(
          radioItems_[static_cast<std::size_t>(i)],
          {layout.place.left + kGroupMargin + i * inner / count, top, inner / count, kRadioHeight});
    }
  }
}

void TFPrincipal::PlaceStatusBar() {
  // Along the bottom edge, at the window's full width.
  RECT client{};
  GetClientRect(hwnd_, &client);
  const HWND bar = At(app::Control::Status);
  const int height = Scaled(app::WindowControl(app::Control::Status).place.height);
  MoveWindow(bar, 0, client.bottom - height, client.right, height, TRUE);
  // The text panel, then the version at the bar's right end, as the Linux window shows it; the
  // parts' edges are places, so they move with the width.
  int panelEdges[] = {std::max(0, static_cast<int>(client.right) - Scaled(kVersionPanelWidth)), -1};
  SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(panelEdges));
}

app::LayoutRect TFPrincipal::LabelPlace(HWND label, const app::ControlLayout& layout) const {
  const HDC context = GetDC(label);
  const HGDIOBJ previous = SelectObject(context, labelFont_);
  const std::wstring text = Wide(layout.text);
  SIZE size{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(context, previous);
  ReleaseDC(label, context);
  return app::FitLabelPlace(layout.place, MulDiv(size.cx, 96, static_cast<int>(dpi_)),
                            MulDiv(size.cy, 96, static_cast<int>(dpi_)),
                            app::WindowControl(*layout.labelFor).place.left);
}

void TFPrincipal::FormCreate() {
  const HWND bar = At(app::Control::Status);
  SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(app::kStatusText).c_str()));
  SendMessageW(bar, SB_SETTEXTW, 1,
               reinterpret_cast<LPARAM>(Wide(std::string("v") + app::kVersion).c_str()));
  PLimpaCampos();
  for (const app::ControlLayout& layout : app::WindowControls()) {
    const HWND control = At(layout.id);
    if (!layout.initiallyVisible) {
      ShowWindow(control, SW_HIDE);
    }
    EnableWindow(control, layout.initiallyEnabled);
  }
}

void TFPrincipal::Show(int showCommand) {
  if (!centred_) {
    centred_ = true;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
      const RECT& work = monitor.rcWork;
      const int width = frame.right - frame.left;
      const int height = frame.bottom - frame.top;
      SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
  FormShow();
}

bool TFPrincipal::PreTranslate(MSG& message) {
  if (hwnd_ == nullptr) {
    return false;
  }
  if (TranslateAcceleratorW(hwnd_, accelerators_, &message)) {
    return true;
  }
  return IsDialogMessageW(hwnd_, &message) != FALSE;
}

void TFPrincipal::FormShow() {
  SetFocus(At(app::Control::Status));
}

// The choosers stay enabled during a run, but a chooser opened then would change its paths.
void TFPrincipal::btnXMLClick() {
  if (!extraction_->Running()) {
    choosers_->btnXMLClick();
  }
}

void TFPrincipal::btnCaminhoExcelClick() {
  if (!extraction_->Running()) {
    choosers_->btnCaminhoExcelClick();
  }
}

void TFPrincipal::btnExtrairClick() {
  if (extraction_->btnExtrairClick().stopped && hwnd_ != nullptr) {
    DestroyWindow(hwnd_);
  }
}

void TFPrincipal::AnswerPendingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The program's loop must still see the request to end.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

int TFPrincipal::LayoutIndex() {
  for (std::size_t i = 0; i < radioItems_.size(); ++i) {
    if (SendMessageW(radioItems_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

bool TFPrincipal::IncludeSubfolders() {
  return SendMessageW(At(app::Control::chkSubfolders), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TFPrincipal::SetProgressPosition(int position) {
  const HWND bar = At(app::Control::pbBarraDeProgresso);
  const auto maximum = static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  // A position past the maximum shows a full bar instead of being refused.
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(std::min(position, maximum)), 0);
  // The run holds the thread, so the bar is painted now rather than by the message loop.
  UpdateWindow(bar);
}

app::NoticeReply TFPrincipal::Notify(const app::Notice& notice) {
  return dialogs_->Notify(hwnd_, notice);
}

std::string TFPrincipal::CaminhoXML() {
  return WindowText(At(app::Control::edtCaminhoXML));
}

std::string TFPrincipal::CaminhoExcel() {
  return WindowText(At(app::Control::edtCaminhoExcel));
}

void TFPrincipal::SetCaminhoXML(const std::string& text) {
  SetWindowTextW(At(app::Control::edtCaminhoXML), Wide(text).c_str());
}

void TFPrincipal::SetCaminhoExcel(const std::string& text) {
  SetWindowTextW(At(app::Control::edtCaminhoExcel), Wide(text).c_str());
}

void TFPrincipal::PHabilitaCampos(bool VfCondicao) {
  EnableWindow(At(app::Control::edtCaminhoXML), VfCondicao);
  EnableWindow(At(app::Control::edtCaminhoExcel), VfCondicao);
  EnableWindow(At(app::Control::rgModeloExcel), VfCondicao);
  for (const HWND item : radioItems_) {
    EnableWindow(item, VfCondicao);
  }
  EnableWindow(At(app::Control::chkSubfolders), VfCondicao);
  EnableWindow(At(app::Control::btnExtrair), VfCondicao);
}

void TFPrincipal::PLimpaCampos() {
  SetWindowTextW(At(app::Control::edtCaminhoExcel), L"");
  SetWindowTextW(At(app::Control::edtCaminhoXML), L"");
  for (std::size_t i = 0; i < radioItems_.size(); ++i) {
    SendMessageW(radioItems_[i], BM_SETCHECK, i == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void TFPrincipal::SetProgressVisible(bool visible) {
  const HWND bar = At(app::Control::pbBarraDeProgresso);
  ShowWindow(bar, visible ? SW_SHOWNA : SW_HIDE);
  UpdateWindow(hwnd_);
}

void TFPrincipal::SetProgressMaximum(int maximum) {
  SendMessageW(At(app::Control::pbBarraDeProgresso), PBM_SETRANGE32, 0, maximum);
}

bool TFPrincipal::OpenWithShell(const std::string& path) {
  return dialogs_->OpenFile(path);
}

std::optional<std::string> TFPrincipal::ChooseFolder(const std::string& title,
                                                     const std::string& startFolder) {
  return dialogs_->ChooseFolder(hwnd_, title, FolderOrHome(startFolder));
}

std::optional<std::string> TFPrincipal::ChooseSaveFile(const app::SaveDialogOptions& options) {
  svArquivos = {};
  for (const std::string& filter : options.filters) {
    svArquivos.fileTypes.push_back(FileType(filter));
  }
  svArquivos.defaultExtension = options.defaultExtension;
  svArquivos.fileName = options.proposedName;
  svArquivos.folder = FolderOrHome(options.startFolder);
  // As on Linux, a file chosen in the dialog is replaced only after a question.
  svArquivos.confirmOverwrite = true;
  return dialogs_->ChooseSaveFile(hwnd_, svArquivos);
}
